#pragma once
// The save code: the whole saved game, every key of the store with its type and value, as one
// line of text that survives copy and paste through chats and mail. It reads the same on every
// target: numbers are little-endian and floats keep their exact bits.
//
//     SPIN1.<base64url of the payload, no '=' padding>
//
// The payload is the body's length (uint32), a CRC-32 of the prefix "SPIN1." and the length
// (uint32), the body, and a CRC-32 of the prefix and all the payload before it (uint32): a cut
// or lengthened code shows as such, a changed one as a checksum that does not match. The body is
// the number of entries (uint32), then for each entry its key (uint16 length, bytes), its type tag
// ('i', 'f' or 's') and its value: the four bytes of an int32 or of a float's bits, or a text
// (uint32 length, bytes).
//
// Blanks and line breaks anywhere in a code are skipped, so a code wrapped by a mail program
// still reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/KeyValueStore.h"

namespace spinville {

inline constexpr int kSaveCodeVersion = 1;
// Longer texts are not read at all (a grown save's code is a few kilobytes).
inline constexpr size_t kSaveCodeMaxLength = 4 << 20;

std::string encodeSaveCode(const std::vector<StoredEntry>& entries);

struct DecodedSaveCode {
    std::optional<std::vector<StoredEntry>> entries;  // set when the code reads
    std::string error;                                // why it does not, otherwise
};

// Reads a code back. A code that does not read gives one sentence naming what is wrong.
DecodedSaveCode decodeSaveCode(std::string_view text);

// CRC-32 (the polynomial of zip and PNG) of `bytes`, continuing from `crc`.
uint32_t crc32(std::string_view bytes, uint32_t crc = 0);

}  // namespace spinville
