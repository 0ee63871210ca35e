target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CrashReporter.h
    ${CMAKE_CURRENT_LIST_DIR}/CrashReporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JsonLinesSink.h
    ${CMAKE_CURRENT_LIST_DIR}/JsonLinesSink.cpp)
