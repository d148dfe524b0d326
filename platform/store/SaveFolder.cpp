/*
 * Makes, locks and checks a folder through POSIX calls; the descriptor from lock carries the lock
 * while it stays open, and stillThere compares it with whatever the path names later.
 */
#include "platform/store/SaveFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace spinville::save_folder {

bool make(const std::string& directory, std::string* error) {
    // Starts at 1 so that a leading slash gives no empty prefix: "/a/b" makes "/a", then "/a/b".
    for (size_t slash = 1; slash <= directory.size(); ++slash) {
        if (slash != directory.size() && directory[slash] != '/') continue;
        std::string prefix = directory.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = std::strerror(errno);
            return false;
        }
    }
    // EEXIST is also what a plain file of that name gives, so the result is checked.
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "not a directory";
        return false;
    }
    return true;
}

int lock(const std::string& directory, bool* busy, std::string* error) {
    *busy = false;
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    *busy = errno == EWOULDBLOCK;
    if (error) *error = std::strerror(errno);
    int code = errno;
    ::close(fd);
    errno = code;
    return -1;
}

bool writable(const std::string& directory) {
    // AT_EACCESS checks the effective ids, not the real ones.
    return ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool listable(const std::string& directory) {
    return ::faccessat(AT_FDCWD, directory.c_str(), R_OK, AT_EACCESS) == 0;
}

bool stillThere(int fd, const std::string& directory) {
    struct stat held {
    }, named{};
    // While fd is open its inode number cannot be reused, so equal device and inode mean the same
    // folder.
    return ::fstat(fd, &held) == 0 && ::stat(directory.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino && held.st_nlink > 0;
}

}  // namespace spinville::save_folder
