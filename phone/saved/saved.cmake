# The saved items page.
target_sources(phone PRIVATE ${CMAKE_CURRENT_LIST_DIR}/saved_videos_ui.cpp)
