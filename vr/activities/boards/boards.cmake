# Question boards: pages of lettered options, judged on submit.
target_sources(vr PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/activity_optionbutton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/questions_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/activity_sign.cpp
)
list(APPEND VR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/board_pixels_test.cpp)
