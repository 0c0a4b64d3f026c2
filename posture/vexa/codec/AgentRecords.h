// The records that the plug-in and the agent exchange.
#pragma once

#include "CodecFieldList.h"

#include <cstdint>
#include <string>
#include <vector>

/// Where the posture check stands.
struct StepStatusMsg {
    int32_t Status{};
    int32_t Compliant{};
    int32_t RemStatus{};
    int32_t Phase{};
    int32_t StepNumber{}; ///< The `id` of the active `PostureItem`.
    int32_t Progress{};   ///< In percent.
    int32_t Attention{};
    int32_t Cancellable{};
    int32_t Restartable{};
    int32_t ErrorMessage{}; ///< An indication, not a text.
    std::string Description1{};
    std::string Description2{};

    CODEC_RECORD(0x48, Status, Compliant, RemStatus, Phase, StepNumber, Progress, Attention, Cancellable, Restartable,
                 ErrorMessage, Description1, Description2)
};

/// A popup to show. The two vectors run in parallel, but nothing ties their lengths to each other or to `ButtonCount`.
struct PopupMsg {
    int32_t Style{};
    int32_t StepNumber{};
    uint32_t DefaultButton{};
    uint32_t ButtonCount{};
    std::string Text{};
    std::vector<int32_t> ButtonValues{}; ///< What `PopupReplyMsg` returns for each button.
    std::vector<std::string> ButtonLabels{};

    CODEC_RECORD(0x49, Style, StepNumber, DefaultButton, ButtonCount, Text, ButtonValues, ButtonLabels)
};

/// A server certificate on which the user must decide.
struct CertRequestMsg {
    int32_t Style{}; ///< A `NACCERTDLGTYPE`.
    int32_t AllowCertImport{};
    std::string ServerName{};
    std::string Destination{};
    std::vector<std::string> CertProblems{};

    CODEC_RECORD(0x4A, Style, AllowCertImport, ServerName, Destination, CertProblems)
};

/// One requirement.
struct PostureItem {
    int32_t id{};
    int32_t enforce{}; ///< 0 is required, anything else optional.
    int32_t manual{};  ///< 0 is remediated automatically.
    int32_t status{};  ///< 0 is satisfied.
    int32_t isUSB{};
    std::string name{};
    std::string description{};
    std::string m_strPreRemMsg{}; ///< Shown before remediation.
    int32_t isRemdReq{};

    CODEC_RECORD(0x4B, id, enforce, manual, status, isUSB, name, description, m_strPreRemMsg, isRemdReq)
};

/// One security product found on the endpoint.
struct AvAsProduct {
    std::string id{};
    std::string name{};
    std::string version{};
    std::string m_strVendorName{};
    std::string m_strVendorId{};
    std::string feature{}; ///< The kind of product.
    std::string def_version{};
    std::string def_date{};

    CODEC_RECORD(0x4D, id, name, version, m_strVendorName, m_strVendorId, feature, def_version, def_date)
};

/// The security products.
struct AvAsListMsg {
    std::string opswat_sdk_version{};
    std::vector<AvAsProduct> products{};

    CODEC_RECORD(0x4F, opswat_sdk_version, products)
};

/// One setting that the user may change.
struct PreferenceItem {
    int32_t Type{}; ///< The kind of control that shows it.
    std::string ID{};
    std::string Text{};
    int32_t Checked{};
    int32_t Disabled{};

    CODEC_RECORD(0x50, Type, ID, Text, Checked, Disabled)
};

/// The preferences.
struct PreferenceListMsg {
    std::vector<PreferenceItem> PreferenceVector{};

    CODEC_RECORD(0x51, PreferenceVector)
};

/// The requirements to remediate, or the full report.
struct PostureListMsg {
    int32_t TimeLimit{};
    int32_t NagOption{};
    std::string DomainTag{};
    std::vector<PostureItem> Items{};

    CODEC_RECORD(0x53, TimeLimit, NagOption, DomainTag, Items)
};

/// What the user wants the check to do.
struct ActionMsg {
    int32_t Action{}; ///< A `NACACTION`.
    int32_t StepNumber{};

    CODEC_RECORD(0x54, Action, StepNumber)
};

/// The answer to a `PopupMsg`.
struct PopupReplyMsg {
    int32_t ButtonValue{};
    int32_t StepNumber{};
    std::string String{}; ///< What the user entered, if anything.

    CODEC_RECORD(0x55, ButtonValue, StepNumber, String)
};

/// The answer to a `CertRequestMsg`. The flags are 1 or 0.
struct CertReplyMsg {
    int32_t type{}; ///< A `NACCERTDLGTYPE`.
    int32_t bConnect{};
    int32_t bImportCert{};
    int32_t bUnblock{};

    CODEC_RECORD(0x56, type, bConnect, bImportCert, bUnblock)
};

/// The user changed a preference.
struct PreferenceActionMsg {
    std::string ID{};
    int32_t Checked{};

    CODEC_RECORD(0x57, ID, Checked)
};

/// The agent's profile changed.
struct ProfileChangedMsg {
    std::vector<int32_t> profileStatus{}; ///< Status codes, to be acted on in turn.

    CODEC_RECORD(0x5B, profileStatus)
};

/// The first message of every connection.
struct NewConnectionMsg {
    std::string m_strLocale{};

    CODEC_RECORD(0x5C, m_strLocale)
};

/// The content of the notification window.
struct NotificationDataMsg {
    std::string m_strTitle{};
    std::string m_strDescription{};
    std::string m_strDescriptionDetails{};
    std::string m_strButtonText{};
    std::string m_strButtonLink{};
    bool m_bServertrusted{}; ///< Only then may the link be opened.

    CODEC_RECORD(0x5E, m_strTitle, m_strDescription, m_strDescriptionDetails, m_strButtonText, m_strButtonLink,
                 m_bServertrusted)
};
