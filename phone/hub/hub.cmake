# The page hub.
target_sources(phone PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/hub_subscriptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_player_ui_manager.cpp
)
list(APPEND PHONE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/hub_test.cpp)
