#pragma once
// The one-byte-tag encoding of typed values that the on-disk store uses, the warning lines of
// the typed reads, and (in StoredValue.cpp) the typed reads and writes of every store.
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"

namespace spinville {

std::string_view storedTypeName(StoredValue::Type type);  // "int", "float", "text"

// The warning line for a key read with another type than the one it holds.
std::string typeMismatchWarning(std::string_view key, StoredValue::Type stored,
                                StoredValue::Type asked);

// The warning line for a stored float that is infinite or not a number: no play makes one, so it
// reads as missing.
std::string nonFiniteWarning(std::string_view key);

// The values of a store that keeps them in memory, by key.
using StoredEntries = std::map<std::string, StoredValue, std::less<>>;

// The value under `key` in such a store's values; nullopt when absent.
std::optional<StoredValue> readValue(const StoredEntries& values, std::string_view key);

namespace stored_encoding {
// A value is its type tag, then the four bytes of an int or a float, or the bytes of a text.
inline constexpr unsigned char kIntTag = 'i';
inline constexpr unsigned char kFloatTag = 'f';
inline constexpr unsigned char kTextTag = 's';
inline constexpr size_t kNumberSize = 1 + 4;

inline void encodeInt(int32_t value, unsigned char out[kNumberSize]) {
    out[0] = kIntTag;
    std::memcpy(out + 1, &value, 4);
}
inline void encodeFloat(float value, unsigned char out[kNumberSize]) {
    out[0] = kFloatTag;
    std::memcpy(out + 1, &value, 4);
}

// The type of encoded bytes; nullopt when they are no value of this encoding.
std::optional<StoredValue::Type> typeOf(const void* data, size_t size);
// The tag and bytes of a value, as the on-disk store keeps it.
std::string encode(const StoredValue& value);
// Decodes bytes read from the store; nullopt when they are no value of this encoding.
std::optional<StoredValue> decode(const void* data, size_t size);
}  // namespace stored_encoding

}  // namespace spinville
