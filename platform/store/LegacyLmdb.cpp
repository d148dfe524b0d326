/*
 * Reads a save kept in an LMDB file by forking a child that opens it and sends its entries through
 * a pipe. LMDB reads through a memory map, so a damaged file can raise a signal; this then ends
 * the child and not the game. The parent collects the bytes under a limit of time and size, reaps
 * the child, and parses what came only if the child ended with kDone. The result is thus every
 * entry that decodes, or nothing and a reason.
 */
#include "platform/store/LegacyLmdb.h"

#include <fcntl.h>
#include <lmdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <initializer_list>

#include "platform/store/StoredValue.h"

namespace spinville {

namespace {

// Checked by the child before sending and by the parent while receiving, sizes included.
constexpr size_t kMostBytes = size_t{64} << 20;
// For the whole transfer, not for each wait.
constexpr int kMostMilliseconds = 5000;

// The child's exit statuses. The parent gives kCannotOpen a message of its own; the other failures
// all read as damage.
enum ChildStatus { kDone = 0, kCannotOpen = 10, kCannotRead = 11, kTooLarge = 12, kPipe = 13 };

bool writeAll(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// In the child: each entry as key size (4 bytes), key, value size (4 bytes), value.
[[noreturn]] void extractInChild(const char* path, int out) {
    // A fault must end this process and nothing else: no handler of the parent's runs here.
    for (int sig : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) ::signal(sig, SIG_DFL);
    MDB_env* env = nullptr;
    // The child leaves by _exit throughout, so that exit handlers and unflushed buffers copied
    // from the parent do not run a second time.
    if (mdb_env_create(&env) != 0) ::_exit(kCannotOpen);
    // MDB_NOSUBDIR: the path is the data file itself, not a directory. MDB_NOLOCK keeps LMDB from
    // making a lock file beside it.
    if (mdb_env_open(env, path, MDB_NOSUBDIR | MDB_RDONLY | MDB_NOLOCK, 0644) != 0)
        ::_exit(kCannotOpen);
    MDB_envinfo info;
    MDB_stat stat;
    struct stat st {};
    // The file must hold me_last_pgno + 1 pages: with a last page of 9 and pages of 4096 bytes, at
    // least 40960 bytes.
    if (mdb_env_info(env, &info) != 0 || mdb_env_stat(env, &stat) != 0 || ::stat(path, &st) != 0)
        ::_exit(kCannotOpen);
    // Pages past the end of the file would fault when read through the map.
    if (static_cast<uint64_t>(st.st_size) <
        static_cast<uint64_t>(info.me_last_pgno + 1) * stat.ms_psize)
        ::_exit(kCannotRead);
    MDB_txn* txn = nullptr;
    MDB_dbi dbi = 0;
    MDB_cursor* cursor = nullptr;
    if (mdb_txn_begin(env, nullptr, MDB_RDONLY, &txn) != 0 || mdb_dbi_open(txn, nullptr, 0, &dbi) ||
        mdb_cursor_open(txn, dbi, &cursor) != 0)
        ::_exit(kCannotRead);
    size_t total = 0;
    MDB_val k, v;
    int rc;
    // MDB_NEXT on a fresh cursor starts at the first entry. Only MDB_NOTFOUND is a proper end;
    // another code means that the walk broke off.
    while ((rc = mdb_cursor_get(cursor, &k, &v, MDB_NEXT)) == 0) {
        // The 8 is for the two size fields: a key of 5 bytes and a value of 9 count as 22.
        // Checking the total before the casts below also ensures that both sizes fit in 32 bits.
        total += 8 + k.mv_size + v.mv_size;
        if (total > kMostBytes) ::_exit(kTooLarge);
        uint32_t sizes[2] = {static_cast<uint32_t>(k.mv_size), static_cast<uint32_t>(v.mv_size)};
        if (!writeAll(out, &sizes[0], 4) || !writeAll(out, k.mv_data, k.mv_size) ||
            !writeAll(out, &sizes[1], 4) || !writeAll(out, v.mv_data, v.mv_size))
            ::_exit(kPipe);
    }
    ::_exit(rc == MDB_NOTFOUND ? kDone : kCannotRead);
}

// What the child sent, read within the time allowed; false when it took too long or sent
// too much.
bool readFromChild(int fd, std::string& bytes) {
    // A steady clock, so that setting the system time neither shortens nor extends the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMostMilliseconds);
    char buffer[1 << 16];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        // Waits only for what is left of the time, so a child that sends little by little cannot
        // stretch the limit.
        int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // End of file: the child has ended. Whether it ended well is for its exit status to tell.
        if (n == 0) return true;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > kMostBytes) return false;
    }
}

// Takes apart the records written by extractInChild(). No bytes give an empty set; a record cut
// short gives nullopt for the whole.
std::optional<StoredEntries> parseEntries(const std::string& bytes) {
    StoredEntries entries;
    size_t at = 0;
    // Reads a size and checks that as many bytes follow. As at never passes the end, the
    // subtractions cannot wrap. Both processes run on one machine, so the byte order agrees.
    auto size = [&](uint32_t& n) {
        if (bytes.size() - at < 4) return false;
        std::memcpy(&n, bytes.data() + at, 4);
        at += 4;
        return n <= bytes.size() - at;
    };
    while (at < bytes.size()) {
        uint32_t keySize = 0, valueSize = 0;
        if (!size(keySize)) return std::nullopt;
        std::string key = bytes.substr(at, keySize);
        at += keySize;
        if (!size(valueSize)) return std::nullopt;
        // A value of a form this game never writes reads as missing, as it always did.
        if (auto value = stored_encoding::decode(bytes.data() + at, valueSize);
            value && key.size() <= save_format::kMaxKeySize)
            entries.insert_or_assign(std::move(key), std::move(*value));
        // Moves on even when the value was skipped, or the next size would be read from the wrong
        // place.
        at += valueSize;
    }
    return entries;
}

}  // namespace

