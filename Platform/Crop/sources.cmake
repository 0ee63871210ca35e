target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SquareCropGeometry.h
    ${CMAKE_CURRENT_LIST_DIR}/SquareCropGeometry.cpp)
