/*
 * Wraps the POSIX calls the save code needs, so that short writes, interrupted calls and taken
 * names are handled in one place. Replacing a file goes through a temporary one that is filled,
 * synced and renamed, with the directory synced last. Nothing is remembered between calls. A
 * descriptor passed in stays open and the caller's; one opened here is closed before returning.
 */
#include "platform/store/FileHelpers.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/DateStamp.h"

namespace spinville::files {

// Repeats write() from the first byte not yet taken, since one call may accept only part. A write
// that takes nothing without an error counts as ENOSPC, which also keeps the loop from spinning.
int writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += static_cast<size_t>(n);
    }
    return 0;
}

int reserve(int fd, size_t size) {
    int code = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
    // posix_fallocate returns its error instead of setting errno. Only these two codes lead to the
    // fallback; success and failures such as ENOSPC go straight back.
    if (code != EOPNOTSUPP && code != EINVAL) return code;
    // A file system without allocation calls: write the zeros instead.
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    static const char zeros[1 << 16] = {};
    // Starts at the present end, so bytes already in the file stay. An empty file with size 100000
    // gets 65536 zeros, then 34464.
    for (off_t at = st.st_size; at < static_cast<off_t>(size);) {
        size_t chunk = std::min(sizeof zeros, static_cast<size_t>(static_cast<off_t>(size) - at));
        ssize_t n = ::pwrite(fd, zeros, chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        at += n;
    }
    return 0;
}

bool syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool replaceWith(const std::string& path, std::string_view bytes, std::string* error) {
    std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    int code = writeAll(fd, bytes);
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file. The first error is kept, and the old file stays if a step up to the rename
    // fails.
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        *error = std::strerror(code);
        return false;
    }
    // The new name is durable only once the directory is synced. For a file directly under the
    // root the part before the slash is empty, hence "/".
    std::string directory = path.substr(0, path.rfind('/'));
    syncDirectory(directory.empty() ? "/" : directory);
    return true;
}

std::optional<std::string> readRegularFile(const std::string& path, size_t limit,
                                           std::string* error) {
    // Non-blocking: a named pipe put in the file's place must not hang the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::optional<std::string> bytes;
    if (::fstat(fd, &st) != 0) {
        *error = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        *error = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > limit) {
        *error = "the file is too large";
    } else {
        std::string all(static_cast<size_t>(st.st_size), '\0');
        size_t have = 0;
        while (have < all.size()) {
            ssize_t n = ::read(fd, all.data() + have, all.size() - have);
            if (n < 0 && errno == EINTR) continue;
            // End of file here means the file shrank after fstat; the partial text is refused
            // below.
            if (n <= 0) break;
            have += static_cast<size_t>(n);
        }
        if (have == all.size()) {
            bytes = std::move(all);
        } else {
            *error = "the file could not be read whole";
        }
    }
    ::close(fd);
    return bytes;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::string> moveAside(const std::string& directory, const std::string& path,
                                     const std::string& stem, const std::string& extension,
                                     std::string* error) {
    std::string base = directory + "/" + stem + "-unreadable-" + dateStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string target = base + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
        // RENAME_NOREPLACE makes the test for a free name and the rename one step. Only a taken
        // name leads to the next number, up to 999.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno != EEXIST) break;
    }
    *error = std::strerror(errno);
    return std::nullopt;
}

}  // namespace spinville::files
