#include "platform/store/GameStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/store/LmdbStore.h"
#include "platform/store/MemoryStore.h"

namespace spinville {

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// mkdir -p; the error of the first directory that cannot be made.
bool makeDirectories(const std::string& directory, std::string* error) {
    for (size_t slash = 1; slash <= directory.size(); ++slash) {
        if (slash != directory.size() && directory[slash] != '/') continue;
        std::string prefix = directory.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = "not a directory";
        return false;
    }
    return true;
}

std::string dateStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
    return text;
}

// Renames `path` to STEM-unreadable-DATE.mdb (or -2, -3 ... when taken) in the same directory,
// never replacing a file. The new path, or nullopt.
std::optional<std::string> moveAside(const std::string& directory, const std::string& path,
                                     const std::string& stem, std::string* error) {
    std::string base = directory + "/" + stem + "-unreadable-" + dateStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string target = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".mdb";
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno != EEXIST) break;
    }
    *error = std::strerror(errno);
    return std::nullopt;
}

bool copyFile(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0 || ::write(out, buffer, static_cast<size_t>(n)) != n) {
            ok = false;
            break;
        }
    }
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// Puts a sound last-good copy in place of the (moved) data file. Keeps the copy itself.
bool restoreLastGood(const std::string& directory) {
    std::string copy = LmdbStore::lastGoodPath(directory);
    if (!exists(copy) || LmdbStore::checkDataFile(copy)) return false;
    std::string data = LmdbStore::dataPath(directory);
    std::string temporary = data + ".restore";
    ::unlink(temporary.c_str());
    if (!copyFile(copy, temporary)) return false;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, data.c_str(), RENAME_NOREPLACE) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// The lock file holds no settings; one that cannot be opened is set aside and made anew.
void setAsideUnusableLock(const std::string& directory, Log& log) {
    std::string lock = LmdbStore::lockPath(directory);
    if (!exists(lock)) return;
    int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    std::string reason = std::strerror(errno);
    std::string error;
    if (auto moved = moveAside(directory, lock, "lock", &error))
        log.warning("The lock file " + lock + " could not be opened (" + reason + "); moved to " +
                    *moved + ".");
}

GameStore inMemoryOnly(const std::string& directory, const std::string& reason, Log& log) {
    log.warning("Stored settings in " + directory + " cannot be used (" + reason +
                "); progress is kept in memory only and will not be saved.");
    GameStore result;
    result.store = std::make_unique<MemoryStore>(log);
    result.notice = "Your progress cannot be saved: the folder " + directory + " cannot be used (" +
                    reason + ").";
    return result;
}

}  // namespace

GameStore openGameStore(const std::string& directory, Log& log) {
    std::string error;
    if (!makeDirectories(directory, &error)) return inMemoryOnly(directory, error, log);

    const std::string data = LmdbStore::dataPath(directory);
    std::string reason;
    std::optional<std::string> moved;
    bool restored = false;
    auto setDataAside = [&]() -> bool {
        moved = moveAside(directory, data, "data", &error);
        if (!moved) return false;
        restored = restoreLastGood(directory);
        return true;
    };

    if (exists(data)) {
        if (std::optional<std::string> problem = LmdbStore::checkDataFile(data)) {
            reason = *problem;
            if (!setDataAside())
                return inMemoryOnly(directory, data + ": " + reason + "; " + error, log);
        }
    }
    setAsideUnusableLock(directory, log);

    std::unique_ptr<LmdbStore> store = LmdbStore::open(directory, log, &error);
    if (!store && !moved && exists(data)) {
        // It reads as sound but will not open for the game: set it aside as well.
        reason = error;
        if (setDataAside()) store = LmdbStore::open(directory, log, &error);
    }
    if (!store) return inMemoryOnly(directory, error, log);

    GameStore result;
    result.store = std::move(store);
    if (moved) {
        result.movedTo = *moved;
        std::string outcome =
            restored ? "continuing from the copy kept at the last pause" : "starting a fresh game";
        log.warning("Stored settings " + data + " could not be opened (" + reason + "); moved to " +
                    *moved + ", " + outcome + ".");
        result.notice = "Your saved game could not be read and was moved to " + *moved + ". " +
                        (restored ? "The game goes on from the copy kept at your last pause."
                                  : "The game starts fresh.");
    }
    return result;
}

std::string defaultStoreDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/spinville";
    const char* home = std::getenv("HOME");
    std::string base;
    if (home && home[0]) {
        base = home;
    } else if (const passwd* user = ::getpwuid(::getuid())) {
        base = user->pw_dir;
    }
    return base + "/.local/share/spinville";
}

}  // namespace spinville
