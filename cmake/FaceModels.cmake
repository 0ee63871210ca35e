# The face detector's BlazeFace models, fetched by ./dev with their licence and checked against
# their SHA-256 sums (FaceModels.sha256, which ./dev checks the fetch against too): once when the
# build is configured, and by a build step whenever a model changes, which copies them into the
# build folder; those copies are what is embedded, so a model that does not match stops the
# build before it is embedded.
include(${CMAKE_CURRENT_LIST_DIR}/CheckFaceModels.cmake)
set(BRIVEL_FACE_MODEL_SUMS ${CMAKE_CURRENT_LIST_DIR}/FaceModels.sha256)

# brivel_embed_face_models(<target> <folder>): embeds the models of <folder> and their LICENSE
# into <target> under ":/models/blazeface/". Without them face detection fails with a clear error
# and its tests skip; the empty folder is watched, so a later fetch re-runs the configuration.
function(brivel_embed_face_models target folder)
    brivel_face_model_names(${BRIVEL_FACE_MODEL_SUMS} names)
    set(complete TRUE)
    foreach(name ${names} LICENSE)
        if(NOT folder OR NOT EXISTS ${folder}/${name})
            set(complete FALSE)
        endif()
    endforeach()
    if(NOT complete)
        message(WARNING "Face models not found in '${folder}'; run ./dev to fetch them")
        if(folder)
            file(MAKE_DIRECTORY ${folder})
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder})
        endif()
        return()
    endif()

    brivel_check_face_models(${folder} ${BRIVEL_FACE_MODEL_SUMS})
    set(checked_dir ${CMAKE_CURRENT_BINARY_DIR}/face_models)
    set(models "")
    set(checked "")
    foreach(name ${names})
        list(APPEND models ${folder}/${name})
        list(APPEND checked ${checked_dir}/${name})
        set_source_files_properties(${checked_dir}/${name} PROPERTIES QT_RESOURCE_ALIAS ${name})
    endforeach()
    add_custom_command(OUTPUT ${checked}
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DSUMS=${BRIVEL_FACE_MODEL_SUMS} -DDESTINATION=${checked_dir}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckFaceModels.cmake
        DEPENDS ${models} ${BRIVEL_FACE_MODEL_SUMS} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckFaceModels.cmake
        COMMENT "Checking the face models' SHA-256 sums"
        VERBATIM)
    set_source_files_properties(${folder}/LICENSE PROPERTIES QT_RESOURCE_ALIAS LICENSE)
    qt_add_resources(${target} "face_models" PREFIX "/models/blazeface" FILES ${checked} ${folder}/LICENSE)
endfunction()
