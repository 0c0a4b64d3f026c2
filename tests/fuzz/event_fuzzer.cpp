// The text of an event from the host. What the plug-in then does with events is part of session_fuzzer.cpp.
#include "Fuzzing.h"

#include "UIWords.h"
#include "XmlNesting.h"
#include "XmlUIEvent.h"
#include "XmlUINotice.h"

#include <algorithm>

namespace {

/// Of `first` and the nodes after it. A declaration has no name and does not count.
size_t depthOf(const XmlNode& first) {
    size_t depth = 0;
    for (XmlNode node = first; !node.IsNull(); node = node.NextSibling()) {
        depth = std::max(depth, node.GetName().empty() ? 0 : 1 + depthOf(node.FirstChild()));
    }
    return depth;
}

} // namespace

void fuzz::run(std::string_view input) {
    const std::string text{input};
    XmlUIEvent event{text.c_str()};
    // The plug-in's log notices repeat the ids and values of an event.
    XmlUINotice echo{NoticeType::ApiLog, "eventlog", "fuzzer"};
    event.FindRootElement(root_name::Event).ForEachInSubtree([&](const XmlNode& node) {
        const std::string id = node.GetAttribute(attr::Id);
        const XmlUICtrl control = event.GetCtrl(id);
        echo.AddElement("control")
            .SetAttribute(attr::Id, id)
            .SetAttribute(attr::Value, XmlUIEvent::GetCtrlValue(control))
            .SetAttribute(attr::Selected, XmlUIEvent::GetSelectedRow(control));
    });
    requireWellFormed(echo.ToString());
    event.ToString();

    const size_t depth = depthOf(event.FindRootElement(nullptr));
    require(depth == 0 || nestsDeeperThan(text.c_str(), depth - 1), "no nesting hides from the check of the depth");
}
