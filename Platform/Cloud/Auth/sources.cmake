target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AuthClient.h
    ${CMAKE_CURRENT_LIST_DIR}/AuthStateListeners.h
    ${CMAKE_CURRENT_LIST_DIR}/AuthStateListeners.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalAuthClient.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalAuthClient.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeAuthClient.h
    ${CMAKE_CURRENT_LIST_DIR}/FakeAuthClient.cpp)
