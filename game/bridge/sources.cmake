list(APPEND GAME_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/JavaPeer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JavaVm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NativeCall.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NDKCallbackNode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NDKHelper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SendMessageWithParams.cpp)
