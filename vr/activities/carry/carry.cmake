# Carry-and-drop objects, the activity managers, the drop reset and the snap-point highlights.
target_sources(vr PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/activity_drop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_activities_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reset_drops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snap_point_highlights.cpp
)
