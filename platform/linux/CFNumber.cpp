// CoreFoundation numbers and truth values.
#include "CFObjects.h"

#include <cmath>
#include <cstring>
#include <limits>

struct CFBooleanObject : CFObject {
    constexpr CFBooleanObject() : CFObject(Type::TruthValue) {}
};

namespace {

constinit CFBooleanObject g_true;
constinit CFBooleanObject g_false;

template <typename Native, typename Held>
CFNumberRef createFrom(const void* value) {
    Native native;
    std::memcpy(&native, value, sizeof native);
    return platform::makeObject<CFNumberObject>(Held{native}).release();
}

template <typename Native>
bool storeExactly(CFNumberRef number, void* out) {
    // On both of our architectures a long double holds every 64-bit integer and every double.
    const auto exact = std::visit([](auto held) { return static_cast<long double>(held); }, number->value);
    using Limits = std::numeric_limits<Native>;
    if (Limits::is_integer && !(exact >= Limits::lowest() && exact <= Limits::max())) {
        return false;
    }
    const auto native = static_cast<Native>(exact);
    if (native != exact && !std::isnan(exact)) {
        return false;
    }
    std::memcpy(out, &native, sizeof native);
    return true;
}

} // namespace

const CFBooleanRef kCFBooleanTrue = &g_true;
const CFBooleanRef kCFBooleanFalse = &g_false;

CFTypeID CFBooleanGetTypeID() {
    return static_cast<CFTypeID>(CFObject::Type::TruthValue);
}

CFTypeID CFNumberGetTypeID() {
    return static_cast<CFTypeID>(CFObject::Type::Number);
}

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value) {
    if (!value) {
        return nullptr;
    }
    switch (type) {
    case kCFNumberIntType:
        return createFrom<int, std::int64_t>(value);
    case kCFNumberLongType:
        return createFrom<long, std::int64_t>(value);
    case kCFNumberDoubleType:
        return createFrom<double, double>(value);
    }
    return nullptr;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value) {
    if (CFGetTypeID(number) != CFNumberGetTypeID() || !value) {
        return false;
    }
    switch (type) {
    case kCFNumberIntType:
        return storeExactly<int>(number, value);
    case kCFNumberLongType:
        return storeExactly<long>(number, value);
    case kCFNumberDoubleType:
        return storeExactly<double>(number, value);
    }
    return false;
}
