target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DocumentPath.h
    ${CMAKE_CURRENT_LIST_DIR}/DocumentPath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Query.h
    ${CMAKE_CURRENT_LIST_DIR}/Query.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IndexValue.h
    ${CMAKE_CURRENT_LIST_DIR}/StoredFields.h
    ${CMAKE_CURRENT_LIST_DIR}/StoredFields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Database.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalDatabase.h
    ${CMAKE_CURRENT_LIST_DIR}/LocalDatabase.cpp)
target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FakeDatabase.h
    ${CMAKE_CURRENT_LIST_DIR}/FakeDatabase.cpp)
