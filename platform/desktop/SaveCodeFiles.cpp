/*
 * Reads and writes save codes as text, through files or the standard streams. A path chosen by the
 * caller is written through runtime::replaceFile, while a generated name is created exclusively,
 * so an existing file is never touched. The "-" branches depend on openMissingStandardStreams
 * having run at startup, since they ask standardStreamWasClosed before using a stream. Failures
 * reach the caller as text in `error`.
 */
#include "platform/desktop/SaveCodeFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/DateStamp.h"
#include "platform/desktop/StandardStreams.h"
#include "platform/runtime/app/ReplaceFile.h"
#include "platform/runtime/ui/SaveCodeReader.h"

namespace spinville::desktop {

namespace {

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes: if 60 of 100 are taken, the next call starts at
        // offset 60 and asks for 40.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes and closes `fd` (syncing it first when asked); false with `reason` on the first failure.
bool finishFile(int fd, const std::string& bytes, bool sync, std::string& reason) {
    bool ok = writeAll(fd, bytes) && (!sync || ::fsync(fd) == 0);
    // Saved before close, which may overwrite errno; a close error counts only when nothing failed
    // earlier.
    int failure = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (!ok) reason = std::strerror(failure);
    return ok;
}

}  // namespace

std::optional<std::string> readSaveCodeFile(const std::string& path, std::string& error) {
    if (path != "-") return runtime::readSaveCodeAt(path, error);
    if (standardStreamWasClosed(0)) {
        error = "cannot read standard input: it is closed";
        return std::nullopt;
    }
    return runtime::readSaveCodeText(stdin, "standard input", error);
}

bool writeSaveCodeFile(const std::string& path, const std::string& code, std::string& error) {
    const std::string line = code + "\n";
    if (path == "-") {
        // A closed stream is /dev/null by now, so the write would succeed and the code would be
        // lost silently.
        if (standardStreamWasClosed(1)) {
            error = "cannot write to standard output: it is closed";
            return false;
        }
        // fwrite may only fill the buffer; the flush brings out errors such as a full disk.
        bool ok = std::fwrite(line.data(), 1, line.size(), stdout) == line.size() &&
                  std::fflush(stdout) == 0;
        if (!ok) error = std::string("cannot write to standard output: ") + std::strerror(errno);
        return ok;
    }
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    std::string reason;
    if (runtime::replaceFile(path, line, 0600, &reason)) return true;
    error = "cannot write " + path + ": " + reason +
            (existed ? "; the file that was there is left as it was" : "");
    return false;
}

std::optional<std::string> writeNewSaveCodeFile(const std::string& directory,
                                                const std::string& stem, const std::string& code,
                                                std::string& error) {
    const std::string base = directory + "/" + stem + "-" + dateStamp();
    const std::string line = code + "\n";
    for (int n = 1; n < 1000; ++n) {
        std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".txt";
        // O_EXCL checks and creates in one step, so a name taken meanwhile gives EEXIST and the
        // loop tries "-2", then "-3", up to "-999".
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) break;
        std::string reason;
        if (finishFile(fd, line, true, reason)) return path;
        // The incomplete file is removed so that it cannot pass for a whole save code.
        error = path + ": " + reason;
        ::unlink(path.c_str());
        return std::nullopt;
    }
    // Reached when open fails for another reason, or with EEXIST once all 999 names are taken.
    error = base + ".txt: " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace spinville::desktop
