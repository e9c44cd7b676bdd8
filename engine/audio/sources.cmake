list(APPEND SOL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RecordingAudio.cpp)
