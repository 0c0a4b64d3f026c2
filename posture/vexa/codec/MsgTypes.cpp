// The names and the fields of message ids.
#include "MsgTypes.h"

namespace {

constexpr uint32_t kReceiverMask = 0x0F000000;
constexpr uint32_t kSenderMask = 0x000F0000;
constexpr int32_t kNoModule = -1;

int32_t moduleField(uint32_t id, uint32_t mask) {
    const uint32_t field = id & mask;
    return field == 0 || field == mask ? kNoModule : static_cast<int32_t>(field);
}

} // namespace

const char* MsgTypeName(uint32_t id) {
#define MSG_NAME(name, value) \
    case name:                \
        return #name;

    switch (id) {
        MSG_TYPES(MSG_NAME)
    default:
        return "Undefined message type";
    }
}

int32_t msgIdField24(uint32_t id) {
    return moduleField(id, kReceiverMask);
}

int32_t msgIdField16(uint32_t id) {
    return moduleField(id, kSenderMask);
}
