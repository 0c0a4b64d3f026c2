// CoreFoundation dictionaries.
#include "CFObjects.h"

void CFDictionaryObject::set(CFRef<CFStringRef> key, CFRef<CFTypeRef> value) {
    if (key && value) {
        // The map's key points into the entry's, so the two are replaced together.
        const std::string_view text = key->text;
        entries.erase(text);
        entries.emplace(text, Entry{std::move(key), std::move(value)});
    }
}

CFTypeID CFDictionaryGetTypeID() {
    return static_cast<CFTypeID>(CFObject::Type::Dictionary);
}

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks*, const CFDictionaryValueCallBacks*) {
    auto dictionary = platform::makeObject<CFDictionaryObject>();
    for (CFIndex i = 0; i < count; ++i) {
        const CFStringRef key = keys ? platform::asString(keys[i]) : nullptr;
        if (!key || !values || !values[i]) {
            return nullptr;
        }
        dictionary->set(platform::retained(key), platform::retained(values[i]));
    }
    return dictionary.release();
}

const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key) {
    const CFStringRef name = platform::asString(key);
    if (!dictionary || !name) {
        return nullptr;
    }
    const auto found = dictionary->entries.find(name->text);
    return found == dictionary->entries.end() ? nullptr : found->second.value.get();
}
