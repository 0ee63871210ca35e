target_sources(brivel_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PhotosPickerItem.h ${CMAKE_CURRENT_LIST_DIR}/PhotosPickerItem.cpp)
