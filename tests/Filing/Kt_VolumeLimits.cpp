#include "tests/Filing/Kt_VolumeLimits.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <thread>
#include <vector>

namespace
{
#if defined(__x86_64__)
constexpr unsigned cArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned cArch = AUDIT_ARCH_AARCH64;
#endif

// A refused call: its number, optionally a flag argument that must hold one of the mask's bits,
// and the error it gets.
struct Refusal
{
    long mCall;
    int mArgument; // -1: every call
    unsigned mMask;
    int mError;
};

constexpr unsigned ArgumentOffset(int inArgument)
{
    // The low half of the argument: the flags are 32-bit, and the machines are little-endian.
    return offsetof(seccomp_data, args) + 8 * static_cast<unsigned>(inArgument);
}

std::vector<sock_filter> Program(const std::vector<Refusal>& inRefusals)
{
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, cArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    for (const Refusal& refusal : inRefusals)
    {
        const bool flagged = refusal.mArgument >= 0;
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(refusal.mCall),
                                   0, static_cast<unsigned char>(flagged ? 3 : 1)));
        if (flagged)
        {
            program.push_back(
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ArgumentOffset(refusal.mArgument)));
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, refusal.mMask, 0, 1));
        }
        program.push_back(
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (refusal.mError & SECCOMP_RET_DATA)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return program;
}
} // namespace

bool Kt::LimitVolumesOfThisThread(EVolumeLimit inLimit)
{
    // The flag that tells an unnamed file from a folder's open.
    constexpr unsigned cUnnamed = O_TMPFILE & ~O_DIRECTORY;
    std::vector<Refusal> refusals = {
        {SYS_openat, 2, cUnnamed, EOPNOTSUPP},
        {SYS_linkat, -1, 0, EPERM},
#ifdef SYS_open
        {SYS_open, 1, cUnnamed, EOPNOTSUPP},
#endif
#ifdef SYS_link
        {SYS_link, -1, 0, EPERM},
#endif
    };
    if (inLimit == eVolumeLimit_NoExclusiveNaming)
        refusals.push_back({SYS_renameat2, 4, ~0u, EINVAL});
    if (inLimit == eVolumeLimit_NoFolderWatch)
        refusals = {{SYS_inotify_add_watch, -1, 0, ENOSPC}};
    std::vector<sock_filter> program = Program(refusals);
    const sock_fprog filter = {static_cast<unsigned short>(program.size()), program.data()};
    // Without the threads' synchronisation flag the filter binds this thread only.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) == 0;
}

bool Kt::RunOnLimitedVolumes(int inLimit, const std::function<void()>& inBody)
{
    bool limited = true;
    std::thread(
        [&]
        {
            limited = inLimit < 0 || LimitVolumesOfThisThread(static_cast<EVolumeLimit>(inLimit));
            if (limited)
                inBody();
        })
        .join();
    return limited;
}
