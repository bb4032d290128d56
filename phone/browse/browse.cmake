# Search and sort.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/search_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sort_rule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sort_ui.cpp
)
list(APPEND PHONE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/search_sort_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sort_rule_test.cpp
)
