target_sources(brivel_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/VisionObservation.h
    ${CMAKE_CURRENT_LIST_DIR}/VisionObservation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FeaturePrint.h
    ${CMAKE_CURRENT_LIST_DIR}/FeaturePrint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FeaturePrinter.h
    ${CMAKE_CURRENT_LIST_DIR}/PixelGridFeaturePrinter.h
    ${CMAKE_CURRENT_LIST_DIR}/PixelGridFeaturePrinter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnimalRecognizer.h
    ${CMAKE_CURRENT_LIST_DIR}/FaceDetector.h
    ${CMAKE_CURRENT_LIST_DIR}/HaarCascade.h
    ${CMAKE_CURRENT_LIST_DIR}/HaarCascade.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GreyImage.h
    ${CMAKE_CURRENT_LIST_DIR}/GreyImage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CatFaceRecognizer.h
    ${CMAKE_CURRENT_LIST_DIR}/CatFaceRecognizer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CascadeFaceDetector.h
    ${CMAKE_CURRENT_LIST_DIR}/CascadeFaceDetector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeVisionCalls.h
    ${CMAKE_CURRENT_LIST_DIR}/FakeFeaturePrinter.h
    ${CMAKE_CURRENT_LIST_DIR}/FakeAnimalRecognizer.h
    ${CMAKE_CURRENT_LIST_DIR}/FakeFaceDetector.h)

# Debian's opencv-data installs the cascades here; another system can pass its own folder.
find_path(BRIVEL_HAAR_CASCADE_DIR haarcascade_frontalcatface.xml
    PATHS /usr/share/opencv4/haarcascades /usr/local/share/opencv4/haarcascades
    DOC "Folder of OpenCV's Haar cascade XML files")
if(NOT BRIVEL_HAAR_CASCADE_DIR)
    message(WARNING "OpenCV's Haar cascades not found (package opencv-data); face and animal detection will fail")
    set(haar_dir "/usr/share/opencv4/haarcascades")
else()
    set(haar_dir "${BRIVEL_HAAR_CASCADE_DIR}")
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/GreyImage.cpp PROPERTIES
    COMPILE_DEFINITIONS "BRIVEL_HAAR_CASCADE_DIR=\"${haar_dir}\"")
