/*
 * Loads the plug-in library, creates the plug-in and records what it calls on the host. Callbacks
 * may come on any thread, so the notices, texts and counters are touched only under m_mutex, and
 * each notice wakes a test that waits in takeThrough. The hooks run outside that lock, so they may
 * call the Host's own methods without a deadlock.
 */
#include "Host.h"

#include <cstring>
#include <dlfcn.h>
#include <utility>

namespace e2e {

// RTLD_NOW resolves every function at once, so a missing one throws here and not in the middle of
// a test. After a throw the destructor does not run, so dlclose gets no null handle.
Library::Library(const std::filesystem::path& path) : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!m_handle) {
        throw std::runtime_error(dlerror());
    }
}

Library::~Library() {
    dlclose(m_handle);
}

void* Library::address(const char* name) const {
    void* found = dlsym(m_handle, name);
    return found ? found : throw std::runtime_error(dlerror());
}

PluginPtr createPlugin(const Library& library) {
    Plugin* plugin = ENTRY_POINT(library, CreatePlugin)("com.orvent.pontivo.presentation");
    // The deleter keeps an address inside the library, so it can only run while the library is
    // loaded.
    return {static_cast<IPresentationPlugin*>(plugin), {ENTRY_POINT(library, DisposePlugin)}};
}

int setLaunchMode(IPresentationPlugin& plugin, int mode) {
    // Slots count from 0: 1 + 2 + 11 entries fill 0 to 13, and 14 is the first one after them.
    constexpr size_t kSlot = 14; // After SupportsInterface, two destructors and eleven operations.
    int (**table)(IPresentationPlugin*, int) = nullptr;
    // The object begins with the pointer to its table. The object itself is then passed as the
    // first argument, where a member function expects it.
    std::memcpy(&table, static_cast<void*>(&plugin), sizeof table);
    return table[kSlot](&plugin, mode);
}

void Host::NoticeNotification(int pluginId, const char* xml) {
    EXPECT_EQ(pluginId, kPluginId);
    {
        const std::scoped_lock lock{m_mutex};
        ++m_calls;
        m_notices.emplace_back(xml);
        m_arrived.notify_all();
    }
    if (onNotice) {
        onNotice(xml);
    }
}

void Host::StopNotification(int pluginId) {
    EXPECT_EQ(pluginId, kPluginId);
    {
        const std::scoped_lock lock{m_mutex};
        ++m_calls;
        ++m_stops;
    }
    if (onStop) {
        onStop();
    }
}

int Host::GetString(int id, char* buffer, size_t* length) {
    if (onGetString) {
        onGetString();
    }
    // The lock comes after the hook, which may therefore call setText and change the very text
    // that is looked up next.
    const std::scoped_lock lock{m_mutex};
    ++m_calls;
    // The default is added only for a number without an entry. A text from setText stays, even an
    // absent one, which is answered with -10 below.
    const std::optional<std::string>& text = m_texts.try_emplace(id, '#' + std::to_string(id)).first->second;
    if (!text) {
        return -10;
    }
    // "#409" has 4 characters, so a length of 4 is too small for the terminator and 5 is enough.
    if (!buffer || *length <= text->size()) {
        *length = text->size() + 1;
        return -3;
    }
    std::memcpy(buffer, text->c_str(), text->size() + 1);
    return 0;
}

int Host::GetStringEx(int id, char*, size_t*) {
    ADD_FAILURE() << "GetStringEx was asked for " << id;
    return -10;
}

Notices Host::take() {
    const std::scoped_lock lock{m_mutex};
    return {std::exchange(m_notices, {})};
}

Notices Host::takeThrough(std::string_view part, std::chrono::milliseconds limit) {
    std::unique_lock lock{m_mutex};
    // Kept across wake-ups, so each notice is searched once. A match in the third notice leaves 3
    // here, and those three are taken. After a timeout it has passed all notices, and all are
    // taken.
    size_t count = 0;
    const bool arrived = m_arrived.wait_for(lock, limit, [&] {
        while (count < m_notices.size()) {
            if (m_notices[count++].find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    });
    EXPECT_TRUE(arrived) << "no notice with " << part;
    const auto end = m_notices.begin() + static_cast<ptrdiff_t>(count);
    Notices taken{{m_notices.begin(), end}};
    m_notices.erase(m_notices.begin(), end);
    return taken;
}

int Host::stops() const {
    const std::scoped_lock lock{m_mutex};
    return m_stops;
}

size_t Host::calls() const {
    const std::scoped_lock lock{m_mutex};
    return m_calls;
}

void Host::setText(int id, std::optional<std::string> text) {
    const std::scoped_lock lock{m_mutex};
    m_texts[id] = std::move(text);
}

} // namespace e2e
