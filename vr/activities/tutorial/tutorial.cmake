# The scenario's tutorial panels and their sequence.
target_sources(vr PRIVATE ${CMAKE_CURRENT_LIST_DIR}/vantel_tutorial.cpp)
