list(APPEND GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GamePlaySceneDressUp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DressUpPhoto.cpp)
