# The button with a press animation that reports its end.
list(APPEND UI_KIT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/anim_button_behaviour.cpp)
