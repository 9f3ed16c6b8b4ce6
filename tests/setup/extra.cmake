target_link_libraries(setup_tests PRIVATE SQLite::SQLite3)
