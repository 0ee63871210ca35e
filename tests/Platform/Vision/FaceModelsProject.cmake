# A project that embeds the face models as the app does, for FaceModelsBuildTest, which copies it
# into a folder of its own as CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)
project(FaceModelsBuild LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Core)
include(${BRIVEL_SOURCE_DIR}/cmake/FaceModels.cmake)
file(WRITE ${CMAKE_BINARY_DIR}/embedded.cpp "")
add_library(embedded STATIC ${CMAKE_BINARY_DIR}/embedded.cpp)
target_link_libraries(embedded PRIVATE Qt6::Core)
brivel_embed_face_models(embedded ${MODELS})
