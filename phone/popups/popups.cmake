# The phone's popups and questionnaire form: their component names.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/popups_types.cpp
)
list(APPEND PHONE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/on_top_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popups_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popups_pixels_test.cpp
)
