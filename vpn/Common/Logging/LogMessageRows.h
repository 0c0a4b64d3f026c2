// The suite's log messages, one row each: id, name, severity and printf format.
//
// Whoever includes this file defines MESSAGE first. Ids ascend, and each run of consecutive ids is one set.

// The logging frame: its three kinds of record, plain and with a process id, a thread id or both
MESSAGE(0, MID_UNKNOWN, Notice, "%s")
MESSAGE(1, MID_DEBUG_MESSAGE, Debug, "Function: %s\nFile: %s\nLine: %d\n%s")
MESSAGE(2, MID_DEBUG_RETURN_CODE, Debug,
        "Function: %s\nFile: %s\nLine: %d\nInvoked Function: %s\nReturn Code: %d (0x%.8X)\nDescription: %s\n%s")
MESSAGE(3, MID_VERBOSE_MESSAGE, Debug, "[CLL=%d][%s] %s:%d(%s) %s")

MESSAGE(101, MID_DEBUG_MESSAGE_WITH_PID, Debug, "[PID=%d]\nFunction: %s\nFile: %s\nLine: %d\n%s")
MESSAGE(
    102, MID_DEBUG_RETURN_CODE_WITH_PID, Debug,
    "[PID=%d]\nFunction: %s\nFile: %s\nLine: %d\nInvoked Function: %s\nReturn Code: %d (0x%.8X)\nDescription: %s\n%s")
MESSAGE(103, MID_VERBOSE_MESSAGE_WITH_PID, Debug, "[PID=%d CLL=%d][%s] %s:%d(%s) %s")

MESSAGE(201, MID_DEBUG_MESSAGE_WITH_TID, Debug, "[TID=%d]\nFunction: %s\nFile: %s\nLine: %d\n%s")
MESSAGE(
    202, MID_DEBUG_RETURN_CODE_WITH_TID, Debug,
    "[TID=%d]\nFunction: %s\nFile: %s\nLine: %d\nInvoked Function: %s\nReturn Code: %d (0x%.8X)\nDescription: %s\n%s")
MESSAGE(203, MID_VERBOSE_MESSAGE_WITH_TID, Debug, "[TID=%d CLL=%d][%s] %s:%d(%s) %s")

MESSAGE(301, MID_DEBUG_MESSAGE_WITH_TID_PID, Debug, "[TID=%d PID=%d]\nFunction: %s\nFile: %s\nLine: %d\n%s")
MESSAGE(
    302, MID_DEBUG_RETURN_CODE_WITH_TID_PID, Debug,
    "[TID=%d PID=%d]\nFunction: %s\nFile: %s\nLine: %d\nInvoked Function: %s\nReturn Code: %d (0x%.8X)\nDescription: %s\n%s")
MESSAGE(303, MID_VERBOSE_MESSAGE_WITH_TID_PID, Debug, "[TID=%d PID=%d CLL=%d][%s] %s:%d(%s) %s")
