# Where `cmake --install` puts things: the library where the suite's GUI looks for plug-ins, its public headers,
# and a CMake package.

include(CMakePackageConfigHelpers)

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set_property(CACHE CMAKE_INSTALL_PREFIX PROPERTY VALUE /opt/orvent/brolly)
endif()

set(VEXA_INSTALL_INCLUDEDIR include/${PROJECT_NAME})

# vexa_install_library(<name>)
# Installs the library as the package <name>, whose one target is vexa::presentation.
function(vexa_install_library name)
    set(package_dir lib/cmake/${name})
    set(version_file ${PROJECT_BINARY_DIR}/${name}-config-version.cmake)
    write_basic_package_version_file(${version_file} COMPATIBILITY SameMajorVersion)

    set_property(TARGET ${name} PROPERTY EXPORT_NAME presentation)
    install(TARGETS ${name} EXPORT ${name}
        LIBRARY DESTINATION bin/plugins
        INCLUDES DESTINATION ${VEXA_INSTALL_INCLUDEDIR}
    )
    install(EXPORT ${name} NAMESPACE vexa:: FILE ${name}-config.cmake DESTINATION ${package_dir})
    install(FILES ${version_file} DESTINATION ${package_dir})
endfunction()
