// The suite's return codes, as far as this library gives them.
//
// Success is 0. A suite code is 0xFE, a module's number and an index into that module's names (ErrorTables.cpp).
// A code below that is an error number of the system.
#pragma once

#include <cstdint>

namespace Logging {

// Packs a module number and an index into one number, so that a single return value tells which
// module failed and how. Every constant below goes through suiteCode, and the fixed top byte keeps
// even module 0 with index 0 apart from success.
constexpr uint32_t kSuiteCodeBase = 0xFE000000;

// The parameter types limit the module to 8 bits and the index to 16, so the three parts cannot
// overlap. Module 222 (0xDE) with index 12 gives 0xFE000000 | 0x00DE0000 | 0x000C = 0xFEDE000C.
constexpr long suiteCode(uint8_t module, uint16_t index) {
    return kSuiteCodeBase | uint32_t{module} << 16 | index;
}

// These numbers are part of each code's value, so changing one changes all codes of that module.
constexpr uint8_t kGlobalModule = 0;
constexpr uint8_t kStoragePathModule = 158;
constexpr uint8_t kLocalPolicyModule = 182;
constexpr uint8_t kCustomConfigModule = 222;

} // namespace Logging

constexpr long GLOBAL_ERROR_NOT_IMPLEMENTED = Logging::suiteCode(Logging::kGlobalModule, 1);
constexpr long GLOBAL_ERROR_BAD_PARAMETER = Logging::suiteCode(Logging::kGlobalModule, 2);
constexpr long GLOBAL_ERROR_BAD_HANDLE = Logging::suiteCode(Logging::kGlobalModule, 3);
constexpr long GLOBAL_ERROR_MEMALLOC_FAILED = Logging::suiteCode(Logging::kGlobalModule, 4);
constexpr long GLOBAL_ERROR_NULL_POINTER = Logging::suiteCode(Logging::kGlobalModule, 5);
constexpr long GLOBAL_ERROR_INSUFFICIENT_BUFFER = Logging::suiteCode(Logging::kGlobalModule, 6);
constexpr long GLOBAL_ERROR_NOT_INITIALIZED = Logging::suiteCode(Logging::kGlobalModule, 7);
constexpr long GLOBAL_ERROR_ALREADY_INITIALIZED = Logging::suiteCode(Logging::kGlobalModule, 8);
constexpr long GLOBAL_ERROR_UNEXPECTED = Logging::suiteCode(Logging::kGlobalModule, 9);
constexpr long GLOBAL_ERROR_NO_INSTANCE = Logging::suiteCode(Logging::kGlobalModule, 10);

// Module 158 is 0x9E, so this is 0xFE9E000A.
constexpr long CSTORAGEPATH_ERROR_NO_INSTANCE = Logging::suiteCode(Logging::kStoragePathModule, 10);
constexpr long CSTORAGEPATH_ERROR_GETTEMPPATH_FAILED = Logging::suiteCode(Logging::kStoragePathModule, 11);
constexpr long CSTORAGEPATH_ERROR_TEMPPATH_TOO_BIG = Logging::suiteCode(Logging::kStoragePathModule, 12);

constexpr long XMLLOCALPVPOLMGR_ERROR_BAD_PARAMETER = Logging::suiteCode(Logging::kLocalPolicyModule, 2);
constexpr long XMLLOCALPVPOLMGR_ERROR_ALREADY_INITIALIZED = Logging::suiteCode(Logging::kLocalPolicyModule, 8);
constexpr long XMLLOCALPVPOLMGR_ERROR_UNEXPECTED = Logging::suiteCode(Logging::kLocalPolicyModule, 9);
constexpr long XMLLOCALPVPOLMGR_ERROR_NO_INSTANCE = Logging::suiteCode(Logging::kLocalPolicyModule, 10);

constexpr long APPLOGCUSTOMCONFIG_ERROR_UNEXPECTED = Logging::suiteCode(Logging::kCustomConfigModule, 9);
// An index has a meaning only together with its module: 10 is an unreadable file here, but a
// missing instance in the three modules above.
constexpr long APPLOGCUSTOMCONFIG_ERROR_CONFIG_FILE_NOT_READABLE = Logging::suiteCode(Logging::kCustomConfigModule, 10);
constexpr long APPLOGCUSTOMCONFIG_ERROR_UNABLE_TO_OPEN_CONFIG_FILE =
    Logging::suiteCode(Logging::kCustomConfigModule, 11);
constexpr long APPLOGCUSTOMCONFIG_ERROR_CONFIG_FILE_NOT_FOUND = Logging::suiteCode(Logging::kCustomConfigModule, 12);
