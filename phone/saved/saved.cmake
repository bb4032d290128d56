# The saved items page.
target_sources(phone PRIVATE ${CMAKE_CURRENT_LIST_DIR}/saved_videos_ui.cpp)
list(APPEND PHONE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/saved_test.cpp)
