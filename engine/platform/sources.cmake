list(APPEND SOL_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Director.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Scheduler.cpp)
