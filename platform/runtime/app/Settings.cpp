/*
 * Turns the settings to and from JSON text, moves that text through a storage, and holds the
 * values in use. Construction reads once: the stored text goes through settingsFromJson, which
 * begins with the defaults and overwrites only what is valid. A change is taken in memory first
 * and then written whole, so a failed write leaves the new values in use. Failures travel as
 * strings up to the model, which passes them to its warning callback when it has one.
 */
#include "platform/runtime/app/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/runtime/app/ReplaceFile.h"
#include "platform/store/FileHelpers.h"

namespace spinville::runtime {

namespace {

// Takes 64 bits so that the check comes before any narrowing: 4294967356 would typically become 60
// as an int, but is refused here.
bool validFrameRate(int64_t rate) {
    return std::find(std::begin(kFrameRateChoices), std::end(kFrameRateChoices), rate) !=
           std::end(kFrameRateChoices);
}

// Keeps only the first problem and drops later ones, so the caller's string must start empty; a
// null pointer discards them all.
void note(std::string* problem, const std::string& what) {
    if (problem && problem->empty()) *problem = what;
}

// A missing key is no problem and leaves `out` alone. Numbers are not taken as flags: 1 is
// reported and the default stays.
void readFlag(const nlohmann::json& j, const char* key, bool& out, std::string* problem) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else
        note(problem, std::string("\"") + key + "\" is not true or false");
}

// Reads errno, so it must run before another system call, such as close, can change it.
std::string systemError() {
    return std::strerror(errno);
}

}  // namespace

std::string settingsToJson(const Settings& s) {
    nlohmann::ordered_json j;
    j["music"] = s.music;
    j["sounds"] = s.sounds;
    j["frameRate"] = s.frameRate;
    j["fullResolution"] = s.fullResolution;
    return j.dump(2) + "\n";
}

Settings settingsFromJson(const std::string& text, std::string* problem) {
    Settings s;
    // The false turns exceptions off: malformed text comes back as a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        note(problem, "not a JSON object");
        return s;
    }
    readFlag(j, "music", s.music, problem);
    readFlag(j, "sounds", s.sounds, problem);
    readFlag(j, "fullResolution", s.fullResolution, problem);
    if (auto it = j.find("frameRate"); it != j.end()) {
        // The type is tested first because get would throw on a string. 60.0 is stored as a
        // floating-point number, so it is refused too.
        if (it->is_number_integer() && validFrameRate(it->get<int64_t>()))
            s.frameRate = static_cast<int>(it->get<int64_t>());
        else
            note(problem, "\"frameRate\" is neither 30 nor 60");
    }
    return s;
}

std::optional<std::string> FileSettingsStorage::read(std::string& error) {
    // Opened without waiting, so that a named pipe in the file's place cannot hold the game
    // before its first frame; only a regular file is read.
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A file that does not exist yet leaves `error` untouched, which lets the model start on
        // the defaults without a warning.
        if (errno != ENOENT) error = path_ + ": " + systemError();
        return std::nullopt;
    }
    std::optional<std::string> text = readRegular(fd, error);
    ::close(fd);
    return text;
}

std::optional<std::string> FileSettingsStorage::readRegular(int fd, std::string& error) const {
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // another is renamed over it meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = path_ + ": " + systemError();
        return std::nullopt;
    }
    if (const char* kind = files::kindOtherThanFile(st.st_mode)) {
        error = path_ + ": is " + kind + ", not a settings file";
        return std::nullopt;
    }
    // A settings file is a few lines; anything far larger is not ours.
    constexpr size_t kMaxBytes = 64 * 1024;
    if (static_cast<uint64_t>(st.st_size) > kMaxBytes) {
        error = path_ + ": too large for a settings file";
        return std::nullopt;
    }
    // One byte beyond the limit, so that a file that grew after fstat shows: 65536 bytes pass,
    // 65537 are refused below.
    std::string text(kMaxBytes + 1, '\0');
    size_t have = 0;
    while (have < text.size()) {
        ssize_t n = ::read(fd, text.data() + have, text.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = path_ + ": " + systemError();
            return std::nullopt;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    if (have > kMaxBytes) {
        error = path_ + ": too large for a settings file";
        return std::nullopt;
    }
    text.resize(have);
    return text;
}

bool FileSettingsStorage::write(const std::string& text, std::string& error) {
    std::string reason;
    if (replaceFile(path_, text, 0644, &reason)) return true;
    error = path_ + ": " + reason;
    return false;
}

std::string settingsPathIn(const std::string& storeDirectory) {
    return storeDirectory + "/settings.json";
}

// `storage` must not be null: it is used here and in set() without a check.
SettingsModel::SettingsModel(std::unique_ptr<SettingsStorage> storage, Warning warning)
    : storage_(std::move(storage)), warning_(std::move(warning)) {
    std::string error;
    std::optional<std::string> text = storage_->read(error);
    if (!error.empty() && warning_)
        warning_("the settings cannot be read (" + error + "); the defaults are used");
    if (!text) return;
    std::string problem;
    settings_ = settingsFromJson(*text, &problem);
    if (!problem.empty() && warning_)
        warning_(storage_->name() + ": " + problem + "; the defaults are used for what is wrong");
}

bool SettingsModel::set(const Settings& settings) {
    Settings taken = settings;
    if (!validFrameRate(taken.frameRate)) taken.frameRate = Settings{}.frameRate;
    // Taken before the write, with a frame rate such as 45 already turned into the default 60.
    settings_ = taken;
    std::string error;
    if (storage_->write(settingsToJson(settings_), error)) return true;
    if (warning_) warning_("the settings cannot be kept (" + error + ")");
    return false;
}

}  // namespace spinville::runtime
