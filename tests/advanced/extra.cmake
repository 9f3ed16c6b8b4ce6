target_link_libraries(advanced_tests PRIVATE SQLite::SQLite3)
