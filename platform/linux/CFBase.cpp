// Reference counting of CoreFoundation objects.
#include <CoreFoundation/CFBase.h>

// Retain and release count references only on objects that have a `destroy` function; null and
// objects without one pass through both unchanged.
struct CFAllocatorObject {};

namespace {

constexpr CFAllocatorObject kNullAllocator;

} // namespace

const CFAllocatorRef kCFAllocatorNull = &kNullAllocator;

CFTypeRef CFRetain(CFTypeRef object) {
    const auto* self = static_cast<const CFObject*>(object);
    if (self && self->destroy) {
        self->references.fetch_add(1, std::memory_order_relaxed);
    }
    return object;
}

void CFRelease(CFTypeRef object) {
    const auto* self = static_cast<const CFObject*>(object);
    // `fetch_sub` gives the count before the decrement, so 1 marks the last reference.
    if (self && self->destroy && self->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        self->destroy(self);
    }
}

CFTypeID CFGetTypeID(CFTypeRef object) {
    return object ? static_cast<CFTypeID>(static_cast<const CFObject*>(object)->type) : 0;
}
