# What a vendor decides when building, gathered in the generated header BuildSettings.h.

set(VEXA_PRODUCT_VERSION "" CACHE STRING "The version that the plug-in reports; empty is the project's")
set(VEXA_TEAM_IDENTIFIER "ORVENT0001" CACHE STRING "The team that signs the suite's executables")
set(VEXA_ORGANISATION "Orvent, Inc." CACHE STRING "The organisation that signs the suite's executables")
set(VEXA_KILL_DATE 1577836800 CACHE STRING "Executables built before this time (seconds since 1970) are refused")
set(VEXA_TRUST_ANCHORS "/opt/orvent/brolly/trust/code-signing.pem" CACHE STRING
    "The PEM file of the code-signing trust anchors on Linux")
set(VEXA_POLICY_NAMESPACE_ORIGIN "http://schemas.orvent.example" CACHE STRING
    "The scheme and host of the local policy file's XML namespace")
set(VEXA_LOG_KEY "" CACHE FILEPATH
    "The PEM file of the 4096-bit RSA public key for encrypted logs; empty makes a pair in the build folder")

# Not the cache entry's default, which an existing build folder would keep when the project's version changes.
if(NOT VEXA_PRODUCT_VERSION)
    set(VEXA_PRODUCT_VERSION ${PROJECT_VERSION})
endif()

find_program(OPENSSL_PROGRAM openssl REQUIRED)
if(VEXA_LOG_KEY)
    set(key_source -pubin -in ${VEXA_LOG_KEY})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VEXA_LOG_KEY})
else()
    set(private_key ${PROJECT_BINARY_DIR}/log-key.pem)
    set(key_source -in ${private_key})
    if(NOT EXISTS ${private_key})
        # Under another name until it is whole, so that an interrupted run leaves no broken key behind.
        execute_process(
            COMMAND ${OPENSSL_PROGRAM} genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:4096 -out ${private_key}.new
            ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
        file(CHMOD ${private_key}.new PERMISSIONS OWNER_READ OWNER_WRITE)
        file(RENAME ${private_key}.new ${private_key})
    endif()
endif()
# Through openssl even when it is given, so that nothing but a public key can end up in the library.
execute_process(COMMAND ${OPENSSL_PROGRAM} pkey ${key_source} -pubout
                OUTPUT_VARIABLE VEXA_LOG_KEY_PEM COMMAND_ERROR_IS_FATAL ANY)

configure_file(cmake/BuildSettings.h.in generated/BuildSettings.h @ONLY)
add_library(build_settings INTERFACE)
target_include_directories(build_settings INTERFACE ${PROJECT_BINARY_DIR}/generated)
