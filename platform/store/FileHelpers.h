#pragma once
// Small file operations of the save folder, each reporting the errno it failed with (0: done).
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace spinville::files {

int writeAll(int fd, std::string_view bytes);

// Allocates every block of the first `size` bytes of the file (and makes it that long).
int reserve(int fd, size_t size);

bool syncDirectory(const std::string& directory);

// Puts a file holding `bytes` at `path` in one step: written beside it, synced, renamed over.
bool replaceWith(const std::string& path, std::string_view bytes, std::string* error);

// The whole of a regular file (a symbolic link is followed, anything else refused), at most
// `limit` bytes; nullopt with the reason.
std::optional<std::string> readRegularFile(const std::string& path, size_t limit,
                                           std::string* error);

bool exists(const std::string& path);  // also a dangling symbolic link

// What a file of `mode` is when it is no regular file ("a folder", "a named pipe", ...), for the
// player's message; nullptr for a regular file.
// (Inline: the browser build shares it without the rest of these helpers.)
inline const char* kindOtherThanFile(unsigned mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something other than a file";
}

// Renames `path` to STEM-unreadable-DATE.EXT (or -2, -3 ...) in its directory, never replacing
// a file. The new path, or nullopt with the reason.
std::optional<std::string> moveAside(const std::string& directory, const std::string& path,
                                     const std::string& stem, const std::string& extension,
                                     std::string* error);

}  // namespace spinville::files
