target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AlbumBuilder.h
    ${CMAKE_CURRENT_LIST_DIR}/AlbumBuilder.cpp)
