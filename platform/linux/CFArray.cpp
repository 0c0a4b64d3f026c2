// CoreFoundation arrays.
#include "CFObjects.h"

#include <span>

// Arrays keep their elements in `values` and settle at creation whether they hold a reference to
// each. Creation from a C array builds a mutable one and appends to it, and appending is an insert
// at the end, so the insert alone takes the references that this destructor gives back.
CFArrayObject::~CFArrayObject() {
    if (retainsValues) {
        for (const CFTypeRef value : values) {
            CFRelease(value);
        }
    }
}

CFTypeID CFArrayGetTypeID() {
    return static_cast<CFTypeID>(CFObject::Type::Array);
}

CFArrayRef CFArrayCreate(CFAllocatorRef allocator, const void** values, CFIndex count,
                         const CFArrayCallBacks* callBacks) {
    if (count < 0 || (count > 0 && !values)) {
        return nullptr;
    }
    CFRef<CFMutableArrayRef> array{CFArrayCreateMutable(allocator, count, callBacks)};
    for (const CFTypeRef value : std::span(values, static_cast<size_t>(count))) {
        CFArrayAppendValue(array.get(), value);
    }
    return array.release();
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const CFArrayCallBacks* callBacks) {
    auto array = platform::makeObject<CFArrayObject>();
    // Only the presence of the callbacks counts; their functions are not called. With null the
    // array holds bare pointers and takes no references.
    array->retainsValues = callBacks != nullptr;
    return array.release();
}

CFIndex CFArrayGetCount(CFArrayRef array) {
    return array ? std::ssize(array->values) : 0;
}

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
    return index >= 0 && index < CFArrayGetCount(array) ? array->values[static_cast<size_t>(index)] : nullptr;
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value) {
    CFArrayInsertValueAtIndex(array, CFArrayGetCount(array), value);
}

void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, const void* value) {
    // An index equal to the count appends: with 3 elements, 0 to 3 are taken and 4 is ignored.
    if (!array || index < 0 || index > CFArrayGetCount(array)) {
        return;
    }
    array->values.insert(array->values.begin() + index, value);
    if (array->retainsValues) {
        CFRetain(value);
    }
}
