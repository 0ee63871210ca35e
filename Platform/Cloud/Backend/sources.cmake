target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/PortraitRenderer.h
    ${CMAKE_CURRENT_LIST_DIR}/PortraitRenderer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PushSender.h
    ${CMAKE_CURRENT_LIST_DIR}/Catalogue.h
    ${CMAKE_CURRENT_LIST_DIR}/Catalogue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalBackend.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalBackend.cpp)
target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LocalCloud.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalCloud.cpp)
