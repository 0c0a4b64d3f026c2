// Marks what the shared library exports. Everything else is hidden.
#pragma once

/// An exported class, or a function with C++ linkage.
#define VEXA_API __attribute__((visibility("default")))

/// An exported function or constant with C linkage.
#ifdef __cplusplus
#define VEXA_C_API extern "C" VEXA_API
#else
#define VEXA_C_API extern VEXA_API
#endif

/// Puts a variable into a data section of that name, where tools outside the library find it.
#ifdef __APPLE__
#define VEXA_DATA_SECTION(name) __attribute__((used, section("__DATA," name)))
#else
#define VEXA_DATA_SECTION(name) __attribute__((used, section(name)))
#endif

/// Has the compiler check a printf format. Positions count from 1; `firstArgument` is 0 for a `va_list`.
#define VEXA_PRINTF(formatPosition, firstArgument) __attribute__((format(printf, formatPosition, firstArgument)))
