list(APPEND SOL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PngCodec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextureCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Density.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureDensity.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Compose.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComposeSse2.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComposeAvx2.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComposeNeon.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Renderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameRecord.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Covers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureFacts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Damage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WorkerPool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Capture.cpp)
