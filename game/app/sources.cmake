list(APPEND GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Activities.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp)
