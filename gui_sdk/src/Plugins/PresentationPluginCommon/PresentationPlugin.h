// The object interface between the host and a presentation plug-in. The order of the virtual operations is binary
// interface.
//
// The host calls: CreatePlugin, Register, Start, EventNotification any number of times, Stop, Unregister,
// DisposePlugin. A result is 0 or negative, as a rule a PluginResult, and no exception reaches the host.
//
// Texts travel in the caller's buffer, whose size `length` points to. When the text and its terminating zero fit, they
// are copied. Otherwise, and for a null buffer, `*length` becomes the size needed and the result is
// PLUGIN_BUFFER_TOO_SMALL.
#pragma once

#include "PluginConstants.h"

#include <cstddef>

/// Implemented and owned by the host, which keeps it alive from `Register` until `Unregister` or disposal.
class IPresentationCB {
public:
    /// Delivers one notice. `xml` is valid only during the call.
    /// [any thread, plug-in lock held]
    virtual void NoticeNotification(int pluginId, const char* xml) = 0;

    /// The plug-in has stopped.
    /// [the thread that stops it, plug-in lock held]
    virtual void StopNotification(int pluginId) = 0;

protected:
    ~IPresentationCB() = default;
};

/// The host's texts, by number. Implemented, owned and kept alive like IPresentationCB.
class ITranslator {
public:
    /// Is asked first for the size, with a null buffer, and then for the text.
    /// [any thread]
    virtual int GetString(int id, char* buffer, size_t* length) = 0;

    /// This plug-in does not call it.
    virtual int GetStringEx(int id, char* buffer, size_t* length) = 0;

protected:
    ~ITranslator() = default;
};

/// What `CreatePlugin` returns and `DisposePlugin` takes back.
class Plugin {
public:
    /// Whether the object implements exactly that interface in that version.
    virtual bool SupportsInterface(const char* name, int version) = 0;

    virtual ~Plugin() = default;
};

/// [any thread]
class IPresentationPlugin : public Plugin {
public:
    /// Hands over the host's interfaces. `pluginId` comes back with every notice.
    virtual int Register(const char* name, int pluginId, IPresentationCB* callbacks, ITranslator* translator) = 0;

    /// Lays out the user interface and starts the plug-in's work.
    virtual int Start() = 0;

    /// Ends that work, then calls `StopNotification`.
    virtual int Stop(int reason) = 0;

    /// Forgets the host's interfaces; stops first if need be.
    virtual int Unregister() = 0;

    /// Whether the plug-in shows a user interface at all.
    virtual bool IsUIEnabled() = 0;

    /// The module id, which every notice carries.
    virtual int GetIdentity(char* buffer, size_t* length) = 0;
    virtual int GetLabel(char* buffer, size_t* length) = 0;
    virtual int GetDisplayVersion(char* buffer, size_t* length) = 0;

    /// This plug-in supports neither; its `Decrypt` gives an empty output.
    virtual int Encrypt(const char* input, size_t inputLength, char* output, size_t* outputLength) = 0;
    virtual int Decrypt(const char* input, size_t inputLength, char* output, size_t* outputLength) = 0;

    /// Delivers an event document, such as `<pvguiEvent id="rem_done_btn_OnPress"/>`, for the plug-in to act on.
    virtual int EventNotification(const char* xml) = 0;
};
