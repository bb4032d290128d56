# The paged tutorial of the headset's controls, chosen by the headset model.
target_sources(playback PRIVATE ${CMAKE_CURRENT_LIST_DIR}/xr_tutorial.cpp)
target_sources(playback_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/xr_tutorial_test.cpp)
