#include "LoggingMessages.h"

#include <gmock/gmock.h>
#include <map>
#include <span>

namespace {

using Messages = CLoggingMessages;

TEST(LoggingMessages, EachSetHasItsIdsAndSeverities) {
    const struct {
        Logging::MessageID firstId;
        const LogMessageEntry* (*get)(unsigned long&);
        std::map<uint32_t, int> severities;
    } expected[] = {
        {0, Messages::get_message_set_0, {{5, 1}, {7, 3}}},
        {101, Messages::get_message_set_101, {{7, 3}}},
        {201, Messages::get_message_set_201, {{7, 3}}},
        {301, Messages::get_message_set_301, {{7, 3}}},
        {400, Messages::get_message_set_400, {{5, 5}, {7, 1}}},
        {2000, Messages::get_message_set_2000, {{3, 28}, {4, 40}, {5, 94}}},
        {3000, Messages::get_message_set_3000, {{3, 8}, {4, 8}, {5, 22}}},
        {4000, Messages::get_message_set_4000, {{5, 2}}},
        {5000, Messages::get_message_set_5000, {{3, 7}, {4, 3}, {5, 13}}},
        {5900, Messages::get_message_set_5900, {{3, 4}, {4, 1}, {5, 18}}},
        {6100, Messages::get_message_set_6100, {{3, 2}, {4, 3}, {5, 13}}},
        {6200, Messages::get_message_set_6200, {{3, 3}, {5, 4}}},
        {6300, Messages::get_message_set_6300, {{5, 1}}},
        {7000, Messages::get_message_set_7000, {{3, 4}, {4, 1}, {5, 3}}},
    };
    unsigned long count = 0;
    const LogMessageSet* set = Messages::getTables(count);
    ASSERT_EQ(count, std::size(expected));
    for (const auto& [firstId, get, severities] : expected) {
        SCOPED_TRACE(firstId);
        EXPECT_EQ(set->firstId, firstId);
        EXPECT_EQ(get(count), set->entries);
        EXPECT_EQ(count, set->count);

        std::map<uint32_t, int> counted;
        Logging::MessageID id = firstId;
        for (const LogMessageEntry& entry : std::span(set->entries, count)) {
            EXPECT_EQ(Messages::GetLogMessage(id++), &entry);
            ++counted[static_cast<uint32_t>(entry.severity)];
        }
        EXPECT_EQ(counted, severities);
        EXPECT_STREQ(Messages::GetLogMessage(id)->name, "UNKNOWN");
        EXPECT_STREQ(Messages::GetLogMessage(firstId - 1)->name, "UNKNOWN");
        ++set;
    }
}

TEST(LoggingMessages, TheMessagesAboutKeysTakeNoText) {
    for (Logging::MessageID id = 401; id <= 404; ++id) {
        EXPECT_THAT(Messages::GetLogMessage(id)->name, testing::EndsWith("_KEYS"));
        EXPECT_THAT(Messages::GetLogMessage(id)->format, testing::Not(testing::ContainsRegex("%[-.*0-9]*s")));
    }
}

} // namespace
