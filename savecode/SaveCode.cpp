/*
 * Turns a list of stored entries into one line of printable text and reads such a line back, or
 * refuses it with a sentence on what is wrong. Encoding builds the body, puts its length and two
 * checksums around it and spells the bytes in base64url behind the version prefix. Decoding peels
 * these layers off from the outside in, and later steps rely on the sizes and characters that
 * earlier ones have settled. Writer and reader mirror each other field by field, so a change to
 * one needs the same change to the other.
 */
#include "savecode/SaveCode.h"

#include <array>
#include <set>

#include "platform/core/BitCast.h"

namespace spinville {

namespace {

constexpr std::string_view kMagic = "SPIN";
constexpr size_t kHeaderSize = 8;  // the body's length and the checksum of the prefix and length
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string prefix(int version) {
    return std::string(kMagic) + std::to_string(version) + ".";
}

// ---- little-endian bytes ------------------------------------------------------------------

void putU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void putU32(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xff);
}

// Reads the body front to back; every read fails once the bytes run out.
class Reader {
  public:
    // Keeps only a view, so the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool u16(uint16_t& v) {
        uint32_t wide = 0;
        if (!little(2, wide)) return false;
        v = static_cast<uint16_t>(wide);
        return true;
    }
    bool u32(uint32_t& v) { return little(4, v); }
    bool byte(unsigned char& v) {
        if (at_ >= bytes_.size()) return false;
        v = static_cast<unsigned char>(bytes_[at_++]);
        return true;
    }
    bool text(size_t size, std::string& v) {
        // Compares with what is left instead of adding to at_, because at_ never passes the end
        // while at_ + size could wrap for a huge size.
        if (bytes_.size() - at_ < size) return false;
        v.assign(bytes_.substr(at_, size));
        at_ += size;
        return true;
    }
    size_t left() const { return bytes_.size() - at_; }

  private:
    // Takes nothing and leaves v as it was when too few bytes are left. The low byte comes first:
    // 05 01 gives 5 + 1 * 256 = 261.
    bool little(int count, uint32_t& v) {
        if (left() < static_cast<size_t>(count)) return false;
        v = 0;
        for (int i = 0; i < count; ++i)
            v |= uint32_t{static_cast<unsigned char>(bytes_[at_++])} << (8 * i);
        return true;
    }
    std::string_view bytes_;
    size_t at_ = 0;
};

// Has no bounds check: the caller must know that four bytes exist from `at` on.
uint32_t readU32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return v;
}

// ---- base64url without padding -----------------------------------------------------------

std::string toBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = 0;
        for (size_t j = 0; j < 3; ++j)
            group = (group << 8) | (j < n ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        // n bytes fill n + 1 digits, and digits made only of padding are left out. The single byte
        // 0x4D gives the group 0x4D0000, whose first two digits are 19 and 16, so "TQ".
        for (size_t j = 0; j <= n; ++j) out += kAlphabet[(group >> (18 - 6 * j)) & 63];
    }
    return out;
}

constexpr std::array<int8_t, 256> makeDigitTable() {
    std::array<int8_t, 256> table{};
    for (auto& d : table) d = -1;
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDigits = makeDigitTable();

// Digits whose count leaves a lone last digit cannot come from whole bytes: the code was cut.
std::optional<std::string> fromBase64(std::string_view digits) {
    if (digits.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(digits.size() * 3 / 4);
    uint32_t bits = 0;
    int count = 0;
    for (char c : digits) {
        // Needs digits already checked against the alphabet, as a -1 would set every bit. Older
        // bits may run off the top, since only the lowest `count` are still wanted. "TQ" gives 19
        // * 64 + 16 = 1232 with 12 bits; shifted right by 4 that is 77, or 0x4D, and the last 4
        // bits are dropped.
        bits = (bits << 6) | static_cast<uint32_t>(kDigits[static_cast<unsigned char>(c)]);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xff);
        }
    }
    return out;
}

// ---- reading ---------------------------------------------------------------------------------

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string shownCharacter(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7f) return std::string("'") + c + "'";
    static const char* hex = "0123456789ABCDEF";
    return std::string("the byte 0x") + hex[u >> 4] + hex[u & 15];
}

