# The scenario's floating status menu.
target_sources(vr PRIVATE ${CMAKE_CURRENT_LIST_DIR}/activity_status_menu.cpp)
list(APPEND VR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/status_menu_test.cpp)
