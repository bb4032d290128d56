# The theme library's hold on the phone's lists (the seam between the two, tested on both real sides).
list(APPEND PHONE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/list_theming_test.cpp)
