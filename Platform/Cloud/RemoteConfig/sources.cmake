target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RemoteConfigValue.h
    ${CMAKE_CURRENT_LIST_DIR}/RemoteConfigValue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RemoteConfigClient.h
    ${CMAKE_CURRENT_LIST_DIR}/RemoteConfigClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalRemoteConfigClient.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalRemoteConfigClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeRemoteConfigClient.h
    ${CMAKE_CURRENT_LIST_DIR}/FakeRemoteConfigClient.cpp)
