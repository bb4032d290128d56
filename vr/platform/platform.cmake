# Headset detection and the choice of rig.
target_sources(vr PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/player_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vr_platforms.cpp
)
list(APPEND VR_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_test.cpp)
