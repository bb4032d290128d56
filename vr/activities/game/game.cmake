# The scenario game managers and the questions they read from the spreadsheet.
target_sources(vr PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/vantel_question.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vantel_game_manager.cpp
)
list(APPEND VR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenario_logic_test.cpp)
