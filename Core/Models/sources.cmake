target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RecordReader.h
    ${CMAKE_CURRENT_LIST_DIR}/RecordReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Album.h
    ${CMAKE_CURRENT_LIST_DIR}/Album.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Generation.h
    ${CMAKE_CURRENT_LIST_DIR}/Generation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Theme.h
    ${CMAKE_CURRENT_LIST_DIR}/Theme.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Collection.h
    ${CMAKE_CURRENT_LIST_DIR}/Collection.cpp)
