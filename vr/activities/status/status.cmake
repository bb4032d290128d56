# The scenario's floating status menu.
target_sources(vr PRIVATE ${CMAKE_CURRENT_LIST_DIR}/activity_status_menu.cpp)
