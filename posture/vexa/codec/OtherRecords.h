// The records of the agent's other modules, which the plug-in neither sends nor receives.
#pragma once

#include "AgentRecords.h"

/// The endpoint's operating system and the versions of the tools that examine it.
struct OsInfoMsg {
    std::string os_type{};
    std::string os_version{};
    std::string os_build{};
    std::string os_arch{};
    uint32_t is_64bit{};
    std::string osquery_version{};
    std::string opswat_version{};
    std::string opswat_status{};

    CODEC_RECORD(0x41, os_type, os_version, os_build, os_arch, is_64bit, osquery_version, opswat_version, opswat_status)
};

/// An event of a state machine.
struct StateEventMsg {
    int32_t sm{};
    int32_t return_code{};
    std::string ev_str{};
    uint32_t interval{};

    CODEC_RECORD(0x42, sm, return_code, ev_str, interval)
};

/// The data of a posture session.
struct SessionInfoMsg {
    uint32_t login_mode{};
    std::string sso_user{};
    std::string cas_name{};
    std::string posture_port{};
    std::string posture_path{};
    std::string backup_servers{};
    std::string local_addr{};
    std::string dyn_url{};
    std::string session_id{};
    std::string posture_domain{};
    std::string posture_status{};
    std::string strPublicKey{};
    int32_t pra_enabled{};
    int32_t cra_enabled{};

    CODEC_RECORD(0x43, login_mode, sso_user, cas_name, posture_port, posture_path, backup_servers, local_addr, dyn_url,
                 session_id, posture_domain, posture_status, strPublicKey, pra_enabled, cra_enabled)
};

/// The policy server.
struct ServerInfoMsg {
    std::string vexa_fqdn{};
    std::string posture_port{};
    std::string posture_path{};
    std::string posture_domain{};
    std::string posture_status{};
    std::string session_id{};
    std::string config_uri{};
    std::string pvpack_uri{};
    std::string pvpack_port{};
    std::string pvpack_ver{};
    int32_t pra_enabled{};
    int32_t cra_enabled{};

    CODEC_RECORD(0x44, vexa_fqdn, posture_port, posture_path, posture_domain, posture_status, session_id, config_uri,
                 pvpack_uri, pvpack_port, pvpack_ver, pra_enabled, cra_enabled)
};

/// A user's session.
struct UserSessionMsg {
    int32_t pra_enabled{};
    int32_t cra_enabled{};
    int32_t logoff_exit{};
    std::string cas_name{};
    std::string dyn_url{};
    std::string user_key{};
    std::string mac_addr{};
    std::string user_name{};

    CODEC_RECORD(0x45, pra_enabled, cra_enabled, logoff_exit, cas_name, dyn_url, user_key, mac_addr, user_name)
};

/// The status of a session.
struct SessionStatusMsg {
    std::string status{};
    uint32_t duration{};
    std::string user_name{};
    std::string client_mac{};
    std::string user_info{};
    int32_t logoff_exit{};
    int32_t pra_enabled{};
    int32_t cra_enabled{};

    CODEC_RECORD(0x46, status, duration, user_name, client_mac, user_info, logoff_exit, pra_enabled, cra_enabled)
};

/// A release or renewal of the address.
struct IpConfigMsg {
    int32_t release_delay{};
    int32_t renew_delay{};
    std::string op{};
    std::string mac{};

    CODEC_RECORD(0x47, release_delay, renew_delay, op, mac)
};

/// A request to remediate.
struct RemediationRequestMsg {
    int32_t item{};
    std::string str{};
    int32_t isElevationAllowed{};
    int32_t nRemediationTimeLeft{};
    bool isCRAInProg{};
    int32_t nTask{};
    std::vector<PostureItem> m_vecPostureItems{};

    CODEC_RECORD(0x4C, item, str, isElevationAllowed, nRemediationTimeLeft, isCRAInProg, nTask, m_vecPostureItems)
};

