# qmllint over every QML file of the project: the modules' files and the tests'. Fails on any
# warning (qmllint's exit code); infos (unused imports) are printed but pass. The build's QML
# folder comes first on the import path, so the app's modules resolve with their types.
#   cmake -DROOT=<source folder> -DQML_DIR=<build>/qml -DQMLLINT=<qmllint> -P cmake/QmlLint.cmake
foreach(var ROOT QML_DIR QMLLINT)
    if(NOT ${var})
        message(FATAL_ERROR "QmlLint.cmake needs -D${var}=...")
    endif()
endforeach()

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.qml)
# Build folders inside the source folder hold copies of the modules; hidden folders the set-up's.
list(FILTER files EXCLUDE REGEX "^(build[^/]*|\\.[^/]*)/")
list(FILTER files EXCLUDE REGEX "/\\.")
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
    message(FATAL_ERROR "no QML files found under ${ROOT}")
endif()

execute_process(COMMAND ${QMLLINT} -I ${QML_DIR} ${files}
    WORKING_DIRECTORY ${ROOT}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "qmllint found warnings in the ${count} QML files")
endif()
message(STATUS "qmllint: ${count} QML files, no warnings")
