/*
 * Replaces a file's contents by writing a temporary in the same folder and renaming it over the
 * path. Until the rename the old file stays as it was, and a failure before that removes the
 * temporary.
 */
#include "platform/runtime/app/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace spinville::runtime {

namespace {

constexpr int kMostTemporaries = 100;

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// A new temporary beside `path`: PATH.tmp, else PATH.tmp-2, PATH.tmp-3 ...; its descriptor
// (with its name in `temporary`), or -1 with errno set.
int createTemporary(const std::string& path, mode_t mode, std::string* temporary) {
    for (int n = 1; n <= kMostTemporaries; ++n) {
        *temporary = path + ".tmp" + (n == 1 ? "" : "-" + std::to_string(n));
        int fd =
            ::open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a taken name moves on to the next; after the last one errno is still EEXIST.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The folder to sync after the rename: "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes, mode_t mode, std::string* error) {
    struct stat st {};
    // lstat looks at a link itself, not its target. A path that does not exist yet passes and is
    // created by the rename.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *error = S_ISLNK(st.st_mode)   ? "it is a link, which is never written through"
                 : S_ISDIR(st.st_mode) ? "it is a folder"
                                       : "it is not a regular file";
        return false;
    }
    std::string temporary;
    int fd = createTemporary(path, mode, &temporary);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    int code = writeAll(fd, bytes);
    // The bytes must be on disk before the rename, or a crash could leave the name on an
    // incomplete file. Each later step keeps the first error.
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        *error = std::strerror(code);
        return false;
    }
    // The rename itself reaches the disk with the folder.
    int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so failing to open or sync the folder does not turn the
    // result into an error.
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace spinville::runtime