// "1 byte follows", "3 bytes follow".
std::string bytesFollow(size_t n) {
    return std::to_string(n) + (n == 1 ? " byte follows" : " bytes follow");
}

DecodedSaveCode refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}

const std::string kNotACode = "This is not a Spinville save code (a save code starts with \"" +
                              prefix(kSaveCodeVersion) + "\").";

// The code without blanks, with each character's position in the original text (from 1).
struct Compact {
    std::string text;
    std::vector<size_t> positions;
};

// Both members grow together, so positions[i] belongs to text[i]: in "SP IN" the 'I' has index 2
// and position 4. Positions count bytes.
Compact compact(std::string_view text) {
    Compact c;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isBlank(text[i])) continue;
        c.text += text[i];
        c.positions.push_back(i + 1);
    }
    return c;
}

// "SPIN<version>." at the front: the version, or nullopt when the text has no such prefix.
std::optional<int> versionOf(std::string_view text, size_t& digitsStart) {
    if (!text.starts_with(kMagic)) return std::nullopt;
    size_t at = kMagic.size();
    long version = 0;
    // Six digits at most keep the number well inside an int; a seventh stands where the '.' must
    // be and fails the test below.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - kMagic.size() < 6)
        version = version * 10 + (text[at++] - '0');
    if (at == kMagic.size() || at >= text.size() || text[at] != '.') return std::nullopt;
    digitsStart = at + 1;
    return static_cast<int>(version);
}

// The entries of a body whose checksum matched.
DecodedSaveCode readBody(std::string_view body) {
    const std::string damaged = "This save code is damaged: ";
    Reader in(body);
    uint32_t count = 0;
    if (!in.u32(count)) return refuse(damaged + "it has no count of entries.");
    std::vector<StoredEntry> entries;
    std::set<std::string, std::less<>> seen;
    // Nothing is reserved from the count, so one larger than the bytes can fill simply ends at the
    // first read that fails. A count of 0 gives an empty list that still counts as read.
    for (uint32_t i = 0; i < count; ++i) {
        std::string number = "entry " + std::to_string(i + 1) + " of " + std::to_string(count);
        uint16_t keySize = 0;
        StoredEntry entry;
        unsigned char tag = 0;
        if (!in.u16(keySize) || !in.text(keySize, entry.first) || !in.byte(tag))
            return refuse(damaged + number + " runs past its end.");
        if (entry.first.empty()) return refuse(damaged + number + " has an empty key.");
        const std::string named = number + " (\"" + entry.first + "\")";
        if (!seen.insert(entry.first).second)
            return refuse(damaged + "it holds the key \"" + entry.first + "\" twice.");
        StoredValue& value = entry.second;
        uint32_t word = 0;
        // A failed read only clears this flag; the one test after the switch then discards the
        // half-filled entry for all three types.
        bool whole = true;
        switch (tag) {
            case 'i':
                value.type = StoredValue::Type::Int;
                whole = in.u32(word);
                value.intValue = static_cast<int32_t>(word);
                break;
            case 'f':
                value.type = StoredValue::Type::Float;
                whole = in.u32(word);
                value.floatValue = bitCast<float>(word);
                break;
            case 's':
                value.type = StoredValue::Type::Text;
                // The length has to be read first, which && guarantees; a length of 0 is a valid
                // empty text.
                whole = in.u32(word) && in.text(word, value.text);
                break;
            default:
                return refuse(damaged + named + " has an unknown type " + shownCharacter(tag) +
                              ".");
        }
        if (!whole) return refuse(damaged + named + " runs past its end.");
        entries.push_back(std::move(entry));
    }
    if (in.left() > 0)
        return refuse("This save code is padded: " + bytesFollow(in.left()) + " its last entry.");
    return {std::move(entries), {}};
}

}  // namespace

// The inversions at the start and end cancel between chained calls, so crc32(b, crc32(a)) equals
// the checksum of a followed by b. Encoder and decoder use this to cover the prefix without
// joining strings.
uint32_t crc32(std::string_view bytes, uint32_t crc) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (char b : bytes) crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xff] ^ (crc >> 8);
    return ~crc;
}

