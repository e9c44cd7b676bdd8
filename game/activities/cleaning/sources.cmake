list(APPEND GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GamePlaySceneCleaning.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DustBinTask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChairRepair.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpeakerRepair.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PoolRepair.cpp)
