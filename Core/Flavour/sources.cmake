target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Flavour.h
    ${CMAKE_CURRENT_LIST_DIR}/Flavour.cpp)
