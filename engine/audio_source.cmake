# Audio sources playing clips (headless: play position only).
target_sources(engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/audio_source.cpp)
list(APPEND ENGINE_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_source_test.cpp)
