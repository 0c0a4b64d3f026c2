// The layout of the console host. The plug-in says what the controls hold; where they stand is the host's business.
#include "Screen.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace {

using std::string;

constexpr const char* kTileButtons[] = {"detail_tile_label", "nac_try_again_btn", "simple_action_btn", "help_tile_btn"};
constexpr const char* kWindowButtons[] = {"rem_req_active_start_btn",
                                          "rem_req_active_not_launch_btn",
                                          "rem_retry_btn",
                                          "rem_req_active_skip_btn",
                                          "rem_skipall_btn",
                                          "rem_done_btn",
                                          "rem_hide_btn",
                                          "rem_cancel_btn"};
constexpr int kMeterWidth = 20;

enum Style { kPlain = 0, kBold = 1, kRed = 31, kGreen = 32, kYellow = 33, kCyan = 36 };

string styled(Style style, const string& text) {
    static const bool onTerminal = isatty(STDOUT_FILENO) != 0;
    return onTerminal ? "\033[" + std::to_string(style) + "m" + text + "\033[0m" : text;
}

Style styleOf(const string& state) {
    const std::map<string, Style> styles = {
        {"Good", kGreen}, {"Transition", kCyan}, {"Attention", kYellow}, {"NonCompliant", kRed}, {"Error", kRed}};
    return styles.contains(state) ? styles.at(state) : kPlain;
}

/// The parts that are not blank, with `separator` between them.
string join(const std::vector<string>& parts, const char* separator) {
    string text;
    for (const string& part : parts) {
        if (part.find_first_not_of(' ') != string::npos) {
            text += (text.empty() ? "" : separator) + part;
        }
    }
    return text;
}

string box(const string& title, const std::vector<string>& paragraphs) {
    string text = "  +- " + styled(kBold, title) + "\n";
    std::istringstream lines{join(paragraphs, "\n")};
    for (string line; std::getline(lines, line);) {
        text += "  |  " + line + "\n";
    }
    return text;
}

/// A row with a single cell is a heading, and has no say in the widths of the columns.
string table(const std::vector<Row>& rows) {
    std::map<size_t, size_t> widths;
    for (const Row& row : rows) {
        for (size_t column = 0; column + 1 < row.cells.size(); ++column) {
            widths[column] = std::max(widths[column], row.cells[column].size());
        }
    }
    std::vector<string> lines;
    for (const Row& row : rows) {
        string line = row.cells.size() > 1 ? "  " : "";
        for (size_t column = 0; column + 1 < row.cells.size(); ++column) {
            line += row.cells[column] + string(widths[column] - row.cells[column].size() + 2, ' ');
        }
        lines.push_back(line + row.cells.back());
    }
    return join(lines, "\n");
}

string meter(const Control& control) {
    if (control.kind.empty() || control.is("hidden")) {
        return "";
    }
    const int upper = std::max(std::atoi(control["progressupper"].c_str()), 1);
    const int filled = std::clamp(std::atoi(control["progressvalue"].c_str()), 0, upper) * kMeterWidth / upper;
    return "[" + string(filled, '#') + string(kMeterWidth - filled, '.') + "]";
}

} // namespace

void Screen::printChanges() {
    m_menu = choices();
    // A popup is modal, and covers the window.
    const Printed now{
        .tile = tile(), .window = m_model.popups().empty() ? remediationWindow() : popup(), .menu = menuText()};
    if (now.tile != m_printed.tile) {
        std::cout << now.tile;
    }
    if (now.window != m_printed.window) {
        std::cout << now.window;
    }
    if (now.window != m_printed.window || now.menu != m_printed.menu) {
        std::cout << now.menu;
    }
    std::cout.flush();
    m_printed = now;
}

void Screen::printAll() {
    m_printed = {};
    printChanges();
}

void Screen::printStatistics() const {
    std::cout << box("Statistics", {table(m_model.list("stat_outlinelistbox"))})
              << box("Results of the Check", {table(m_model.list("system_check_listbox"))});
}

void Screen::printProducts() const {
    std::cout << box("Security Software", {table(m_model.list("av_as_listbox"))});
}

string Screen::tile() const {
    const string& state = m_model.state();
    return join({styled(styleOf(state), "[" + state + "]"), label("simple_tile_label"), label("simple_status"),
                 label("simple_second_status"), meter(m_model.control("simple_progress_meter")),
                 label("simple_progress_percent")},
                " ") +
           "\n";
}

string Screen::remediationWindow() const {
    if (!m_model.remediationShown()) {
        return "";
    }
    return box(label("rem_summary_label"),
               {table(m_model.list("rem_req_list_items")), label("rem_status_text"),
                label("rem_time_remaining_warning"),
                join({label("rem_req_active_title"), label("rem_req_active_name")}, ": "),
                join({label("rem_req_active_desc_title"), label("rem_req_active_desc")}, ": ")});
}

string Screen::popup() const {
    const Popup& popup = m_model.popups().front();
    const string type = popup.window["type"];
    const string server = "Orvent Brolly cannot verify server: " + popup.window["server"];
    if (type == "certWarning") {
        return box("Security Warning: Untrusted Server Certificate!",
                   {server, popup.window["certErrors"],
                    "Connecting to this server may result in a severe security compromise!"});
    }
    if (type == "certBlocked") {
        return box("Untrusted Server Blocked!", {server});
    }
    if (type == "aup_popup_type") {
        return box("Terms of Network Use",
                   {"Read and accept the terms of use to get access to this network.", popup.text});
    }
    std::vector<string> labels;
    for (const string& id : popup.contents) {
        labels.push_back(label(id));
    }
    return box(popup.title, labels.empty() ? std::vector{popup.text} : labels);
}

std::vector<string> Screen::choices() const {
    std::vector<string> ids;
    if (!m_model.popups().empty()) {
        ids = m_model.popups().front().contents;
    } else if (m_model.remediationShown()) {
        ids.assign(std::begin(kWindowButtons), std::end(kWindowButtons));
    } else {
        ids.assign(std::begin(kTileButtons), std::end(kTileButtons));
        ids.insert(ids.end(), m_model.preferences().begin(), m_model.preferences().end());
    }
    std::erase_if(ids, [&](const string& id) {
        const Control control = m_model.control(id);
        return control["label"].empty() || control.is("hidden") || control.is("disabled");
    });
    std::stable_partition(ids.begin(), ids.end(),
                          [&](const string& id) { return m_model.control(id).kind == "button"; });
    return ids;
}

string Screen::menuText() const {
    std::vector<string> buttons;
    string checkboxes;
    for (size_t index = 0; index < m_menu.size(); ++index) {
        const Control control = m_model.control(m_menu[index]);
        const string number = styled(kBold, std::to_string(index + 1) + ") ");
        if (control.kind == "checkbox") {
            checkboxes += "  " + number + (control.is("checked") ? "[x] " : "[ ] ") + control["label"] + "\n";
        } else {
            buttons.push_back(number + control["label"]);
        }
    }
    return (buttons.empty() ? "" : "  " + join(buttons, "   ") + "\n") + checkboxes;
}

string Screen::label(const string& id) const {
    const Control control = m_model.control(id);
    return control.is("hidden") ? "" : control["value"];
}