std::optional<StoredEntries> extractLegacyLmdb(const std::string& path, std::string* why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        *why = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = "not a regular file";
        return std::nullopt;
    }
    if (st.st_size == 0) {
        *why = "the file is empty";
        return std::nullopt;
    }
    int pipeFds[2];
    // Close-on-exec, so that a program started meanwhile does not inherit the write end and hold
    // back the end of file.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        *why = std::strerror(errno);
        return std::nullopt;
    }
    pid_t child = ::fork();
    if (child < 0) {
        *why = std::strerror(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        extractInChild(path.c_str(), pipeFds[1]);
    }
    ::close(pipeFds[1]);
    // The parent's own write end is closed by now; while it was open, read() would not report the
    // end of the data.
    std::string bytes;
    bool whole = readFromChild(pipeFds[0], bytes);
    ::close(pipeFds[0]);
    // Must come before waitpid(), which could otherwise wait without limit for a child that is
    // stuck.
    if (!whole) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the status, since a child killed above would otherwise be reported as a
    // damaged file.
    if (!whole) {
        *why = "the file could not be read in time";
        return std::nullopt;
    }
    // A fault while reading the map ends up here; SIGSEGV, for example, gives "signal 11" on
    // Linux.
    if (WIFSIGNALED(status)) {
        *why = "the file is damaged (reading it failed with signal " +
               std::to_string(WTERMSIG(status)) + ")";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != kDone) {
        *why = WIFEXITED(status) && WEXITSTATUS(status) == kCannotOpen
                   ? "not a save file that can be opened"
                   : "the file is damaged";
        return std::nullopt;
    }
    // Reached only after kDone, so entries sent before a failure are not taken for a whole save.
    std::optional<StoredEntries> entries = parseEntries(bytes);
    if (!entries) *why = "the file is damaged";
    return entries;
}

}  // namespace spinville
