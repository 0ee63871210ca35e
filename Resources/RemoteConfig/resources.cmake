# The remote-configuration defaults of each flavour, as ":/RemoteConfig/<App>-RemoteConfigDefaults.json".
set(remote_config_defaults "")
foreach(app Quovix Brivel)
    set(f ${CMAKE_CURRENT_LIST_DIR}/${app}-RemoteConfigDefaults.json)
    set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${app}-RemoteConfigDefaults.json)
    list(APPEND remote_config_defaults ${f})
endforeach()
qt_add_resources(brivel_resources "remote_config_defaults" PREFIX "/RemoteConfig" FILES ${remote_config_defaults})
