# The player view: the play flow of the hub, the media views and their overlays.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mouse_gyroscope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play_flow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_overlays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_sync_reactions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_types.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_view_modes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_player_environment_controller.cpp
)
list(APPEND PHONE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/play_flow_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_overlays_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/player_pixels_test.cpp
)
