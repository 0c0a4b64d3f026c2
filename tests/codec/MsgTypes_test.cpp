#include "MsgTypes.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(MsgTypes, OnlyDefinedIdsHaveNames) {
    EXPECT_STREQ(MsgTypeName(0), "MSG_INVALID_TYPE");
    EXPECT_STREQ(MsgTypeName(0x09240065), "MSG_US_ACTION");
    EXPECT_STREQ(MsgTypeName(0x0e070002), "MSG_PC_STOP_POSTURE_ELEVATED");
    for (const uint32_t id : {0x04092068U, 0x0409206eU, 0xffffffffU}) {
        EXPECT_STREQ(MsgTypeName(id), "Undefined message type") << id;
    }
}

TEST(MsgTypes, AnIdHoldsTheModulesOfItsName) {
    const std::map<char, int> modules = {{'U', 4},  {'M', 5},  {'P', 7},  {'E', 7}, {'S', 9},
                                         {'N', 10}, {'A', 11}, {'H', 12}, {'C', 14}};
#define ID(name, id) id,
    const uint32_t ids[] = {MSG_TYPES(ID)};
    EXPECT_EQ(std::size(ids), 107U);

    std::vector<std::string> odd;
    for (const uint32_t id : ids) {
        const std::string name = MsgTypeName(id);
        if (id != 0 &&
            (msgIdField16(id) != modules.at(name[4]) << 16 || msgIdField24(id) != modules.at(name[5]) << 24)) {
            odd.push_back(name);
        }
    }
    EXPECT_EQ(odd, (std::vector<std::string>{"MSG_PP_IPC_DISCONNECTED", "MSG_PP_IPC_CONNECTED",
                                             "MSG_NS_TORUS_RESTART_SEARCH"}));

    for (const uint32_t id : {0xf0f0ffffU, 0x0f0f0000U}) {
        EXPECT_EQ(msgIdField24(id), -1);
        EXPECT_EQ(msgIdField16(id), -1);
    }
}

} // namespace
