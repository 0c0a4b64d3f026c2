// The ids of the messages that the agent's modules and the plug-in send each other.
//
// Bits 27-24 of an id hold the receiving module, 23-20 a class, 19-16 the sending module and 15-0 a number. In a name,
// the two letters are sender and receiver; U is the plug-in and S the module that it talks to. A few ids disagree
// with their letters: the values are the protocol.
#pragma once

#include <cstdint>
#include <string_view>

#define MSG_TYPES(X)                                          \
    X(MSG_INVALID_TYPE, 0x00000000)                           \
    X(MSG_SU_CERT_REQUEST, 0x04090068)                        \
    X(MSG_SU_STEP_STATUS, 0x04092064)                         \
    X(MSG_SU_RMD_LIST, 0x04092065)                            \
    X(MSG_SU_POPUP, 0x04092066)                               \
    X(MSG_SU_AVASLIST, 0x04092067)                            \
    X(MSG_SU_PREF_LIST, 0x04092069)                           \
    X(MSG_SU_FULL_POSTURE_LIST, 0x0409206a)                   \
    X(MSG_SU_NOTIFICATION_WINDOW, 0x0409206b)                 \
    X(MSG_SU_NOTIFICATION_DATA, 0x0409206c)                   \
    X(MSG_SU_CLOSE_POPUPS, 0x0409206d)                        \
    X(MSG_AU_PROFILE_CHANGED, 0x040b0001)                     \
    X(MSG_AM_UPDATE_PHONEHOME_DATA, 0x050b0001)               \
    X(MSG_AM_FINISH_PHONEHOME_DATA, 0x050b0002)               \
    X(MSG_EP_READY, 0x07071001)                               \
    X(MSG_EP_CHK_UPDATE, 0x07071002)                          \
    X(MSG_EP_RMD_UPDATE, 0x07071003)                          \
    X(MSG_EP_MONITOR_UPDATE, 0x07071004)                      \
    X(MSG_PE_CHK, 0x07170001)                                 \
    X(MSG_PE_RMD, 0x07170002)                                 \
    X(MSG_PE_MONITOR, 0x07170003)                             \
    X(MSG_PP_CHECK_IF_NOT_ELEVATED, 0x07070001)               \
    X(MSG_PP_CHECK_UPDATE, 0x07070002)                        \
    X(MSG_PP_CHECK_DONE, 0x07070003)                          \
    X(MSG_PP_ACTIVE_MONITOR_CALLBACK, 0x07070004)             \
    X(MSG_PP_IPC_DISCONNECTED, 0x0b0b0004)                    \
    X(MSG_PP_IPC_CONNECTED, 0x0b0b0005)                       \
    X(MSG_SP_HTTP_CERT_RESPONSE, 0x07090005)                  \
    X(MSG_SP_DOWNLOADER_PLUGIN_CALLBACK, 0x07090006)          \
    X(MSG_SP_INVOKE_DOWNLOADER_PLUGIN, 0x07091002)            \
    X(MSG_SP_DOWNLOADER_COMPLETE_FILE_DOWNLOAD, 0x07091003)   \
    X(MSG_SP_DOWNLOADER_UNLOAD, 0x07091004)                   \
    X(MSG_SP_START_CHK, 0x07092001)                           \
    X(MSG_SP_CANCEL, 0x07092002)                              \
    X(MSG_SP_RMD, 0x07092003)                                 \
    X(MSG_SP_START_AUDIT, 0x07092004)                         \
    X(MSG_SP_AV_QUERY_INFO, 0x07092005)                       \
    X(MSG_SP_RECYCLE_POSTURE, 0x07092006)                     \
    X(MSG_SP_START_DYN_LSN, 0x07092007)                       \
    X(MSG_SP_START_MONITOR, 0x07092008)                       \
    X(MSG_SP_HTTP_REQUEST, 0x07092009)                        \
    X(MSG_SP_SEND_REMED_PH_DATA, 0x0709200a)                  \
    X(MSG_SP_PERFORM_POSTURE_UPDATE, 0x0709200b)              \
    X(MSG_SP_START_ACTIVE_MONITORING, 0x0709200c)             \
    X(MSG_SP_STOP_ACTIVE_MONITORING, 0x0709200d)              \
    X(MSG_SP_RESUME_ACTIVE_MONITORING, 0x0709200e)            \
    X(MSG_SP_START_USB_MONITORING, 0x0709200f)                \
    X(MSG_SP_STOP_USB_MONITORING, 0x07092010)                 \
    X(MSG_NP_HTTP_RESPONSE, 0x070a2001)                       \
    X(MSG_NP_HTTP_CERT_REQUEST, 0x070a2002)                   \
    X(MSG_AP_ELEVATED_ACTIVE_MONITORING_CALLBACK, 0x070b0001) \
    X(MSG_US_CERT_REPLY, 0x09040066)                          \
    X(MSG_US_NEW_CONNECTION, 0x09040067)                      \
    X(MSG_US_PREFERENCE_ACTION, 0x09040068)                   \
    X(MSG_US_POPUP_REPLY, 0x09240064)                         \
    X(MSG_US_ACTION, 0x09240065)                              \
    X(MSG_PS_HTTP_RESPONSE, 0x09070004)                       \
    X(MSG_PS_HTTP_CERT_REQUEST, 0x09070005)                   \
    X(MSG_PS_READY, 0x09070008)                               \
    X(MSG_PS_INVOKE_DOWNLOADER_PLUGIN_COMPLETE, 0x09170002)   \
    X(MSG_PS_DOWNLOADER_PLUGIN_CALLBACK, 0x09170003)          \
    X(MSG_PS_ERROR, 0x09270001)                               \
    X(MSG_PS_CHK_UPDATE, 0x09270002)                          \
    X(MSG_PS_CHK_DONE, 0x09270003)                            \
    X(MSG_PS_RMD_UPDATE, 0x09270004)                          \
    X(MSG_PS_RMD_DONE, 0x09270005)                            \
    X(MSG_PS_ADT_UPDATE, 0x09270006)                          \
    X(MSG_PS_ADT_DONE, 0x09270007)                            \
    X(MSG_PS_AV_QUERY_INFO, 0x09270009)                       \
    X(MSG_PS_MONITOR_DONE, 0x0927000a)                        \
    X(MSG_PS_ACTIVE_MONITOR_CALLBACK, 0x0927000b)             \
    X(MSG_SS_DOWNLOADER_PLUGIN_CALLBACK, 0x09190001)          \
    X(MSG_SS_POSTURE_EXIT, 0x09192001)                        \
    X(MSG_SS_NEW_SESSION, 0x09291001)                         \
    X(MSG_NS_INTERFACE_CHANGE, 0x090a0003)                    \
    X(MSG_NS_TALUS_NEW_SESSION, 0x091a1001)                   \
    X(MSG_NS_TALUS_SEARCH_DONE, 0x091a1002)                   \
    X(MSG_NS_TALUS_SEARCHING, 0x091a100b)                     \
    X(MSG_NS_IPCONFIG_RESP, 0x092a0003)                       \
    X(MSG_NS_HTTP_RESPONSE, 0x092a2001)                       \
    X(MSG_NS_HTTP_CERT_REQUEST, 0x092a2002)                   \
    X(MSG_NS_TORUS_RESTART_SEARCH, 0x0a493001)                \
    X(MSG_AS_IPCONFIG_RESP, 0x090b0001)                       \
    X(MSG_HS_S_TIMER, 0x091c0001)                             \
    X(MSG_HS_P_TIMER, 0x092c0001)                             \
    X(MSG_PN_HTTP_REQUEST, 0x0a270001)                        \
    X(MSG_PN_HTTP_CERT_RESPONSE, 0x0a270002)                  \
    X(MSG_PN_STOP_PERIODIC_PROBE, 0x0a570065)                 \
    X(MSG_SN_IPCONFIG_REQ, 0x0a092001)                        \
    X(MSG_SN_HTTP_REQUEST, 0x0a290001)                        \
    X(MSG_SN_HTTP_CERT_RESPONSE, 0x0a290002)                  \
    X(MSG_SN_CLEAR_CERTIFICATES, 0x0a290003)                  \
    X(MSG_SN_RESET_KEEPMESAFE, 0x0a290004)                    \
    X(MSG_SN_NW_STATUS, 0x0a492001)                           \
    X(MSG_SN_START_PERIODIC_PROBE, 0x0a590064)                \
    X(MSG_PA_START_POSTURE_ELEVATED, 0x0b070001)              \
    X(MSG_PA_STOP_POSTURE_ELEVATED, 0x0b070002)               \
    X(MSG_PA_COPY_PHONEHOME_DATA, 0x0b070003)                 \
    X(MSG_PA_START_ELEVATED_ACTIVE_MONITORING, 0x0b070004)    \
    X(MSG_PA_STOP_ELEVATED_ACTIVE_MONITORING, 0x0b070005)     \
    X(MSG_SA_IPCONFIG_REQ, 0x0b090001)                        \
    X(MSG_SH_S_SETUP_TIMER, 0x0c091001)                       \
    X(MSG_SH_S_DEL_TIMER, 0x0c091002)                         \
    X(MSG_SH_P_SETUP_TIMER, 0x0c092001)                       \
    X(MSG_SH_P_DEL_TIMER, 0x0c092002)                         \
    X(MSG_PC_START_POSTURE_ELEVATED, 0x0e070001)              \
    X(MSG_PC_STOP_POSTURE_ELEVATED, 0x0e070002)

enum MsgType : uint32_t {
#define MSG_ENUMERATOR(name, id) name = (id),
    MSG_TYPES(MSG_ENUMERATOR)
#undef MSG_ENUMERATOR
};

/// Commands that the agent's modules pass each other as text.
inline constexpr std::string_view kSoftReset = "soft_reset";
inline constexpr std::string_view kTerminate = "terminate";
inline constexpr std::string_view kPreEmptElevation = "pre_empt_elevation";

/// A constant text for any `id`.
const char* MsgTypeName(uint32_t id);

/// The receiver's field of `id`, in place; -1 when it holds 0 or 15.
int32_t msgIdField24(uint32_t id);
/// The same for the sender's field.
int32_t msgIdField16(uint32_t id);
