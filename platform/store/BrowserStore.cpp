/*
 * Keeps the game's values in memory and passes committed changes to an asynchronous database,
 * moving saves from the older storage when needed. Reads and writes touch values_; endFrame copies
 * a finished frame into committed_ and notes in unsent_ or wholeNeeded_ what the database lacks.
 * From there send builds a transaction, and transactionEnded takes its outcome and starts the next
 * one. Outcomes must arrive in the order of sending, one per transaction, because the counter and
 * the migration queue are matched to them by position.
 */
#include "platform/store/BrowserStore.h"

#include <cmath>

#include <charconv>
#include <cstring>

#include "platform/core/NumberText.h"
#include "platform/store/StoredValue.h"

namespace spinville {

namespace {

const std::string kPrefix = kGameKeyPrefix;

// Whether the page's strings carry `s` unchanged: UTF-8 without overlong forms, surrogates or
// NUL (a page's string from C ends at a NUL).
bool isCleanUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t cp, least;
        if ((c & 0xE0) == 0xC0) {
            length = 2, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4, cp = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end never
        // reads past the text.
        if (i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string hexBytes(std::string_view s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (char ch : s) {
        // Where char is signed, a byte such as 0xFF would be negative and the shift below would
        // give an index outside the digits.
        auto c = static_cast<unsigned char>(ch);
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

std::optional<std::string> bytesOfHex(std::string_view hex) {
    // Pairs are read two characters at a time, so an odd length would run past the end.
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // The end check catches a half-read pair: "1g" parses as 1 without an error but stops
        // after one character.
        if (ec != std::errc{} || end != hex.data() + i + 2) return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

std::optional<int32_t> wholeNumber(std::string_view text) {
    int32_t value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number in range: "12a" stops early and "2147483648" overflows
    // int32_t, and both are refused rather than cut short.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// The letter before the colon keeps the type, so the number 42 becomes "i:42" and the text 42
// becomes "t:42". A text of "a" and a NUL goes out as "x:6100". decodeStoredText must accept each
// form written here.
std::string encodeStoredText(const StoredValue& value) {
    switch (value.type) {
        case StoredValue::Type::Int:
            return "i:" + std::to_string(value.intValue);
        case StoredValue::Type::Float:
            return "f:" + shortestFloatText(value.floatValue);
        case StoredValue::Type::Text:
            if (isCleanUtf8(value.text)) return "t:" + value.text;
            return "x:" + hexBytes(value.text);
    }
    return {};
}

std::optional<StoredValue> decodeStoredText(const std::string& text) {
    // Only the second character is tested, so later colons belong to the value: "t:a:b" holds
    // "a:b". A bare "t:" is a valid empty text, while a bare "i:" fails in wholeNumber.
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    std::string_view body = std::string_view(text).substr(2);
    StoredValue v;
    switch (text[0]) {
        case 'i': {
            auto n = wholeNumber(body);
            if (!n) return std::nullopt;
            v.type = StoredValue::Type::Int;
            v.intValue = *n;
            return v;
        }
        case 'f':
            if (!parseNumber(body, v.floatValue)) return std::nullopt;
            v.type = StoredValue::Type::Float;
            return v;
        case 't':
            v.type = StoredValue::Type::Text;
            v.text.assign(body);
            return v;
        case 'x': {
            auto bytes = bytesOfHex(body);
            if (!bytes) return std::nullopt;
            v.type = StoredValue::Type::Text;
            v.text = std::move(*bytes);
            return v;
        }
        default:
            return std::nullopt;
    }
}

// With "a" and "a-2" taken, the result is "a-3". The key is not reserved; the caller has to store
// under it before asking again.
std::string unusedKey(TextStorage& storage, const std::string& base) {
    std::string key = base;
    for (int n = 2; storage.get(key); ++n) key = base + "-" + std::to_string(n);
    return key;
}

// Chooses one of three starts: storage refused, a save in the database (or no save anywhere), or
// older entries to be moved. The older entries are listed first because the choice depends on
// whether there are any.
BrowserStore::BrowserStore(SaveDatabase& database, OpenedSave opened, TextStorage& legacy, Log& log,
                           Notice notice)
    : KeyValueStore(log), database_(database), legacy_(legacy), notice_(std::move(notice)) {
    std::vector<std::string> old = legacyKeys();
    if (opened.refused) {
        // The earlier form's entries are played from, and left where they are.
        refused_ = true;
        std::vector<std::pair<std::string, std::string>> records;
        for (const std::string& full : old)
            if (std::optional<std::string> text = legacy_.get(full))
                records.emplace_back(full.substr(kPrefix.size()), std::move(*text));
        load(records);
        log_.warning(kStorageRefusedNotice);
        // Set after load, so it replaces a notice about damaged entries that load may have left.
        openNotice_ = kStorageRefusedNotice;
        return;
    }
    if (!opened.records.empty() || old.empty()) {
        load(opened.records);
        // Entries of the earlier form beside a save in the database were moved already.
        for (const std::string& full : old) legacy_.remove(full);
        return;
    }
    std::vector<std::pair<std::string, std::string>> records;
    for (const std::string& full : old)
        if (std::optional<std::string> text = legacy_.get(full))
            records.emplace_back(full.substr(kPrefix.size()), std::move(*text));
    load(records);
    log_.plain("The saved game moves from localStorage to the page's database.");
    migrating_ = true;
    wholeNeeded_ = true;
    // load has already filled committed_, so the whole save can go before the first frame. The
    // older entries stay until transactionEnded sees this arrive, so a failure here loses nothing.
    send(false);
}

void BrowserStore::load(const std::vector<std::pair<std::string, std::string>>& records) {
    for (const auto& [key, text] : records) {
        std::optional<StoredValue> value = decodeStoredText(text);
        if (!value) {
            log_.warning("Stored setting \"" + key +
                         "\" is not a value the game writes; it reads as missing.");
            if (!openNotice_) openNotice_ = kDamagedEntriesNotice;
            continue;
        }
        values_.insert_or_assign(key, std::move(*value));
    }
    // What was loaded counts as already committed, so a start from the database sends nothing
    // until something changes.
    committed_ = values_;
}

// Returns full keys, prefix included, as a separate list, so callers can remove entries while
// looping over it. The same storage holds other things too, hence the prefix test; a key that is
// only the prefix has no name left and is skipped.
std::vector<std::string> BrowserStore::legacyKeys() {
    std::vector<std::string> keys;
    for (std::string& k : legacy_.keys())
        if (k.size() > kPrefix.size() && k.compare(0, kPrefix.size(), kPrefix) == 0)
            keys.push_back(std::move(k));
    return keys;
}

BrowserStore::Keeping BrowserStore::keeping() const {
    if (refused_) return Keeping::Refused;
    return behind_ ? Keeping::Behind : Keeping::Saved;
}

void BrowserStore::write(std::string_view key, const StoredValue& value) {
    std::string k(key);
    // The key is copied here before the next line moves it away.
    changed_.insert(k);
    values_.insert_or_assign(std::move(k), value);
}

void BrowserStore::commit() {
    endFrame();
    // A save that is behind is tried again now and then, not every frame.
    if (behind_ && ++commitsSinceTry_ < kRetryEveryCommits) return;
    send(false);
}

void BrowserStore::endFrame() {
    if (replacedSinceCommit_) {
        // The list of changed keys cannot tell which keys vanished, so after an erase or
        // replacement the whole save has to be written.
        committed_ = values_;
        unsent_.clear();
        wholeNeeded_ = true;
    } else {
        for (const std::string& key : changed_) {
            auto it = values_.find(key);
            if (it == values_.end()) continue;
            committed_.insert_or_assign(it->first, it->second);
            // Several writes to a key within a frame leave one entry with the last value. When the
            // whole save is due, the entry is not needed, as send encodes committed_ itself.
            if (!wholeNeeded_) unsent_[key] = encodeStoredText(it->second);
        }
    }
    changed_.clear();
    replacedSinceCommit_ = false;
}

void BrowserStore::flush() {
    endFrame();
    if (inFlight_ >= kMostOnTheWay)
        pauseWaiting_ = true;
    else
        send(true);
}

void BrowserStore::hold(bool held) {
    held_ = held;
    if (!held_) send(pauseWaiting_);
}

void BrowserStore::send(bool pause) {
    // Only what is new goes: the transactions on their way need no second copy.
    if (refused_ || stopped_ || held_ || (!wholeNeeded_ && unsent_.empty())) return;
    // Frames go one transaction at a time. A pause does not wait for the one on its way (the
    // page may be gone before it ends): it sends everything since the last transaction that
    // ended, so that the database holds one frame's end whichever of the two fails.
    if (inFlight_ > 0 && (!pause || inFlight_ >= kMostOnTheWay)) return;
    if (inFlight_ == 0) {
        // The merged set starts afresh only when nothing is pending. If a first transaction
        // carries key a and a pause adds key b, the second carries both, so it is complete even if
        // the first fails.
        onTheWay_.clear();
        onTheWayWhole_ = false;
    }
    for (auto& [key, text] : unsent_) onTheWay_[key] = std::move(text);
    onTheWayWhole_ = onTheWayWhole_ || wholeNeeded_;
    std::vector<SaveDatabase::Change> changes;
    if (onTheWayWhole_) {
        // Taken from committed_, not values_, since a transaction may start in mid-frame and must
        // not include half a frame's writes.
        for (const auto& [key, value] : committed_)
            changes.push_back({key, encodeStoredText(value)});
    } else {
        for (const auto& [key, text] : onTheWay_) changes.push_back({key, text});
    }
    commitsSinceTry_ = 0;
    unsent_.clear();
    wholeNeeded_ = false;
    ++inFlight_;
    // One flag per transaction, in step with inFlight_. A failed move keeps migrating_ set, so the
    // next whole write carries the flag again.
    migrationOnTheWay_.push_back(migrating_ && onTheWayWhole_);
    database_.send(onTheWayWhole_, changes, pause);
}

void BrowserStore::fellBehind(const char* notice) {
    // A failed transaction changed nothing: the next one writes everything.
    wholeNeeded_ = true;
    unsent_.clear();
    // Compares pointers, not texts, so callers must pass the shared notice constants. A change
    // from full to refused is a different pointer and is told anew.
    if (behind_ == notice) return;  // told once while the save is behind for it
    behind_ = notice;
    log_.warning(notice);
    if (notice_) notice_(notice);
}

void BrowserStore::transactionEnded(SaveDatabase::Outcome outcome) {
    if (inFlight_ == 0) return;
    --inFlight_;
    const bool heldMigration = migrationOnTheWay_.front();
    migrationOnTheWay_.pop_front();
    // The count and queue above are still kept up after a stop, but the outcome no longer has any
    // effect.
    if (stopped_) return;
    using Outcome = SaveDatabase::Outcome;
    switch (outcome) {
        case Outcome::Done:
            if (heldMigration && migrating_) {
                for (const std::string& full : legacyKeys()) legacy_.remove(full);
                migrating_ = false;
            }
            // With two on the way, the first may fail and the second succeed. wholeNeeded_ is then
            // still set, so the good news waits until the full rewrite is through.
            if (behind_ && !wholeNeeded_) {
                behind_ = nullptr;
                log_.plain(kSavedAgainNotice);
                if (notice_) notice_(kSavedAgainNotice);
            }
            if (rewritingCleared_ && !wholeNeeded_) {
                rewritingCleared_ = false;
                log_.plain(kSaveClearedNotice);
                if (notice_) notice_(kSaveClearedNotice);
            }
            break;
        case Outcome::Full:
            fellBehind(kStorageFullNotice);
            break;
        case Outcome::Refused:
            fellBehind(kStorageRefusedNotice);
            break;
        case Outcome::Gone:
            databaseGone();
            return;
    }
    const bool pause = pauseWaiting_;
    pauseWaiting_ = false;
    // Behind, the next try waits for its turn (a pause tries at once).
    if (outcome == Outcome::Done || pause) send(pause);
}

void BrowserStore::databaseGone() {
    if (refused_ || stopped_) return;
    log_.warning("The page's saved game was removed while the game played; it is written again.");
    rewritingCleared_ = true;
    wholeNeeded_ = true;
    unsent_.clear();
    // Does nothing while another transaction is pending or sending is held; wholeNeeded_ stays
    // set, so a later send writes everything. The player is told only once that has succeeded.
    send(false);
}

bool BrowserStore::deleteAll() {
    // Older entries must go as well, or an empty database at the next start would bring them back.
    for (const std::string& k : legacyKeys()) legacy_.remove(k);
    values_.clear();
    changed_.clear();
    // The database is untouched until the next commit. Values written after the erase in the same
    // frame go out with it in one transaction.
    replacedSinceCommit_ = true;
    return true;
}

std::optional<StoredValue> BrowserStore::read(std::string_view key) {
    return readValue(values_, key);
}

std::vector<StoredEntry> BrowserStore::entries() {
    return {values_.begin(), values_.end()};
}

bool BrowserStore::replaceAll(const std::vector<StoredEntry>& entries) {
    values_ = {entries.begin(), entries.end()};
    // Keys noted earlier refer to replaced contents; endFrame takes all of values_ instead.
    changed_.clear();
    replacedSinceCommit_ = true;
    return true;
}

}  // namespace spinville
