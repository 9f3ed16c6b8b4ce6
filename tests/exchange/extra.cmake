# The conversion tests use the settings store; the host-format conversion tests {fmt} too.
target_link_libraries(exchange_tests PRIVATE SQLite::SQLite3 fmt::fmt)