/// The progress of a check.
struct CheckProgressMsg {
    int32_t id{};
    int32_t status{};
    int32_t index{};
    int32_t count{};
    int32_t nTask{};
    bool isMonitorReq{};
    std::string report{};
    std::string diffReport{};
    std::vector<PostureItem> items{};
    std::vector<AvAsProduct> products{};

    CODEC_RECORD(0x4E, id, status, index, count, nTask, isMonitorReq, report, diffReport, items, products)
};

/// A report.
struct ReportMsg {
    int32_t id{};
    int32_t status{};
    std::string url{};
    std::string report{};
    std::string diffReport{};

    CODEC_RECORD(0x52, id, status, url, report, diffReport)
};

/// An HTTP request.
struct HttpRequestMsg {
    std::string url{};
    std::string method{};
    std::string pkt{};
    std::string path{};
    int32_t type{};

    CODEC_RECORD(0x58, url, method, pkt, path, type)
};

/// The answer to an `HttpRequestMsg`.
struct HttpResponseMsg {
    int32_t success{};
    std::string pkt{};
    int32_t type{};

    CODEC_RECORD(0x59, success, pkt, type)
};

/// The status of a download.
struct DownloaderStatusMsg {
    std::string name{};
    std::string remote_url{};
    std::string local_path{};
    std::string reason{};
    std::string status_message{};
    int32_t result{};
    int32_t percent{};

    CODEC_RECORD(0x5A, name, remote_url, local_path, reason, status_message, result, percent)
};

/// A file.
struct FileDataMsg {
    std::string strFilename{};
    std::string strData{};

    CODEC_RECORD(0x5D, strFilename, strData)
};

/// An id with a text and a number.
struct IdValueMsg {
    int32_t m_id{};
    std::string m_strVal{};
    uint64_t m_nValue{};

    CODEC_RECORD(0x5F, m_id, m_strVal, m_nValue)
};

/// A command to the periodic probe.
struct ProbeControlMsg {
    int32_t manualRescan{};
    int32_t stopPeriodicProbe{};

    CODEC_RECORD(0x60, manualRescan, stopPeriodicProbe)
};

/// What synchronising with a head-end needs.
struct HeadEndSyncMsg {
    std::string m_strCurrHeadEnd{};
    std::string m_strSyncUrl{};
    std::string m_strSyncPort{};
    std::string m_strSyncProbeList{};
    std::string m_strClientMAC{};
    std::string m_strSessionId{};

    CODEC_RECORD(0x61, m_strCurrHeadEnd, m_strSyncUrl, m_strSyncPort, m_strSyncProbeList, m_strClientMAC,
                 m_strSessionId)
};

/// One check of a requirement.
struct CheckItemMsg {
    int32_t m_iCategory{};
    int32_t m_iCheckType{};
    int32_t m_iOpType{};
    int32_t m_iValueType{};
    int32_t m_iParamType{};
    std::string m_strParam{};
    std::string m_strValue{};
    std::string m_strCheckId{};
    std::string m_strRqmtId{};

    CODEC_RECORD(0x62, m_iCategory, m_iCheckType, m_iOpType, m_iValueType, m_iParamType, m_strParam, m_strValue,
                 m_strCheckId, m_strRqmtId)
};

/// A stage of the posture process.
struct PostureStageMsg {
    std::vector<PostureItem> m_vecPostureItems{};
    std::vector<int32_t> m_vecRemediationAttemptedItems{};
    int32_t m_iPostureStage{};

    CODEC_RECORD(0x63, m_vecPostureItems, m_vecRemediationAttemptedItems, m_iPostureStage)
};

/// Whether a reassessment is in progress.
struct CraStatusMsg {
    std::string m_strMsg{};
    bool m_bIsCRAInProg{};

    CODEC_RECORD(0x64, m_strMsg, m_bIsCRAInProg)
};
