# The play flow and the view counter.
list(APPEND HEADSET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/view_count.cpp
  ${CMAKE_CURRENT_LIST_DIR}/orvo_player_vr_abstract.cpp
  ${CMAKE_CURRENT_LIST_DIR}/orvo_player_vr_main.cpp
)
list(APPEND HEADSET_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/view_count_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_counter_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sync_follow_test.cpp
)
