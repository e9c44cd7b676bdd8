list(APPEND GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GamePlaySceneJuiceMaking.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JuiceStage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CuttingStage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IceCreamStage.cpp)
