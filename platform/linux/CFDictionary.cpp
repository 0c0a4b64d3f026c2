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

const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key) {
    const CFStringRef name = platform::asString(key);
    if (!dictionary || !name) {
        return nullptr;
    }
    const auto found = dictionary->entries.find(name->text);
    return found == dictionary->entries.end() ? nullptr : found->second.value.get();
}
