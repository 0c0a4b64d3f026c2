// Keeps exceptions from reaching the host.
#pragma once

#include "wk_log.h"

#include <exception>
#include <type_traits>

/// The result of `work`, or `failure` when it throws; that is logged as an error of the operation at `site`.
template <typename Work>
auto shieldHost(const WkLogSite& site, std::invoke_result_t<Work> failure, Work work) noexcept {
    try {
        return work();
    } catch (const std::exception& error) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Unexpected exception: %s", error.what());
    } catch (...) {
        WK_LOG_AT(site, WK_LEVEL_ERROR, "Unexpected exception");
    }
    return failure;
}

/// The same for work without a result.
template <typename Work>
void shieldHost(const WkLogSite& site, Work work) noexcept {
    shieldHost(site, 0, [&] {
        work();
        return 0;
    });
}
