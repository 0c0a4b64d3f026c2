// The kernel queries that the library makes: the process table and the argument area of a process.
#pragma once

#include <cstddef>
#include <sys/types.h>

constexpr int CTL_KERN = 1;

/// {CTL_KERN, KERN_ARGMAX}: an `int`, the room that any argument area fits into.
constexpr int KERN_ARGMAX = 1;
/// {CTL_KERN, KERN_PROCARGS2, pid}: an `int` that counts the arguments, then the executable's path with its
/// terminator. Here no arguments follow, so the count is 0. Fails for a zombie and for another user's process.
constexpr int KERN_PROCARGS2 = 2;
/// {CTL_KERN, KERN_PROC, KERN_PROC_ALL}, with or without a 0 behind it: a `kinfo_proc` for each process.
/// {CTL_KERN, KERN_PROC, KERN_PROC_PID, pid}: one `kinfo_proc`, or no bytes when there is no such process.
constexpr int KERN_PROC = 3;
constexpr int KERN_PROC_ALL = 0;
constexpr int KERN_PROC_PID = 1;

// The states of a process. Every live process counts as running.
constexpr char SRUN = 2;
constexpr char SZOMB = 5;

constexpr size_t MAXCOMLEN = 16;

struct kinfo_proc {
    struct {
        pid_t p_pid;
        char p_stat;
        char p_comm[MAXCOMLEN + 1];
    } kp_proc;
    struct {
        pid_t e_ppid;
    } kp_eproc;
};

/// Answers the query `name` in `out`, whose room `*size` becomes the length of the answer; without `out`, gives only
/// the length. Returns 0, or -1 with `errno` set: ENOMEM when the answer does not fit. No value can be set.
extern "C" int sysctl(int* name, unsigned length, void* out, size_t* size, void* newValue, size_t newSize);
