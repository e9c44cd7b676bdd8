list(APPEND GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ActivityFrame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ActivityRows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Tool.cpp)
