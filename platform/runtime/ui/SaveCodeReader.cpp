/*
 * Reads a stream into a string up to a length limit, and opens a path for this only when it is a
 * regular file. readSaveCodeAt() checks the open descriptor, wraps it in a stream and passes that
 * to readSaveCodeText().
 */
#include "platform/runtime/ui/SaveCodeReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/store/FileHelpers.h"
#include "savecode/SaveCode.h"

namespace spinville::runtime {

std::optional<std::string> readSaveCodeText(std::FILE* in, const std::string& name,
                                            std::string& error) {
    std::string text;
    char buffer[1 << 14];
    size_t n = 0;
    // The limit is tested before each read, so the text can pass it by at most one buffer of 16384
    // bytes: enough to tell that it is too long without reading the rest.
    while (text.size() <= kSaveCodeMaxLength && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        text.append(buffer, n);
    if (std::ferror(in)) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (text.size() > kSaveCodeMaxLength) {
        error = name + " is far too long to hold a save code";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> readSaveCodeAt(const std::string& path, std::string& error) {
    // Opened without waiting, so that a named pipe without a writer cannot hang the game; only a
    // regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::FILE* in = nullptr;
    // Asks about the open descriptor rather than the path, so the check concerns the very file
    // that is read.
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
    } else if (const char* kind = files::kindOtherThanFile(st.st_mode)) {
        error = "cannot read " + path + ": it is " + kind + ", not a file holding a save code";
    } else if (!(in = ::fdopen(fd, "rb"))) {
        error = "cannot read " + path + ": " + std::strerror(errno);
    }
    // `in` is still null after each failure above, and the descriptor has to be closed directly.
    // Once fdopen() succeeds the stream owns it, and fclose() closes both.
    if (!in) {
        ::close(fd);
        return std::nullopt;
    }
    std::optional<std::string> text = readSaveCodeText(in, path, error);
    std::fclose(in);
    return text;
}

}  // namespace spinville::runtime
