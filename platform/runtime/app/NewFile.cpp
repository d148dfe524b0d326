/*
 * Creates a file that did not exist before and fills it, trying one name after another. The wanted
 * name is split once into stem, number and extension, and each attempt builds its own path from
 * these parts. A taken name leads to the next attempt; another failure ends the search.
 */
#include "platform/runtime/app/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace spinville::runtime {

namespace {

constexpr int kMostTries = 10000;

// "screenshot12.png" -> {"screenshot", 12, ".png"}; no number: -1.
struct NameParts {
    std::string stem;
    long number = -1;
    std::string extension;
};

NameParts split(std::string_view name) {
    NameParts parts;
    size_t dot = name.rfind('.');
    // A leading dot starts no extension: ".png" is all stem, so a second try gives ".png-2".
    if (dot == std::string_view::npos || dot == 0) dot = name.size();
    parts.extension = std::string(name.substr(dot));
    std::string_view stem = name.substr(0, dot);
    size_t digits = stem.size();
    while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9') --digits;
    // At most eight digits count as a number, so std::stol and the added attempts stay in range. A
    // longer run stays in the stem and gets "-2" instead.
    if (digits < stem.size() && stem.size() - digits < 9) {
        parts.number = std::stol(std::string(stem.substr(digits)));
        stem = stem.substr(0, digits);
    }
    parts.stem = std::string(stem);
    return parts;
}

std::string candidate(const NameParts& parts, int attempt) {
    if (attempt == 0 && parts.number < 0) return parts.stem + parts.extension;
    if (parts.number < 0) return parts.stem + "-" + std::to_string(attempt + 1) + parts.extension;
    return parts.stem + std::to_string(parts.number + attempt) + parts.extension;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The caller reads the reason from errno, which a write of zero bytes does not set.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> writeNewFile(const std::string& folder, std::string_view name,
                                        std::string_view bytes, std::string* error) {
    NameParts parts = split(name);
    for (int attempt = 0; attempt < kMostTries; ++attempt) {
        std::string path = folder + "/" + candidate(parts, attempt);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // O_EXCL makes the test for a free name and the creation one step.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            *error = std::strerror(errno);
            return std::nullopt;
        }
        bool ok = writeAll(fd, bytes);
        // Saved now, as close and unlink may change errno.
        int code = ok ? 0 : errno;
        if (::close(fd) != 0 && ok) {
            ok = false;
            code = errno;
        }
        if (ok) return path;
        ::unlink(path.c_str());  // a short picture is no picture
        *error = std::strerror(code);
        return std::nullopt;
    }
    *error = "no free file name";
    return std::nullopt;
}

}  // namespace spinville::runtime
