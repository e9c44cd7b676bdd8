list(APPEND GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GamePlaySceneNailSalon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DecorationPanels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NailPolish.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NailSalonNodes.cpp)
