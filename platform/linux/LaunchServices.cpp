// Opens URLs with xdg-open.
#include <CoreServices/LaunchServices.h>

#include "Spawn.h"

#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

// Finds the opener on the search path and starts it once for each URL. LSGetApplicationForURL
// stores the program's path in an FSRef; LSOpenURLsWithRole takes such a path from its parameters
// and passes it to startOpener with one URL as the argument.
constexpr char kOpener[] = "xdg-open";
constexpr char kDefaultSearchPath[] = "/usr/local/bin:/usr/bin:/bin";

bool isProgram(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

/// The opener may live as long as the browser, and nobody would wait for it then.
bool startOpener(const char* const* argv) {
    platform::Spawner spawner;
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(spawner.actions(), standard, "/dev/null", O_RDWR, 0);
    }
    // File actions run in the order they were added, so descriptors 0 to 2 already point at
    // /dev/null; closing from 3 up keeps this process's other files out of the child.
    posix_spawn_file_actions_addclosefrom_np(spawner.actions(), STDERR_FILENO + 1);
    return platform::startDetached(spawner, argv) > 0;
}

} // namespace

OSStatus LSGetApplicationForURL(CFURLRef url, LSRolesMask /*roles*/, FSRef* application, CFURLRef* applicationUrl) {
    if (!url || !application || applicationUrl) {
        return paramErr;
    }
    const char* searchPath = std::getenv("PATH");
    std::istringstream folders{searchPath ? searchPath : kDefaultSearchPath};
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string path = folder + '/' + kOpener;
        // Empty and relative entries are skipped, so the working directory cannot decide the
        // result: of ":bin:/usr/bin", only "/usr/bin/xdg-open" is tested.
        if (folder.starts_with('/') && isProgram(path)) {
            *application = {};
            // The copy writes no NUL; the zeroed struct and the byte held back supply it.
            path.copy(application->path, sizeof application->path - 1);
            return noErr;
        }
    }
    return kLSApplicationNotFoundErr;
}

OSStatus LSOpenURLsWithRole(CFArrayRef urls, LSRolesMask /*roles*/, const AEKeyDesc* /*event*/,
                            const LSApplicationParameters* parameters, ProcessSerialNumber* /*processes*/,
                            CFIndex /*processCount*/) {
    if (!urls || !parameters || !parameters->application) {
        return paramErr;
    }
    for (CFIndex i = 0; i < CFArrayGetCount(urls); ++i) {
        const CFStringRef text = CFURLGetString(static_cast<CFURLRef>(CFArrayGetValueAtIndex(urls, i)));
        const char* argv[] = {parameters->application->path, text->text.data(), nullptr};
        // The first failure ends the loop, though openers for earlier URLs are already running.
        if (!startOpener(argv)) {
            return kLSUnknownErr;
        }
    }
    return noErr;
}
