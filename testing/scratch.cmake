# A scratch folder per test, made and removed the same way for every test binary and fuzz target.
list(APPEND ORVO_TESTING_SOURCES ${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cpp)
list(APPEND ORVO_TESTING_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/scratch_folder_test.cpp)
