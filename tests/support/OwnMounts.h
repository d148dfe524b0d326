#pragma once
// Child processes with mounts of their own, so that a test may mount a small or a read-only
// file system (a full disk, a folder nobody may write) without touching the machine's.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace spinville::testing {

inline constexpr int kNoOwnMounts = 77;

// Runs `body` in a child process with mounts of its own; the child's exit status: `body`'s
// result, kNoOwnMounts when the system allows no mounts here, or -1 when it died.
inline int withOwnMounts(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(kNoOwnMounts);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Inside withOwnMounts: a small file system of `size` ("6m") at `folder`; false when mounts are
// not allowed.
inline bool mountSmallDisk(const std::string& folder, const char* size) {
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::string(size)).c_str()) == 0;
}

// Inside withOwnMounts: `folder` as it is, but read-only (also for root).
inline bool mountReadOnly(const std::string& folder) {
    return ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
               0;
}

// Fills the file system that holds `directory` to the last byte.
inline void fillUp(const std::string& directory) {
    int fd = ::open((directory + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    static const char block[1 << 16] = {};
    size_t size = sizeof block;
    while (size > 0) {
        if (::write(fd, block, size) < 0) size /= 2;
    }
    ::close(fd);
}

}  // namespace spinville::testing
