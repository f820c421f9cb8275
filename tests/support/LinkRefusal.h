// Makes every hard link this process asks for fail with `error`, the way a file system without
// hard links refuses them (a browser's answers "Too many links"), through a seccomp filter on
// link(2) and linkat(2). A filter cannot be lifted again: call it only in a forked child
// (support::RunInChild). Returns false when the kernel would not take the filter.
#pragma once

#include <cstddef>          // Required for: offsetof
#include <linux/filter.h>   // Required for: sock_filter, BPF_STMT, BPF_JUMP
#include <linux/seccomp.h>  // Required for: seccomp_data, SECCOMP_RET_ERRNO
#include <sys/prctl.h>      // Required for: prctl(PR_SET_SECCOMP)
#include <sys/syscall.h>    // Required for: __NR_link, __NR_linkat

namespace support {

inline bool RefuseHardLinks(int error)
{
    const auto refused = static_cast<__u32>(SECCOMP_RET_ERRNO | (static_cast<__u32>(error) & SECCOMP_RET_DATA));
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_link
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 2, 0),
#else
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 1, 0),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, refused),
    };
    const sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace support
