# Colliders and ray casts, rigid bodies on the fixed steps, the character collider and the first-person walker.
target_sources(engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/box_collider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capsule_collider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/character_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/collider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/first_person_walker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics_world.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plane_collider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rigidbody.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sphere_collider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/types.cpp
)
list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/character_controller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/first_person_walker_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raycast_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rigidbody_test.cpp
)
