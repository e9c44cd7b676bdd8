list(APPEND GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GamePlaySceneSunBathing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SunCareItems.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Exercise.cpp)
