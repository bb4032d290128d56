# Scene-side glue of the activities: putting the grabbable objects back.
target_sources(vr PRIVATE ${CMAKE_CURRENT_LIST_DIR}/reset_scene.cpp)
