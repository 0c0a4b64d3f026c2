// A host for the terminal: it loads the plug-in, shows its notices and sends it the user's presses.
#include "EnglishTexts.h"
#include "Owner.h"
#include "PluginEntryPoints.h"
#include "Screen.h"
#include "UniqueFd.h"

#include <algorithm>
#include <charconv>
#include <dlfcn.h>
#include <iostream>
#include <mutex>
#include <poll.h>
#include <stdexcept>

namespace {

using std::string;

// Runs the plug-in from a terminal. LoadedPlugin opens the library and registers Inbox::post() as
// the callback; notices wait in the inbox under a mutex, and a pipe makes them visible to poll().
// The host's loop takes them out, applies them to the ScreenModel and prints the Screen, while a
// press goes from the model back to the plug-in as an event. At a terminal converse() follows the
// user's input; otherwise runUnattended() presses fixed choices until the check has ended.
constexpr int kPluginId = 1;
constexpr int kStopReason = 0;
/// One message of the agent brings several notices. The screen is printed once they have stopped for this long.
constexpr int kSettleMs = 40;
constexpr int kPatienceMs = 30'000;
constexpr int kForever = -1;
constexpr char kKeys[] = "Type a number, s (statistics), p (products) or q (quit), then Enter.\n";
/// What the host presses when nobody is there to ask, the first choice first.
constexpr const char* kUnattendedChoices[] = {"cwarn_connect_btn", "nac_aup_ok_btn", "rem_req_active_skip_btn",
                                              "rem_req_active_start_btn"};

/// Notices come on any thread, with the plug-in's lock held. Like a GUI, we copy them and turn to them later.
class Inbox {
public:
    Inbox() {
        int ends[2];
        if (pipe(ends) != 0) {
            throw std::runtime_error("Cannot create a pipe.");
        }
        m_bell = UniqueFd{ends[0]};
        m_rope = UniqueFd{ends[1]};
    }

    static void post(void* inbox, int /*pluginId*/, const char* xml) {
        auto& self = *static_cast<Inbox*>(inbox);
        const std::lock_guard lock{self.m_mutex};
        // The pipe holds one byte just while the list has notices: only the first notice in an
        // empty list rings, and take() removes the byte and the notices together. So many notices
        // cannot fill the pipe and block the thread that posts them. If the byte cannot be
        // written, the notice is not queued, as nothing would announce it.
        if (!self.m_notices.empty() || write(self.m_rope.get(), "!", 1) == 1) {
            self.m_notices.emplace_back(xml);
        }
    }

    /// Readable for as long as there are notices.
    int bell() const { return m_bell.get(); }

    /// Call it once the bell is readable.
    std::vector<string> take() {
        const std::lock_guard lock{m_mutex};
        char ring = 0;
        // With no byte in the pipe this read would block with the lock held, and post() would then
        // block too.
        return read(m_bell.get(), &ring, 1) == 1 ? std::exchange(m_notices, {}) : std::vector<string>{};
    }

private:
    std::mutex m_mutex;
    std::vector<string> m_notices;
    UniqueFd m_bell;
    UniqueFd m_rope;
};

/// The plug-in's life, from loading its library to unloading it. All a host needs for that is here.
class LoadedPlugin {
public:
    LoadedPlugin(const char* path, Inbox& inbox)
        : m_callbacks{.context = &inbox, .NoticeNotification = Inbox::post, .StopNotification = nullptr},
          m_library(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (!m_library) {
            throw std::runtime_error(string("Cannot load the plug-in: ") + dlerror());
        }
        // Both entry points are looked up before anything is created, so a library that lacks one
        // of them leaves no plug-in behind.
        auto* create = entryPoint<decltype(CreateCbasedPlugin)>("CreateCbasedPlugin");
        auto* dispose = entryPoint<decltype(DisposeCbasedPlugin)>("DisposeCbasedPlugin");
        m_plugin = {create(PRESENTATION_C_INTERFACE_NAME), dispose};
        if (!m_plugin ||
            m_plugin->Register(m_plugin->handle, "posture", kPluginId, &m_callbacks, &m_translator) != PLUGIN_SUCCESS ||
            m_plugin->Start(m_plugin->handle) != PLUGIN_SUCCESS) {
            // The destructor does not run after this throw, but the members are still destroyed:
            // the plug-in is disposed of, then the library is closed.
            throw std::runtime_error("The plug-in does not start.");
        }
    }

    // After this body m_plugin is disposed of and then m_library closed. That order comes from the
    // order of the members and must stay, because the dispose function is code of the library.
    ~LoadedPlugin() {
        m_plugin->Stop(m_plugin->handle, kStopReason);
        m_plugin->Unregister(m_plugin->handle);
    }

