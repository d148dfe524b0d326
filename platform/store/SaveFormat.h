#pragma once
// The save file: a header, then records, each with its length and a checksum.
//
//   header   "SPINSAVE", format version, a random file id, the file's size when it was built,
//            a checksum of those; then two sync marks
//   mark     where the records known to be on the disk end (u64), its checksum (u32), 0 (u32)
//   record   body length (u32), CRC-32 of the file id and the body (u32), body
//   body     sequence number (u64), an operation, its operands:
//              'S'  one key and its value
//              'A'  the whole contents: a count, then each key and value (0 keys: erase all)
//              'F'  the keys one frame wrote: a count, then each key and value, in the form of
//                   'A', merged into the contents (from version 3 on)
//
// The file opens with an 'A' record (the contents when it was built); every frame that wrote
// something appends one record ('S' for a frame that wrote one key), so the checksum of each
// record makes its frame whole or absent, and every record boundary is the end of a frame. Reading
// stops at the first record that does not check out. The checksum covers the file id, so a stale
// record of another file never passes for one of this file. Values are stored with the one-byte-tag
// encoding of StoredValue.h. All numbers are little-endian.
//
// The marks tell a cut end from damage. After each sync the writer puts the synced end into one
// mark (the two take turns, so a mark torn by a power cut leaves the other). What the disk kept
// beyond the mark may be any part of what was written after it, so a bad record there is the
// file's ordinary end; a bad record before it is damage. Files of version 1 have no marks: there
// a bad record followed by anything but zeros is damage. Version 3 is version 2 with 'F' records
// (a game of version 2 must not take one for damage); files of versions 1 and 2 read as before.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/StoredValue.h"

namespace spinville {

namespace save_format {

inline constexpr size_t kHeaderSize = 64;
inline constexpr size_t kMarkOffset = 32;
inline constexpr size_t kMarkSize = 16;
inline constexpr size_t kRecordHeaderSize = 8;  // length, checksum
inline constexpr size_t kBodyPrefixSize = 9;    // sequence number, operation
inline constexpr unsigned char kSetOp = 'S';
inline constexpr unsigned char kAllOp = 'A';
inline constexpr unsigned char kFrameOp = 'F';
inline constexpr size_t kMaxKeySize = 0xffff;
// The largest record body, for the writer and the reader alike. The opening record holds the
// whole contents, so this bounds the saved game (it holds a few kilobytes in play).
inline constexpr size_t kLargestBody = size_t{64} << 20;

// What one key and its value take in a record of the whole contents, and that record's body.
inline constexpr size_t entrySize(size_t keySize, size_t encodedValueSize) {
    return 2 + keySize + 4 + encodedValueSize;
}
inline constexpr size_t allBodySize(size_t entriesSize) {
    return kBodyPrefixSize + 4 + entriesSize;
}

uint32_t crc32(uint32_t crc, const void* data, size_t size);

// The running checksum of a file's records, started from its id.
uint32_t checksumSeed(uint64_t fileId);

// `size`: what the file was made to hold. Both marks are empty.
std::string header(uint64_t fileId, uint32_t size);
// Puts `end` into mark `slot` (0 or 1) of the header at `header`, checksum last.
void writeSyncMark(unsigned char* header, uint32_t seed, int slot, uint64_t end);

// Record sizes, and the writers that fill exactly that many bytes at `out`.
size_t setRecordSize(std::string_view key, size_t encodedValueSize);
void writeSetRecord(unsigned char* out, uint32_t seed, uint64_t sequence, std::string_view key,
                    const unsigned char* encodedValue, size_t encodedValueSize);
// A text value written straight behind its tag, without building it first.
void writeSetTextRecord(unsigned char* out, uint32_t seed, uint64_t sequence, std::string_view key,
                        std::string_view text);
std::string allRecord(uint32_t seed, uint64_t sequence, const StoredEntries& entries);
// The keys one frame wrote, each with its value: `entriesSize` is the sum of their entrySize.
using FrameEntry = const StoredEntries::value_type*;
size_t frameRecordSize(size_t entriesSize);
void writeFrameRecord(unsigned char* out, uint32_t seed, uint64_t sequence,
                      const FrameEntry* entries, size_t count, size_t entriesSize);
// Copies a whole record into the file in the order the writers above keep.
void copyRecord(unsigned char* out, std::string_view record);

// What a file's bytes hold.
struct Contents {
    StoredEntries entries;
    uint64_t sequence = 0;  // of the last record read
    uint64_t fileId = 0;
    size_t end = 0;  // where the records that checked out end
    // A record that does not check out where the file was known to be whole (before its sync
    // mark; in a file of version 1, one followed by anything but zeros): the file was damaged
    // there, and what came after is lost.
    bool damagedTail = false;
};

// The contents of a file; nullopt with `why` when it is no save file at all (no valid header,
// or no opening record).
std::optional<Contents> read(const unsigned char* bytes, size_t size, std::string* why);

}  // namespace save_format
}  // namespace spinville
