list(APPEND SOL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileStoreOpening.cpp)
