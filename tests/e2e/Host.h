// The host's side, for a test to play: it loads the library, takes the notices and hands out texts.
#pragma once

#include "Notices.h"
#include "PluginEntryPoints.h"
#include "PresentationPlugin.h"
#include "Sandbox.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

namespace e2e {

constexpr int kPluginId = 42;

/// The built library, loaded while this lives. Throws when it or a symbol cannot be found.
class Library {
public:
    explicit Library(const std::filesystem::path& path = VEXA_LIBRARY);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();

    void* handle() const { return m_handle; }

    template <typename Function>
    Function* find(const char* name) const {
        return reinterpret_cast<Function*>(address(name));
    }

private:
    void* address(const char* name) const;

    void* m_handle;
};

/// One of the five entry points of `library`: `ENTRY_POINT(library, DisposePlugin)(plugin)`.
#define ENTRY_POINT(library, name) (library).find<decltype(::name)>(#name)

struct Disposer {
    void operator()(IPresentationPlugin* plugin) const { EXPECT_TRUE(dispose(plugin)); }
    decltype(DisposePlugin)* dispose = nullptr;
};
using PluginPtr = std::unique_ptr<IPresentationPlugin, Disposer>;

/// A new plug-in object, which must go before the library does.
PluginPtr createPlugin(const Library& library);

/// Calls the operation that follows those of the interface in the object's table. 2 selects the web agent.
int setLaunchMode(IPresentationPlugin& plugin, int mode);

/// Text number 409 reads "#409". The test fails when a call carries another id than kPluginId.
/// [any thread]
class Host final : public IPresentationCB, public ITranslator {
public:
    void NoticeNotification(int pluginId, const char* xml) override;
    void StopNotification(int pluginId) override;
    int GetString(int id, char* buffer, size_t* length) override;
    int GetStringEx(int id, char* buffer, size_t* length) override;

    /// The notices that have not been taken yet.
    Notices take();
    /// Waits for a notice that holds `part`, and takes all up to and with it. The test fails when none comes.
    Notices takeThrough(std::string_view part, std::chrono::milliseconds limit = test::kDeadline);

    /// How often the plug-in has reported a stop, and how often it has called anything at all.
    int stops() const;
    size_t calls() const;

    /// Changes a text; without one the host does not know the number.
    void setText(int id, std::optional<std::string> text);

    /// Runs inside each delivery, after the notice was kept. Set it while the plug-in is not started.
    std::function<void(std::string_view xml)> onNotice;
    /// The same after a stop was counted, and before a text is looked up.
    std::function<void()> onStop;
    std::function<void()> onGetString;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_notices;
    std::map<int, std::optional<std::string>> m_texts;
    int m_stops = 0;
    size_t m_calls = 0;
};

} // namespace e2e
