// Prints what a person would see of the plug-in: its tile, its window, a popup, and the buttons as a menu.
#pragma once

#include "ScreenModel.h"

class Screen {
public:
    explicit Screen(const ScreenModel& model) : m_model(model) {}

    /// Prints the parts that differ from when they were last printed.
    void printChanges();
    void printAll();
    void printStatistics() const;
    void printProducts() const;

    /// The ids of the controls in the menu as last printed; the first has the number 1.
    const std::vector<std::string>& menu() const { return m_menu; }

private:
    std::string tile() const;
    std::string remediationWindow() const;
    std::string popup() const;
    std::vector<std::string> choices() const;
    std::string menuText() const;
    /// A label's text, or nothing while it is hidden.
    std::string label(const std::string& id) const;

    const ScreenModel& m_model;
    std::vector<std::string> m_menu;
    struct Printed {
        std::string tile;
        std::string window;
        std::string menu;
    } m_printed;
};