    void send(const string& event) { m_plugin->EventNotification(m_plugin->handle, event.c_str()); }

private:
    template <typename Function>
    Function* entryPoint(const char* name) {
        void* address = dlsym(m_library.get(), name);
        if (!address) {
            throw std::runtime_error(string("The library is no plug-in: it lacks ") + name + ".");
        }
        return reinterpret_cast<Function*>(address);
    }

    PresentationHostCallbacks m_callbacks;
    PresentationHostTranslator m_translator{.context = nullptr, .GetString = getHostText, .GetStringEx = getHostText};
    Owner<void, dlclose> m_library;
    std::unique_ptr<PresentationPluginMethods, decltype(&DisposeCbasedPlugin)> m_plugin{nullptr, nullptr};
};

class Host {
public:
    Host(const char* library, bool printXml) : m_printXml(printXml), m_plugin(library, m_inbox) {}

    /// Until the user quits.
    void converse() {
        std::cout << kKeys;
        while (true) {
            pollfd sources[] = {{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0},
                                {.fd = m_inbox.bell(), .events = POLLIN, .revents = 0}};
            poll(sources, std::size(sources), kForever);
            // The end of the input shows up here too; getline then fails and the conversation is
            // over.
            if (string line; sources[0].revents != 0) {
                if (!std::getline(std::cin, line) || line == "q") {
                    return;
                }
                obey(line);
            }
            showNotices();
        }
    }

    /// Until the check has ended. Throws unless it ends well.
    void runUnattended() {
        while (m_model.state() != "Good") {
            // The wait comes last, so a state that has already ended the check throws at once and
            // not after 30 seconds.
            if (m_model.state() == "Error" || m_model.state() == "NonCompliant" || !noticeComes(kPatienceMs)) {
                throw std::runtime_error("The check got no further than the state " + m_model.state() + ".");
            }
            showNotices();
            // The search goes by the order of kUnattendedChoices, not by that of the menu: with
            // both skip and start on the screen, skip is pressed.
            const auto* choice = std::ranges::find_first_of(kUnattendedChoices, m_screen.menu());
            if (choice != std::end(kUnattendedChoices)) {
                press(*choice);
            }
        }
    }

private:
    bool noticeComes(int timeoutMs) const {
        pollfd bell{.fd = m_inbox.bell(), .events = POLLIN, .revents = 0};
        return poll(&bell, 1, timeoutMs) > 0;
    }

    void showNotices() {
        while (noticeComes(kSettleMs)) {
            for (const string& notice : m_inbox.take()) {
                std::cout << (m_printXml ? notice : "");
                m_model.apply(notice);
            }
        }
        m_screen.printChanges();
    }

    void obey(const string& line) {
        size_t number = 0;
        // The digits must reach the end of the line, so "2x" is no number. One that is too large
        // leaves `number` at 0, and an empty line passes as a number with the value 0. Both fail
        // the range check below, and the empty line then just prints the screen again.
        const bool isNumber =
            std::from_chars(line.data(), line.data() + line.size(), number).ptr == line.data() + line.size();
        if (isNumber && number >= 1 && number <= m_screen.menu().size()) {
            return press(m_screen.menu()[number - 1]);
        }
        if (line == "s") {
            m_screen.printStatistics();
        } else if (line == "p") {
            m_screen.printProducts();
        } else if (!line.empty()) {
            std::cout << "There is no choice \"" << line << "\". " << kKeys;
        }
        m_screen.printAll();
    }

    void press(const string& id) {
        std::cout << "  > " << m_model.control(id)["label"] << "\n\n";
        // The toggle comes before pressEvent(), so that the event is made from the new setting.
        if (m_model.control(id).kind == "checkbox") {
            m_model.toggle(id);
        }
        if (const string event = m_model.pressEvent(id); !event.empty()) {
            std::cout << (m_printXml ? event : "");
            m_plugin.send(event);
        }
    }

    bool m_printXml;
    ScreenModel m_model;
    Screen m_screen{m_model};
    Inbox m_inbox;
    // Declared last and so destroyed first: the inbox that it posts to must still be there while
    // it stops.
    LoadedPlugin m_plugin;
};

} // namespace

int main(int argc, char** argv) try {
    const bool printXml = argc > 1 && argv[1] == string("--xml");
    // With --xml alone argc is 2 where 3 is needed, so the flag is not taken for the library.
    if (argc != (printXml ? 3 : 2)) {
        throw std::runtime_error("usage: demo_host [--xml] LIBRARY");
    }
    Host host{argv[argc - 1], printXml};
    if (isatty(STDIN_FILENO)) {
        host.converse();
    } else {
        host.runUnattended();
    }
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return EXIT_FAILURE;
}
