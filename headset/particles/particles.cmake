# Particle effects that clean up after themselves.
list(APPEND HEADSET_SOURCES ${CMAKE_CURRENT_LIST_DIR}/base_particle_system.cpp)
list(APPEND HEADSET_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/base_particle_system_test.cpp)
