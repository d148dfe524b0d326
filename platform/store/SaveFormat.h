#pragma once
// The save file: a header, then records, each with its length and a checksum.
//
//   header   "SPINSAVE", format version, a random file id, the file's size when it was built,
//            a checksum of the header
//   record   body length (u32), CRC-32 of the file id and the body (u32), body
//   body     sequence number (u64), an operation, its operands:
//              'S'  one key and its value
//              'A'  the whole contents: a count, then each key and value (0 keys: erase all)
//
// The file opens with an 'A' record (the contents when it was built); every write appends one
// record. Reading stops at the first record that does not check out. The checksum covers the
// file id, so a stale record of another file never passes for one of this file. Values are
// stored with the one-byte-tag encoding of StoredValue.h. All numbers are little-endian.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/StoredValue.h"

namespace spinville {

namespace save_format {

inline constexpr size_t kHeaderSize = 32;
inline constexpr size_t kRecordHeaderSize = 8;  // length, checksum
inline constexpr size_t kBodyPrefixSize = 9;    // sequence number, operation
inline constexpr unsigned char kSetOp = 'S';
inline constexpr unsigned char kAllOp = 'A';
inline constexpr size_t kMaxKeySize = 0xffff;

uint32_t crc32(uint32_t crc, const void* data, size_t size);

// The running checksum of a file's records, started from its id.
uint32_t checksumSeed(uint64_t fileId);

// `size`: what the file was made to hold (a shorter file was cut off).
std::string header(uint64_t fileId, uint32_t size);

// Record sizes, and the writers that fill exactly that many bytes at `out`.
size_t setRecordSize(std::string_view key, size_t encodedValueSize);
void writeSetRecord(unsigned char* out, uint32_t seed, uint64_t sequence, std::string_view key,
                    const unsigned char* encodedValue, size_t encodedValueSize);
// A text value written straight behind its tag, without building it first.
void writeSetTextRecord(unsigned char* out, uint32_t seed, uint64_t sequence, std::string_view key,
                        std::string_view text);
std::string allRecord(uint32_t seed, uint64_t sequence, const StoredEntries& entries);
// Copies a whole record into the file in the order the writers above keep.
void copyRecord(unsigned char* out, std::string_view record);

// What a file's bytes hold.
struct Contents {
    StoredEntries entries;
    uint64_t sequence = 0;  // of the last record read
    uint64_t fileId = 0;
    size_t end = 0;  // where the records that checked out end
    // Bytes past `end` that are neither zero nor a record cut short by a stop, or a file shorter
    // than it was made: the file was damaged or torn there, and what came after is lost.
    bool damagedTail = false;
};

// The contents of a file; nullopt with `why` when it is no save file at all (no valid header,
// or no opening record).
std::optional<Contents> read(const unsigned char* bytes, size_t size, std::string* why);

}  // namespace save_format
}  // namespace spinville
