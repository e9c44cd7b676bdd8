list(APPEND GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GamePlaySceneinjuries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LegWound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EyeAndMirror.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CheckUp.cpp)
