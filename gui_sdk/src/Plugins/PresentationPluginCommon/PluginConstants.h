// The names and numbers that both forms of the plug-in interface share. Compiles as C and as C++.
#pragma once

/// The object interface of PresentationPlugin.h.
#define PRESENTATION_INTERFACE_NAME "com.orvent.pontivo.presentation"
/// The table of plain functions of PresentationPluginMethods.h.
#define PRESENTATION_C_INTERFACE_NAME "c_com.orvent.pontivo.presentation"
#define PRESENTATION_INTERFACE_VERSION 1

/// What the operations of the plug-in and of the host return.
enum PluginResult {
    PLUGIN_SUCCESS = 0,
    /// The length now holds the size that is needed, with the terminating zero. The buffer is untouched.
    PLUGIN_BUFFER_TOO_SMALL = -3,
    PLUGIN_MISSING_ARGUMENT = -4,
    PLUGIN_MISSING_INTERFACE = -6,
    /// The plug-in could not create the client of its agent.
    PLUGIN_CREATION_FAILED = -7,
    PLUGIN_NOT_REGISTERED = -8,
    PLUGIN_ALREADY_REGISTERED = -9,
    /// Anything else: not supported, started already, an event without action, a bad handle or argument.
    PLUGIN_FAILURE = -10,
};

/// The reasons for a stop are the numbers from 0 up to below this.
#define PLUGIN_STOP_REASON_COUNT 3
