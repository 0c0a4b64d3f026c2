# What a vendor decides when building, gathered in the generated header BuildSettings.h.

set(VEXA_PRODUCT_VERSION "${PROJECT_VERSION}" CACHE STRING "The version that the plug-in reports")
set(VEXA_TEAM_IDENTIFIER "ORVENT0001" CACHE STRING "The team that signs the suite's executables")
set(VEXA_ORGANISATION "Orvent, Inc." CACHE STRING "The organisation that signs the suite's executables")
set(VEXA_KILL_DATE 1577836800 CACHE STRING "Executables built before this time (seconds since 1970) are refused")
set(VEXA_TRUST_ANCHORS "/opt/orvent/brolly/trust/code-signing.pem" CACHE STRING
    "The PEM file of the code-signing trust anchors on Linux")
set(VEXA_POLICY_NAMESPACE_ORIGIN "http://schemas.orvent.example" CACHE STRING
    "The scheme and host of the local policy file's XML namespace")
set(VEXA_LOG_KEY "" CACHE FILEPATH
    "The PEM file of the 4096-bit RSA public key for encrypted logs; empty makes a pair in the build folder")

if(VEXA_LOG_KEY)
    file(READ ${VEXA_LOG_KEY} VEXA_LOG_KEY_PEM)
else()
    find_program(OPENSSL_PROGRAM openssl REQUIRED)
    set(private_key ${PROJECT_BINARY_DIR}/log-key.pem)
    if(NOT EXISTS ${private_key})
        execute_process(
            COMMAND ${OPENSSL_PROGRAM} genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:4096 -out ${private_key}
            ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
        file(CHMOD ${private_key} PERMISSIONS OWNER_READ OWNER_WRITE)
    endif()
    execute_process(COMMAND ${OPENSSL_PROGRAM} pkey -in ${private_key} -pubout
                    OUTPUT_VARIABLE VEXA_LOG_KEY_PEM COMMAND_ERROR_IS_FATAL ANY)
endif()

configure_file(cmake/BuildSettings.h.in generated/BuildSettings.h @ONLY)
add_library(build_settings INTERFACE)
target_include_directories(build_settings INTERFACE ${PROJECT_BINARY_DIR}/generated)
