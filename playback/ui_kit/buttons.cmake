# Small on-screen controls that report their state rather than raising events.
list(APPEND UI_KIT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/fixed_button.cpp)
