# Each source folder is one module: an object library whose include path holds only itself and what it uses.

# vexa_add_module(<name> SOURCES <file>... [PUBLIC_HEADERS <file>...] [USES <target>...] [PRIVATELY_USES <target>...])
# The headers of USES may appear in the module's own headers, those of PRIVATELY_USES only in its sources.
# PUBLIC_HEADERS are installed, for the users of what the module exports.
function(vexa_add_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC_HEADERS;USES;PRIVATELY_USES")
    add_library(${name} OBJECT ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC platform_headers ${arg_USES} PRIVATE build_settings ${arg_PRIVATELY_USES})
    set_property(GLOBAL APPEND PROPERTY VEXA_MODULES ${name})
    install(FILES ${arg_PUBLIC_HEADERS} DESTINATION ${VEXA_INSTALL_INCLUDEDIR})
endfunction()

# vexa_add_headers(<name> <folder>)
# A folder's headers without its objects, for two modules that need each other.
function(vexa_add_headers name folder)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${folder})
endfunction()

# vexa_link_modules(<name> SHARED|STATIC)
# A library of all modules. Whoever links it sees all their headers.
function(vexa_link_modules name type)
    get_property(modules GLOBAL PROPERTY VEXA_MODULES)
    add_library(${name} ${type})
    target_link_libraries(${name} PRIVATE ${modules} INTERFACE $<BUILD_INTERFACE:platform_headers>)
    foreach(module IN LISTS modules)
        target_include_directories(${name} INTERFACE
            $<BUILD_INTERFACE:$<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>>)
    endforeach()
endfunction()

# vexa_shell_quote(<variable> <text>)
# Sets the variable to the text as one word for the shell, whatever it holds: between single quotes, each of its own
# single quotes closed, escaped and opened again.
function(vexa_shell_quote variable text)
    string(REPLACE "'" "'\\''" text "${text}")
    set(${variable} "'${text}'" PARENT_SCOPE)
endfunction()
