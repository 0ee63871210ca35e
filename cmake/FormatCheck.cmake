# clang-format over every C++ file of the project, in check mode: fails when a file differs from
# the layout of .clang-format, naming the files.
#   cmake -DROOT=<source folder> -DCLANG_FORMAT=<clang-format> -P cmake/FormatCheck.cmake
foreach(var ROOT CLANG_FORMAT)
    if(NOT ${var})
        message(FATAL_ERROR "FormatCheck.cmake needs -D${var}=... (clang-format-14: ./dev installs it)")
    endif()
endforeach()

file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/*.cpp ${ROOT}/*.h)
list(FILTER files EXCLUDE REGEX "^(build[^/]*|\\.[^/]*)/")
list(FILTER files EXCLUDE REGEX "/\\.")
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
    message(FATAL_ERROR "no C++ files found under ${ROOT}")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
    WORKING_DIRECTORY ${ROOT}
    RESULT_VARIABLE result
    ERROR_VARIABLE messages)
if(NOT result EQUAL 0)
    string(REGEX MATCHALL "[^\n]+: (error|warning): code should be clang-formatted" lines "${messages}")
    set(unformatted "")
    foreach(line ${lines})
        string(REGEX REPLACE ":[0-9]+:[0-9]+: .*" "" file "${line}")
        list(APPEND unformatted ${file})
    endforeach()
    list(REMOVE_DUPLICATES unformatted)
    list(JOIN unformatted "\n  " named)
    message(FATAL_ERROR "not formatted as .clang-format says (clang-format -i <file>):\n  ${named}")
endif()
message(STATUS "${count} C++ files formatted as .clang-format says")
