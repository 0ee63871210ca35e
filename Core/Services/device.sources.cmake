target_sources(brivel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DeviceService.h
    ${CMAKE_CURRENT_LIST_DIR}/DeviceService.cpp)
