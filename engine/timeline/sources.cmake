list(APPEND SOL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Timeline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NodeFileReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NodeFile.cpp)
