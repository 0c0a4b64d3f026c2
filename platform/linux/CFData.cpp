// CoreFoundation data blocks.
#include "CFObjects.h"

namespace {

// Data blocks expose a view, `bytes`, either of a string that the object owns or of the caller's
// memory. Length and pointer are read from that view, so both kinds share the same accessors.
struct OwnedData : CFDataObject {
    // The view is taken from the member after the move, because a short string's characters lie
    // inside the string object itself.
    explicit OwnedData(std::string content) : CFDataObject({}), storage(std::move(content)) { bytes = storage; }

    std::string storage;
};

bool isBlock(const UInt8* bytes, CFIndex length) {
    return length == 0 || (length > 0 && bytes);
}

std::string_view viewOf(const UInt8* bytes, CFIndex length) {
    return {reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)};
}

} // namespace

CFRef<CFDataRef> platform::makeData(std::string bytes) {
    return makeObject<OwnedData>(std::move(bytes));
}

CFTypeID CFDataGetTypeID() {
    return static_cast<CFTypeID>(CFObject::Type::Data);
}

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length) {
    return isBlock(bytes, length) ? platform::makeData(std::string(viewOf(bytes, length))).release() : nullptr;
}

CFDataRef CFDataCreateWithBytesNoCopy(CFAllocatorRef, const UInt8* bytes, CFIndex length, CFAllocatorRef deallocator) {
    // A borrowed block never frees its bytes, so no other deallocator is accepted; the caller must
    // keep them alive as long as the block.
    if (!isBlock(bytes, length) || deallocator != kCFAllocatorNull) {
        return nullptr;
    }
    return platform::makeObject<CFDataObject>(viewOf(bytes, length)).release();
}

CFIndex CFDataGetLength(CFDataRef data) {
    return data ? std::ssize(data->bytes) : 0;
}

const UInt8* CFDataGetBytePtr(CFDataRef data) {
    return data ? reinterpret_cast<const UInt8*>(data->bytes.data()) : nullptr;
}
