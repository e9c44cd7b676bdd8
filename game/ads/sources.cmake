list(APPEND GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/loadBanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/loadAd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exitMenu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mainAd.cpp)