std::string encodeSaveCode(const std::vector<StoredEntry>& entries) {
    std::string body;
    putU32(body, static_cast<uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        putU16(body, static_cast<uint16_t>(key.size()));
        body += key;
        switch (value.type) {
            case StoredValue::Type::Int:
                body += 'i';
                putU32(body, static_cast<uint32_t>(value.intValue));
                break;
            case StoredValue::Type::Float:
                body += 'f';
                // The bits are copied, not the number converted, so a fraction loses nothing and
                // -0 stays -0.
                putU32(body, bitCast<uint32_t>(value.floatValue));
                break;
            case StoredValue::Type::Text:
                body += 's';
                putU32(body, static_cast<uint32_t>(value.text.size()));
                body += value.text;
                break;
        }
    }
    const std::string head = prefix(kSaveCodeVersion);
    std::string payload;
    putU32(payload, static_cast<uint32_t>(body.size()));
    // The argument is worked out before putU32 appends, so this checksum covers the prefix and the
    // four length bytes only.
    putU32(payload, crc32(payload, crc32(head)));
    payload += body;
    // Covers the length, the first checksum and the body as well. An empty list makes a body of 4
    // bytes, a payload of 8 + 4 + 4 = 16 and, with 22 digits, a code of 28 characters.
    putU32(payload, crc32(payload, crc32(head)));
    return head + toBase64(payload);
}

DecodedSaveCode decodeSaveCode(std::string_view text) {
    if (text.size() > kSaveCodeMaxLength)
        return refuse("This text is far too long to be a save code (" +
                      std::to_string(text.size()) + " bytes).");
    Compact code = compact(text);
    if (code.text.empty())
        return refuse("The text is empty: a save code starts with \"" + prefix(kSaveCodeVersion) +
                      "\".");
    size_t digitsStart = 0;
    std::optional<int> version = versionOf(code.text, digitsStart);
    if (!version) return refuse(kNotACode);
    if (*version != kSaveCodeVersion)
        return refuse("This save code has version " + std::to_string(*version) +
                      ", which this game does not know (it reads version " +
                      std::to_string(kSaveCodeVersion) + ").");

    std::string_view digits = std::string_view(code.text).substr(digitsStart);
    for (size_t i = 0; i < digits.size(); ++i) {
        char c = digits[i];
        // For "SPIN1.A*" digitsStart is 6 and i is 1, so the '*' is reported from positions[7] as
        // character 8.
        size_t position = code.positions[digitsStart + i];
        if (c == '=')
            return refuse("This save code is padded with '=' at character " +
                          std::to_string(position) + "; a save code has no '='.");
        if (kDigits[static_cast<unsigned char>(c)] < 0)
            return refuse("This save code holds " + shownCharacter(c) + " at character " +
                          std::to_string(position) + ", which no save code holds.");
    }
    std::optional<std::string> payload = fromBase64(digits);
    const std::string cut = "This save code is truncated: ";
    const std::string changed =
        "This save code's checksum does not match: it was changed or damaged on the way.";
    if (!payload || payload->size() < kHeaderSize)
        return refuse(cut + "it ends before its first entry.");
    const uint32_t headCrc = crc32(prefix(*version));
    // The length is tested on its own first; otherwise a damaged one would be reported as a cut or
    // padded code.
    if (crc32(std::string_view(*payload).substr(0, 4), headCrc) != readU32(*payload, 4))
        return refuse(changed);
    // Added in 64 bits, as a length near the top of 32 bits would wrap: 0xFFFFFFFF + 12 would come
    // out as 11.
    const uint64_t whole = kHeaderSize + uint64_t{readU32(*payload, 0)} + 4;
    if (payload->size() < whole)
        return refuse(cut + "it holds " + std::to_string(payload->size()) + " of its " +
                      std::to_string(whole) + " bytes.");
    if (payload->size() > whole)
        return refuse("This save code is padded: " + bytesFollow(payload->size() - whole) +
                      " its end.");
    // The payload is now exactly `whole` bytes long, so its last four are the closing checksum.
    std::string_view checked = std::string_view(*payload).substr(0, whole - 4);
    if (crc32(checked, headCrc) != readU32(*payload, whole - 4)) return refuse(changed);
    // The view points into payload, but Reader::text copies keys and texts out, so the result
    // outlives it.
    return readBody(checked.substr(kHeaderSize));
}

}  // namespace spinville
