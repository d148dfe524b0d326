/*
 * Turns typed values into tagged bytes and back, and gives every store its typed reads and writes.
 * A typed read goes through the store's own read, then a type check that logs a mismatch and lets
 * the caller's fallback stand in. A typed write builds a StoredValue and hands it to the store's
 * own write. The encoding functions keep no state; decoding relies on the tag and size check to
 * reject bytes that do not fit.
 */
#include "platform/store/StoredValue.h"

#include <cmath>

namespace spinville {

std::string_view storedTypeName(StoredValue::Type type) {
    switch (type) {
        case StoredValue::Type::Int:
            return "int";
        case StoredValue::Type::Float:
            return "float";
        case StoredValue::Type::Text:
            return "text";
    }
    // Reached by a number that matches no case, such as one cast to Type.
    return "unknown";
}

std::string typeMismatchWarning(std::string_view key, StoredValue::Type stored,
                                StoredValue::Type asked) {
    // Only "int" starts with a vowel. A text under coins read as an int gives: Stored setting
    // "coins" holds a text, not an int; it reads as missing.
    auto article = [](StoredValue::Type t) { return t == StoredValue::Type::Int ? "an " : "a "; };
    std::string line = "Stored setting \"";
    line += key;
    line += "\" holds ";
    line += article(stored);
    line += storedTypeName(stored);
    line += ", not ";
    line += article(asked);
    line += storedTypeName(asked);
    line += "; it reads as missing.";
    return line;
}

std::string nonFiniteWarning(std::string_view key) {
    return "Stored setting \"" + std::string(key) +
           "\" holds a float that is not a finite number; it reads as missing.";
}

std::optional<StoredValue> readValue(const StoredEntries& values, std::string_view key) {
    // The map's std::less<> compares a string_view directly, so no temporary string is built for
    // the lookup. The caller gets a copy and cannot change the map through it.
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

// ---- the typed reads and writes of every store --------------------------------------------

namespace {

// The value under `key` if it has the type asked for; a value of another type warns.
std::optional<StoredValue> typedRead(KeyValueStore& store, std::string_view key,
                                     StoredValue::Type asked, Log& log) {
    std::optional<StoredValue> v = store.read(key);
    // An absent key passes through without a warning. Nothing is converted: an int 5 read with
    // getFloat and fallback 1.5 warns and gives 1.5, and the stored 5 stays as it is.
    if (v && v->type != asked) {
        log.warning(typeMismatchWarning(key, v->type, asked));
        return std::nullopt;
    }
    return v;
}

}  // namespace

int32_t KeyValueStore::getInt(std::string_view key, int32_t fallback) {
    std::optional<StoredValue> v = typedRead(*this, key, StoredValue::Type::Int, log_);
    return v ? v->intValue : fallback;
}

// No play makes an amount infinite or not a number, and one such amount would stay so for good.
float KeyValueStore::getFloat(std::string_view key, float fallback) {
    std::optional<StoredValue> v = typedRead(*this, key, StoredValue::Type::Float, log_);
    if (!v) return fallback;
    if (!std::isfinite(v->floatValue)) {
        log_.warning(nonFiniteWarning(key));
        return fallback;
    }
    return v->floatValue;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view fallback) {
    std::optional<StoredValue> v = typedRead(*this, key, StoredValue::Type::Text, log_);
    return v ? std::move(v->text) : std::string(fallback);
}

void KeyValueStore::setInt(std::string_view key, int32_t value) {
    StoredValue v;
    v.type = StoredValue::Type::Int;
    v.intValue = value;
    write(key, v);
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    StoredValue v;
    v.type = StoredValue::Type::Float;
    v.floatValue = value;
    write(key, v);
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    StoredValue v;
    v.type = StoredValue::Type::Text;
    v.text.assign(value);
    write(key, v);
}

namespace stored_encoding {

std::optional<StoredValue::Type> typeOf(const void* data, size_t size) {
    // Must come before the tag is looked at, since empty input has no first byte.
    if (size == 0) return std::nullopt;
    switch (static_cast<const unsigned char*>(data)[0]) {
        case kIntTag:
            // A number must be exactly five bytes, tag included, so a cut or overlong one is
            // rejected. A text may have any length; the tag alone is the empty text.
            if (size == kNumberSize) return StoredValue::Type::Int;
            return std::nullopt;
        case kFloatTag:
            if (size == kNumberSize) return StoredValue::Type::Float;
            return std::nullopt;
        case kTextTag:
            return StoredValue::Type::Text;
        default:
            return std::nullopt;
    }
}

std::string encode(const StoredValue& value) {
    unsigned char number[kNumberSize];
    switch (value.type) {
        case StoredValue::Type::Int:
            encodeInt(value.intValue, number);
            break;
        case StoredValue::Type::Float:
            encodeFloat(value.floatValue, number);
            break;
        case StoredValue::Type::Text:
            // The cast is needed to join the tag to a std::string, which holds char. The text "ab"
            // becomes the three bytes s, a, b.
            return static_cast<char>(kTextTag) + value.text;
    }
    return std::string(reinterpret_cast<const char*>(number), kNumberSize);
}

std::optional<StoredValue> decode(const void* data, size_t size) {
    std::optional<StoredValue::Type> type = typeOf(data, size);
    if (!type) return std::nullopt;
    const auto* payload = static_cast<const unsigned char*>(data) + 1;
    StoredValue value;
    value.type = *type;
    switch (*type) {
        case StoredValue::Type::Int:
            // The size check in typeOf guarantees these four bytes. They start one byte past the
            // tag and may be unaligned, hence memcpy. The bytes keep the machine's own order, as
            // in encodeInt.
            std::memcpy(&value.intValue, payload, 4);
            break;
        case StoredValue::Type::Float:
            std::memcpy(&value.floatValue, payload, 4);
            break;
        case StoredValue::Type::Text:
            // The length comes from the size, not from a terminator, so zero bytes inside a text
            // survive.
            value.text.assign(reinterpret_cast<const char*>(payload), size - 1);
            break;
    }
    return value;
}

}  // namespace stored_encoding

}  // namespace spinville
