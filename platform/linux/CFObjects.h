// The insides of the CoreFoundation objects, for the platform layer's own sources.
#pragma once

#include "CFRef.h"

#include <ctime>
#include <map>
#include <string>
#include <variant>
#include <vector>

struct CFArrayObject : CFObject {
    CFArrayObject() : CFObject(Type::Array) {}
    ~CFArrayObject();

    std::vector<CFTypeRef> values;
    bool retainsValues = true;
};

struct CFDataObject : CFObject {
    explicit CFDataObject(std::string_view content) : CFObject(Type::Data), bytes(content) {}

    std::string_view bytes;
};

struct CFDateObject : CFObject {
    explicit CFDateObject(CFAbsoluteTime when) : CFObject(Type::Date), time(when) {}

    CFAbsoluteTime time;
};

struct CFNumberObject : CFObject {
    /// The unsigned form is for the integers of property lists that are too large for the signed one.
    using Value = std::variant<std::int64_t, std::uint64_t, double>;

    explicit CFNumberObject(Value number) : CFObject(Type::Number), value(number) {}

    Value value;
};

struct CFDictionaryObject : CFObject {
    struct Entry {
        CFRef<CFStringRef> key;
        CFRef<CFTypeRef> value;
    };

    CFDictionaryObject() : CFObject(Type::Dictionary) {}

    /// Adds or replaces an entry. Nothing happens when either half is missing.
    void set(CFRef<CFStringRef> key, CFRef<CFTypeRef> value);

    /// By the text of their keys.
    std::map<std::string_view, Entry> entries;
};

namespace platform {

/// A new object with one reference.
template <typename Object, typename... Arguments>
CFRef<Object*> makeObject(Arguments&&... arguments) {
    CFRef<Object*> object{new Object(std::forward<Arguments>(arguments)...)};
    object->destroy = [](const CFObject* self) { delete static_cast<const Object*>(self); };
    return object;
}

/// One more reference to `object`, which may be null.
template <typename Object>
CFRef<Object*> retained(Object* object) {
    CFRetain(object);
    return CFRef<Object*>{object};
}

/// Null when `utf8` is not valid UTF-8.
CFRef<CFStringRef> makeString(std::string utf8);

/// Null when `object` is null or no string.
CFStringRef asString(CFTypeRef object);

CFRef<CFDataRef> makeData(std::string bytes);

/// What `tm_year` counts from.
constexpr int kTmYearBase = 1900;

/// Whether the fields name a day of the calendar and a time of that day, without carrying over.
bool isRealTime(const tm& fields);

/// Whether `time` lies in the years 1 to 9999.
bool hasFourDigitYear(CFAbsoluteTime time);

/// Null when `url` is null or no file URL.
const char* filePath(CFURLRef url);

} // namespace platform
