# The app's image assets, drawn for this app as SVG; embedded under ":/images/<asset>.svg".
file(GLOB image_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.svg)
foreach(f ${image_files})
    get_filename_component(n ${f} NAME)
    set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${n})
endforeach()
qt_add_resources(brivel_resources "images" PREFIX "/images" FILES ${image_files})
