/*
 * Builds the header and the records of a save file, and reads a file's bytes back into entries.
 * Every record is summed from a seed that checksumSeed derives from the file id, and carries a
 * sequence number that read expects to rise. The writers that fill a caller's buffer store length,
 * body and checksum in that order, and need the buffer sized beforehand. read checks the header,
 * replays records until one fails, then decides whether that failure is damage.
 */
#include "platform/store/SaveFormat.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

#include "platform/store/StoredValue.h"

namespace spinville::save_format {

namespace {

constexpr char kMagic[8] = {'S', 'P', 'I', 'N', 'S', 'A', 'V', 'E'};
constexpr uint32_t kVersion = 3;
constexpr uint32_t kMarkedVersion = 2;  // the first with sync marks
constexpr uint32_t kFirstVersion = 1;
constexpr size_t kFirstHeaderSize = 32;

// Each entry is what one byte becomes after eight one-bit steps, so crc32 needs one lookup per
// byte.
constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = makeCrcTable();

void put16(unsigned char* out, uint32_t v) {
    out[0] = static_cast<unsigned char>(v);
    out[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put64(unsigned char* out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t get16(const unsigned char* in) {
    return in[0] | (uint32_t{in[1]} << 8);
}
uint32_t get32(const unsigned char* in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{in[i]} << (8 * i);
    return v;
}
uint64_t get64(const unsigned char* in) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t{in[i]} << (8 * i);
    return v;
}

// A record is written length first, checksum last: a process killed in between leaves a record
// whose checksum fails, followed by zeros, which reads as the end of the file.
void open(unsigned char* record, size_t bodySize) {
    put32(record, static_cast<uint32_t>(bodySize));
    // Holds the compiler to this order and does nothing more: when the bytes reach the disk is a
    // separate matter, which the sync marks account for.
    std::atomic_signal_fence(std::memory_order_seq_cst);
}
void seal(unsigned char* record, uint32_t seed, size_t bodySize) {
    uint32_t crc = ~crc32(seed, record + kRecordHeaderSize, bodySize);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    put32(record + 4, crc);
}

unsigned char* writeBodyPrefix(unsigned char* out, uint64_t sequence, unsigned char op) {
    put64(out, sequence);
    out[8] = op;
    return out + kBodyPrefixSize;
}

// Reads the operands of one body into `entries`; false when they do not parse.
class BodyReader {
  public:
    BodyReader(const unsigned char* body, size_t size, bool frames)
        : at_(body), end_(body + size), frames_(frames) {}

    // The body must hold at least kBodyPrefixSize bytes, which read checks first; read also takes
    // the sequence number, so it is skipped here. On false, entries is unchanged, because each
    // operation parses into locals before it touches the map.
    bool apply(StoredEntries& entries) {
        at_ += 8;
        unsigned char op = *at_++;
        if (op == kSetOp) {
            std::string key;
            if (!readKey(key)) return false;
            auto value = stored_encoding::decode(at_, static_cast<size_t>(end_ - at_));
            if (!value) return false;
            entries.insert_or_assign(std::move(key), std::move(*value));
            return true;
        }
        if (op == kFrameOp && frames_) {
            // Merged only once the whole record parsed: a frame lands whole or not at all.
            StoredEntries written;
            if (!readEntries(written)) return false;
            // map::merge moves over only the keys that written lacks, so the frame's values win:
            // {a:1, b:2} with a frame {b:3} gives {a:1, b:3}.
            written.merge(entries);
            entries = std::move(written);
            return true;
        }
        StoredEntries all;
        if (op != kAllOp || !readEntries(all)) return false;
        entries = std::move(all);
        return true;
    }

  private:
    size_t left() const { return static_cast<size_t>(end_ - at_); }
    // A count, then each key and value, up to the end of the body.
    bool readEntries(StoredEntries& into) {
        if (left() < 4) return false;
        uint32_t count = get32(at_);
        at_ += 4;
        // A count larger than the body can back fails at the first missing field, since each read
        // is preceded by a test of left().
        for (uint32_t i = 0; i < count; ++i) {
            std::string key;
            if (!readKey(key) || left() < 4) return false;
            uint32_t size = get32(at_);
            at_ += 4;
            if (size > left()) return false;
            auto value = stored_encoding::decode(at_, size);
            if (!value) return false;
            at_ += size;
            into.insert_or_assign(std::move(key), std::move(*value));
        }
        return at_ == end_;
    }
    bool readKey(std::string& key) {
        if (left() < 2) return false;
        size_t size = get16(at_);
        at_ += 2;
        if (size > left()) return false;
        key.assign(reinterpret_cast<const char*>(at_), size);
        at_ += size;
        return true;
    }

    const unsigned char* at_;
    const unsigned char* end_;
    bool frames_;  // the file's version knows 'F' records
};

bool allZero(const unsigned char* from, const unsigned char* to) {
    for (; from < to; ++from)
        if (*from) return false;
    return true;
}

}  // namespace

// Returns the running state without the final inversion, so a result can be passed in again to
// continue over more bytes; callers apply ~ when they store or compare a sum.
uint32_t crc32(uint32_t crc, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ p[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

uint32_t checksumSeed(uint64_t fileId) {
    unsigned char id[8];
    put64(id, fileId);
    return crc32(0xffffffffu, id, sizeof id);
}

std::string header(uint64_t fileId, uint32_t size) {
    unsigned char bytes[kHeaderSize] = {};
    std::memcpy(bytes, kMagic, sizeof kMagic);
    put32(bytes + 8, kVersion);
    put64(bytes + 16, fileId);
    put32(bytes + 24, size);
    // Covers bytes 0 to 27 only, so the marks from byte 32 on can be rewritten without touching
    // this sum. It does not use the file's seed, because a reader learns the file id from this
    // same header.
    put32(bytes + 28, ~crc32(0xffffffffu, bytes, 28));
    return std::string(reinterpret_cast<const char*>(bytes), kHeaderSize);
}

// Slot 0 starts at byte 32 of the header and slot 1 at byte 48. The seed ties the mark to this
// file, as it does the records.
void writeSyncMark(unsigned char* header, uint32_t seed, int slot, uint64_t end) {
    unsigned char* mark = header + kMarkOffset + kMarkSize * static_cast<size_t>(slot);
    put64(mark, end);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    put32(mark + 8, ~crc32(seed, mark, 8));
}

// A key of 5 bytes with an encoded int of 5 takes 8 + 9 + 2 + 5 + 5 = 29 bytes. The value's size
// is not stored: it is whatever follows the key.
size_t setRecordSize(std::string_view key, size_t encodedValueSize) {
    return kRecordHeaderSize + kBodyPrefixSize + 2 + key.size() + encodedValueSize;
}

// The key's length is stored in 16 bits, so the key must not exceed kMaxKeySize: a longer one
// would have its length cut while all its bytes are copied.
void writeSetRecord(unsigned char* out, uint32_t seed, uint64_t sequence, std::string_view key,
                    const unsigned char* encodedValue, size_t encodedValueSize) {
    open(out, setRecordSize(key, encodedValueSize) - kRecordHeaderSize);
    unsigned char* at = writeBodyPrefix(out + kRecordHeaderSize, sequence, kSetOp);
    put16(at, static_cast<uint32_t>(key.size()));
    std::memcpy(at + 2, key.data(), key.size());
    at += 2 + key.size();
    std::memcpy(at, encodedValue, encodedValueSize);
    seal(out, seed, setRecordSize(key, encodedValueSize) - kRecordHeaderSize);
}

void writeSetTextRecord(unsigned char* out, uint32_t seed, uint64_t sequence, std::string_view key,
                        std::string_view text) {
    open(out, setRecordSize(key, 1 + text.size()) - kRecordHeaderSize);
    unsigned char* at = writeBodyPrefix(out + kRecordHeaderSize, sequence, kSetOp);
    put16(at, static_cast<uint32_t>(key.size()));
    std::memcpy(at + 2, key.data(), key.size());
    at += 2 + key.size();
    *at++ = stored_encoding::kTextTag;
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    seal(out, seed, setRecordSize(key, 1 + text.size()) - kRecordHeaderSize);
}

// Built in a string of its own, so the length and checksum can wait until the size is known;
// copyRecord keeps the careful order when the record goes into the file. No entries give a body of
// 13 bytes with a count of 0.
std::string allRecord(uint32_t seed, uint64_t sequence, const StoredEntries& entries) {
    std::string record(kRecordHeaderSize + kBodyPrefixSize + 4, '\0');
    auto* prefix = reinterpret_cast<unsigned char*>(record.data());
    writeBodyPrefix(prefix + kRecordHeaderSize, sequence, kAllOp);
    put32(prefix + kRecordHeaderSize + kBodyPrefixSize, static_cast<uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        std::string bytes = stored_encoding::encode(value);
        unsigned char sizes[6];
        put16(sizes, static_cast<uint32_t>(key.size()));
        record.append(reinterpret_cast<const char*>(sizes), 2);
        record += key;
        put32(sizes, static_cast<uint32_t>(bytes.size()));
        record.append(reinterpret_cast<const char*>(sizes), 4);
        record += bytes;
    }
    auto* out = reinterpret_cast<unsigned char*>(record.data());
    put32(out, static_cast<uint32_t>(record.size() - kRecordHeaderSize));
    put32(out + 4, ~crc32(seed, out + kRecordHeaderSize, record.size() - kRecordHeaderSize));
    return record;
}

size_t frameRecordSize(size_t entriesSize) {
    return kRecordHeaderSize + allBodySize(entriesSize);
}

// entriesSize must be exactly the sum of entrySize over these entries: the stored length and the
// summed range come from it, while the loop writes whatever the entries take. Values are encoded
// in place, without a string for each.
void writeFrameRecord(unsigned char* out, uint32_t seed, uint64_t sequence,
                      const FrameEntry* entries, size_t count, size_t entriesSize) {
    const size_t bodySize = allBodySize(entriesSize);
    open(out, bodySize);
    unsigned char* at = writeBodyPrefix(out + kRecordHeaderSize, sequence, kFrameOp);
    put32(at, static_cast<uint32_t>(count));
    at += 4;
    for (size_t i = 0; i < count; ++i) {
        const auto& [key, value] = *entries[i];
        put16(at, static_cast<uint32_t>(key.size()));
        std::memcpy(at + 2, key.data(), key.size());
        at += 2 + key.size();
        if (value.type == StoredValue::Type::Text) {
            // The text "ab" under the key "k" is stored with size 3 and takes 2 + 1 + 4 + 3 = 10
            // bytes, as entrySize counts it.
            put32(at, static_cast<uint32_t>(1 + value.text.size()));
            at[4] = stored_encoding::kTextTag;
            if (!value.text.empty()) std::memcpy(at + 5, value.text.data(), value.text.size());
            at += 5 + value.text.size();
            continue;
        }
        put32(at, static_cast<uint32_t>(stored_encoding::kNumberSize));
        if (value.type == StoredValue::Type::Int)
            stored_encoding::encodeInt(value.intValue, at + 4);
        else
            stored_encoding::encodeFloat(value.floatValue, at + 4);
        at += 4 + stored_encoding::kNumberSize;
    }
    seal(out, seed, bodySize);
}

void copyRecord(unsigned char* out, std::string_view record) {
    // The source record already has its checksum, so one memcpy of the whole could store it before
    // the body; three copies keep it last.
    std::memcpy(out, record.data(), 4);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(out + kRecordHeaderSize, record.data() + kRecordHeaderSize,
                record.size() - kRecordHeaderSize);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(out + 4, record.data() + 4, 4);
}

namespace {

// The later of the two marks that check out; 0 when none does.
size_t syncMark(const unsigned char* bytes, uint32_t seed) {
    uint64_t end = 0;
    for (size_t slot = 0; slot < 2; ++slot) {
        const unsigned char* mark = bytes + kMarkOffset + kMarkSize * slot;
        // A mark that fails its sum is passed over, so the other one decides. Taking the larger
        // end spares the reader from knowing which slot was written last.
        if (~crc32(seed, mark, 8) == get32(mark + 8)) end = std::max(end, get64(mark));
    }
    // Clamped so that where size_t has 32 bits a larger end does not wrap to a small one.
    return static_cast<size_t>(std::min<uint64_t>(end, SIZE_MAX));
}

}  // namespace

std::optional<Contents> read(const unsigned char* bytes, size_t size, std::string* why) {
    auto fail = [why](const char* reason) -> std::optional<Contents> {
        *why = reason;
        return std::nullopt;
    };
    if (size == 0) return fail("the file is empty");
    if (size < kFirstHeaderSize || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return fail("not a save file");
    if (~crc32(0xffffffffu, bytes, 28) != get32(bytes + 28)) return fail("its header is damaged");
    uint32_t version = get32(bytes + 8);
    if (version != kVersion && version != kMarkedVersion && version != kFirstVersion)
        return fail("it was saved by another version of the game");
    const bool marked = version != kFirstVersion;
    size_t headerSize = marked ? kHeaderSize : kFirstHeaderSize;
    if (size < headerSize) return fail("its header is damaged");

    Contents contents;
    contents.fileId = get64(bytes + 16);
    const uint32_t seed = checksumSeed(contents.fileId);
    size_t at = headerSize;
    bool first = true;
    size_t records = 0;
    size_t stop = size;  // where a record that did not check out claimed to end
    while (size - at >= kRecordHeaderSize) {
        uint32_t bodySize = get32(bytes + at);
        const unsigned char* body = bytes + at + kRecordHeaderSize;
        size_t room = size - at - kRecordHeaderSize;
        // Comparing with room, rather than adding bodySize to at, cannot overflow and keeps at
        // within size. Zeros behind the last record read as a length of 0 and stop here.
        if (bodySize < kBodyPrefixSize || bodySize > kLargestBody || bodySize > room) {
            stop = at;
            break;
        }
        uint64_t sequence = get64(body);
        // Earlier versions gave the write that filled a file the number of the rebuilt file's
        // opening record: that one record may repeat it.
        bool rising =
            sequence > contents.sequence || (sequence == contents.sequence && records == 1);
        // The order matters: apply changes contents.entries, so it runs only on a record whose
        // checksum, place and sequence have passed. Records numbered 7, 7, 8 are all taken; with
        // 7, 8, 8 reading stops at the second 8.
        bool sound = ~crc32(seed, body, bodySize) == get32(bytes + at + 4) &&
                     (first ? body[8] == kAllOp : rising) &&
                     BodyReader(body, bodySize, version == kVersion).apply(contents.entries);
        if (!sound) {
            stop = at + kRecordHeaderSize + bodySize;
            break;
        }
        contents.sequence = sequence;
        first = false;
        ++records;
        at += kRecordHeaderSize + bodySize;
    }
    if (first) return fail("its first record is damaged");
    contents.end = at;
    // With records that end at 200, a mark of 260 means damage, while a mark of 200 makes whatever
    // follows the file's ordinary end.
    if (marked) {
        // Also a file shorter than its synced records: it lost some of them.
        contents.damagedTail = at < syncMark(bytes, seed);
        return contents;
    }
    // A record cut short by a killed process leaves its claimed length; beyond it, and beyond
    // the last record, a file of version 1 holds only zeros.
    if (at < size) {
        bool zeros = allZero(bytes + at, bytes + size);
        // If the records end at 100 and a failed one claims a body of 20, stop is 128: zeros from
        // there on mean a cut write, whatever bytes 100 to 127 hold. After an unusable length stop
        // equals at, and only the first test counts.
        bool cutShort = stop > at && stop <= size && allZero(bytes + stop, bytes + size);
        contents.damagedTail = !zeros && !cutShort;
    }
    // A file shorter than the size in its header has lost its end, even when each record left in
    // it checks out.
    if (size < get32(bytes + 24)) contents.damagedTail = true;
    return contents;
}

}  // namespace spinville::save_format
