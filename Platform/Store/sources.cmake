target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StoreReview.h
    ${CMAKE_CURRENT_LIST_DIR}/StoreReview.cpp)
