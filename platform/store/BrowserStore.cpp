/*
 * Keeps the game's settings in a page's text storage, with a typed copy in memory that answers the
 * reads. The constructor fills the copy by decoding the prefixed entries and leaves out those it
 * cannot decode. After that a write goes to the storage first and then to the copy, which takes
 * the value even when the storage refuses it. Values are stored as a one-letter type tag, a colon
 * and a body, so the type survives in a store of plain texts.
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
    // Each pass consumes one whole character. For E2 82 AC the lead byte gives 2, the next two
    // shift in six bits apiece, and the result 0x20AC passes because three bytes must encode at
    // least 0x800.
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
        if (i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // C0 80 ends here: it decodes to 0, below the 0x80 that two bytes must reach.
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
        auto c = static_cast<unsigned char>(ch);
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

std::optional<std::string> bytesOfHex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // A pair such as "1g" parses as 1 but stops one character early, so the end check is what
        // rejects it.
        if (ec != std::errc{} || end != hex.data() + i + 2) return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

std::optional<int32_t> wholeNumber(std::string_view text) {
    int32_t value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// Text that a page string would not carry unchanged goes out as hex under its own tag: the single
// byte FF becomes "x:ff".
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
    // "t:" alone is valid and gives an empty text, while "i:" alone fails later in wholeNumber.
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

BrowserStore::BrowserStore(TextStorage& storage, Log& log, Notice notice)
    : KeyValueStore(log), storage_(storage), notice_(std::move(notice)) {
    for (const std::string& full : gameKeys()) {
        std::string key = full.substr(kPrefix.size());
        std::optional<std::string> text = storage_.get(full);
        std::optional<StoredValue> value = text ? decodeStoredText(*text) : std::nullopt;
        if (!value) {
            log_.warning("Stored setting \"" + key +
                         "\" is not a value the game writes; it reads as missing.");
            // Only recorded here, not sent through notice_. The entry itself stays in the storage
            // until its key is rewritten or the game's keys are erased.
            openNotice_ = kDamagedEntriesNotice;
            continue;
        }
        values_.emplace(std::move(key), std::move(*value));
    }
}

// Returns a separate list of full names, so callers can remove entries while looping over it. Keys
// without the prefix are left out, which keeps deleteAll off the page's other data.
std::vector<std::string> BrowserStore::gameKeys() {
    std::vector<std::string> keys;
    for (std::string& k : storage_.keys())
        if (k.size() > kPrefix.size() && k.compare(0, kPrefix.size(), kPrefix) == 0)
            keys.push_back(std::move(k));
    return keys;
}

bool BrowserStore::put(const std::string& key, const StoredValue& value) {
    return storage_.set(kPrefix + key, encodeStoredText(value));
}

// unsaved_ holds keys whose last write was refused. The warning and notice go out only when the
// set stops being empty, so a run of failures is reported once, until the set has emptied again.
void BrowserStore::wrote(const std::string& key, bool ok) {
    if (ok) {
        unsaved_.erase(key);
        return;
    }
    if (unsaved_.empty()) {
        log_.warning(kStorageFullNotice);
        if (notice_) notice_(kStorageFullNotice);
    }
    unsaved_.insert(key);
}

void BrowserStore::write(std::string_view key, const StoredValue& value) {
    std::string k(key);
    wrote(k, put(k, value));
    values_.insert_or_assign(std::move(k), value);
}

bool BrowserStore::deleteAll() {
    for (const std::string& k : gameKeys()) storage_.remove(k);
    values_.clear();
    unsaved_.clear();
    return true;
}

std::optional<StoredValue> BrowserStore::read(std::string_view key) {
    return readValue(values_, key);
}

std::vector<StoredEntry> BrowserStore::entries() {
    return {values_.begin(), values_.end()};
}

// Old entries go first to free their room, and values_ changes only once all new ones are stored.
// After a refusal it still holds the old contents, from which the storage is refilled.
bool BrowserStore::replaceAll(const std::vector<StoredEntry>& entries) {
    auto writeAll = [this](const auto& list) {
        for (const std::string& k : gameKeys()) storage_.remove(k);
        for (const auto& [key, value] : list)
            if (!put(key, value)) return false;
        return true;
    };
    if (writeAll(entries)) {
        values_ = {entries.begin(), entries.end()};
        unsaved_.clear();
        return true;
    }
    // What was there before fitted, and fits again once the new entries are gone.
    writeAll(values_);
    return false;
}

}  // namespace spinville
