/*
 * Points the logger at a file of this process and reads that file anew for each question. Taking
 * records only moves a count of lines forward; the file keeps them.
 */
#include "LogCapture.h"

#include "Sandbox.h"
#include "wk_log.h"

namespace test {

LogCapture::LogCapture() : m_path(testing::TempDir() + "log-capture-" + std::to_string(getpid())) {
    EXPECT_GE(wk_log_configure(0, WK_LEVEL_ALL, 0, m_path.c_str(), nullptr, "test"), 0);
    wk_log_set_max_file_size(UINT32_MAX);
}

LogCapture::~LogCapture() {
    wk_log_free();
    unlink(m_path.c_str());
}

std::vector<std::string> LogCapture::records() const {
    std::vector<std::string> result = lines(readFile(m_path));
    // The count is capped, as erasing past the end would be undefined.
    result.erase(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(std::min(m_taken, result.size())));
    for (std::string& line : result) {
        line = logRecord(line);
    }
    return result;
}

std::vector<LogPlace> LogCapture::places() const {
    std::vector<LogPlace> result;
    const std::vector<std::string> all = lines(readFile(m_path));
    for (size_t at = m_taken; at < all.size(); ++at) {
        // Lines without a place are skipped, so this list can be shorter than records().
        if (std::optional<LogPlace> place = logPlace(all[at])) {
            result.push_back(std::move(*place));
        }
    }
    return result;
}

std::vector<std::string> LogCapture::take() {
    std::vector<std::string> result = records();
    m_taken += result.size();
    return result;
}

} // namespace test
