// Has the suite's diagnostic tool write a bundle into the user's log folder, and keeps the number of bundles bounded.
#pragma once

#include "Export.h"

#include <list>
#include <string>

/// A command whose output is saved beside the bundles.
struct Addon {
    enum Type : int { ShellCommand = 0, ApiCall = 1 };

    std::string command;
    /// A Type. Any other value is ignored.
    int type = ShellCommand;
};

/// Made for one collection. It works on the caller's thread, never waits for the tool, and leaves no child process.
/// Results are WK_SUCCESS, WK_ERROR_GENERAL or kDisabled.
class VEXA_API CAutomatedTRAWLCollector {
public:
    static constexpr int kDisabled = -11;

    /// Values of `fromService`. A service puts the bundle into the console user's folder.
    static constexpr bool kFromUser = false;
    static constexpr bool kFromService = true;

    /// `componentId` is the caller's ModuleType (StoragePath.h), by which the tool is found. Reads the profile.
    CAutomatedTRAWLCollector(int componentId, bool fromService);

    /// Whether the profile's TrawlCount allows a bundle, and the storage location is not the resources folder.
    bool IsEnabled() const;

    /// Removes the oldest bundles until one more fits, then starts the tool, provided that our team signed it.
    int Generate() const;
    /// If enabled, `executeAddon` for each whatever their results, then `Generate`.
    int RunAddonsThenGenerate(const std::list<Addon>& addons) const;
    /// `Generate` for a program of the suite.
    static void GenerateNow();

    /// Waits for a shell command, and saves it with its output. An API call is not supported, and fails.
    static int executeAddon(const Addon& addon);

private:
    int generateTRAWL() const;

    bool m_bFromService;
    int m_iMaxBundles = 0;
    int m_iComponentId;
};
