// Notices as a host receives them, read back with another XML parser than the library's and reduced to an outline:
//
//     pvguiNotice module type=update timestamp state=Good
//       label id=simple_status value='All is well' hidden=false
//
// Every element and attribute appears, in order. A value that is empty or holds a blank is quoted. The time stamp,
// the plug-in's own module id and a handler id of the usual form ("<id>_OnPress") go without their values.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

struct Notices {
    /// The texts as they were delivered.
    std::vector<std::string> xml;

    /// The outlines of all, one after the other. The test fails if one is not well-formed.
    std::string outline() const;

    /// Only the notices whose text holds `part`.
    Notices with(std::string_view part) const;
    Notices first() const;
    Notices last() const;

    /// The outline's last line with that id, without its indentation; empty when there is none.
    std::string control(std::string_view id) const;
    /// The same with all that is nested in it.
    std::string subtree(std::string_view id) const;
    /// One value of that line; "(none)" when there is none.
    std::string attribute(std::string_view id, std::string_view name) const;

    /// For each notice its type and the id, or else the name, of its first element: "popup custom_popup".
    std::vector<std::string> kinds() const;
};

/// Outlines written as indented raw strings, in the form that `Notices::outline` gives.
std::string outlineOf(std::initializer_list<std::string_view> blocks);

} // namespace e2e

/// Expects exactly these notices; each further argument is the outline of one or more.
#define EXPECT_NOTICES(notices, ...) EXPECT_EQ((notices).outline(), e2e::outlineOf({__VA_ARGS__}))
