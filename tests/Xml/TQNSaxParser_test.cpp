// The driver below the parser's front end, which refuses to run without a manager.
#include "TQNSaxParser.h"

#include "AppLogCapture.h"

namespace {

using testing::Each;
using testing::ElementsAre;
using testing::StartsWith;

TEST(Driver, WithoutAManagerEachCallbackLogsAtItsOwnLine) {
    test::AppLogCapture log;
    TQNSaxParser driver{nullptr, true};
    EXPECT_EQ(driver.startParser(SecureString<std::string>("<a>t</a>"), XmlParserInputType::Memory), 0);
    EXPECT_EQ(driver.startParser(SecureString<std::string>("<"), XmlParserInputType::Memory), 0xFE000009);
    const std::string missing = ": No XML Manager provided.";
    EXPECT_THAT(log.records(), ElementsAre("error startElementCB" + missing, "error charactersCB" + missing,
                                           "error endElementCB" + missing, "error errorCB" + missing,
                                           StartsWith("error startParser: xmlParseDocument gave ")));
    EXPECT_THAT(log.places(), Each(test::LiesInItsFunction()));
}

} // namespace
