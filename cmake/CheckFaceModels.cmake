# The sums file holds "<sha256>  <file>" a line, as sha256sum writes them.

# brivel_face_model_names(<sums file> <out var>): the files the sums file names, in order.
function(brivel_face_model_names sums out_var)
    file(STRINGS ${sums} lines REGEX "^[0-9a-f]+  .+$")
    list(TRANSFORM lines REPLACE "^[0-9a-f]+  (.+)$" "\\1")
    set(${out_var} ${lines} PARENT_SCOPE)
endfunction()

# brivel_check_face_models(<folder> <sums file>): stops with an error unless every model the sums
# file names is in <folder> with its sum.
function(brivel_check_face_models folder sums)
    file(STRINGS ${sums} lines REGEX "^[0-9a-f]+  .+$")
    foreach(line ${lines})
        string(REGEX REPLACE "^([0-9a-f]+)  (.+)$" "\\1;\\2" parts "${line}")
        list(GET parts 0 expected)
        list(GET parts 1 name)
        set(model ${folder}/${name})
        if(NOT EXISTS ${model})
            message(FATAL_ERROR "The face model ${model} is missing; run ./dev to fetch it.")
        endif()
        file(SHA256 ${model} actual)
        if(NOT actual STREQUAL expected)
            message(FATAL_ERROR "The face model ${model} does not match its SHA-256 sum "
                "(expected ${expected}, found ${actual}). Remove ${folder} and run ./dev to fetch it again.")
        endif()
    endforeach()
endfunction()

# As a script (cmake -DFOLDER=... -DSUMS=... -DDESTINATION=... -P CheckFaceModels.cmake): checks
# the models, then copies them into DESTINATION, so that only checked files are embedded.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    brivel_check_face_models(${FOLDER} ${SUMS})
    brivel_face_model_names(${SUMS} names)
    file(MAKE_DIRECTORY ${DESTINATION})
    foreach(name ${names})
        file(COPY_FILE ${FOLDER}/${name} ${DESTINATION}/${name})
    endforeach()
endif()
