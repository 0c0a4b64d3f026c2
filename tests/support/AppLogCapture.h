// What the logging frame of the common classes was given during a test.
#pragma once

#include "LogPlaces.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CAppLog;

namespace test {

/// While it lives, it is the back end of CAppLog. Records are reduced to what tests compare:
///
///     "warn fileIsReadable: File (a) is empty."
///     "error init: getLangCode gave 0xFE000009 (GLOBAL_ERROR_UNEXPECTED)"
///     "error fileExists: _tstat gave 0x0000000D (Permission denied) File: a/b\nError: Permission denied"
///
/// The first word is "error", "warn", "info" or "trace". Other kinds of record follow it as they are.
class AppLogCapture {
public:
    /// Leaves out what the frame itself logs as it starts.
    AppLogCapture();
    ~AppLogCapture();

    /// The records so far.
    std::vector<std::string> records() const;
    /// The same, and forgets them.
    std::vector<std::string> take();
    /// Where the records so far say they come from.
    std::vector<LogPlace> places() const;

private:
    class Backend;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_records;
    std::vector<LogPlace> m_places;
    std::unique_ptr<CAppLog> m_frame;
};

} // namespace test
