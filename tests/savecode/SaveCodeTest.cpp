// The save code: every key, type and exact value survives export and import; every damaged or
// foreign code is refused with its reason and leaves the save as it was.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "display/AmountFormat.h"
#include "platform/headless/MemoryLog.h"
#include "platform/store/MemoryStore.h"
#include "savecode/SaveCode.h"
#include "savecode/SaveTransfer.h"
#include "state/GameData.h"

namespace spinville {
namespace {

// Sets the type together with the one member that type uses. The other members keep their
// defaults, which matters because expectIdentical compares all of them whatever the type is.
StoredValue intValue(int32_t v) {
    StoredValue s;
    s.type = StoredValue::Type::Int;
    s.intValue = v;
    return s;
}
StoredValue floatValue(float v) {
    StoredValue s;
    s.type = StoredValue::Type::Float;
    s.floatValue = v;
    return s;
}
StoredValue textValue(std::string v) {
    StoredValue s;
    s.type = StoredValue::Type::Text;
    s.text = std::move(v);
    return s;
}

// Same keys in the same order, same types, same ints and texts, same float bits.
void expectIdentical(const std::vector<StoredEntry>& a, const std::vector<StoredEntry>& b) {
    // A fatal assertion here leaves only this helper, not the calling test. It has to come first:
    // the loop indexes `b` by the size of `a` and would read past the end of a shorter `b`.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].first);
        EXPECT_EQ(a[i].first, b[i].first);
        ASSERT_EQ(a[i].second.type, b[i].second.type);
        EXPECT_EQ(a[i].second.intValue, b[i].second.intValue);
        // Comparing floats with == would be wrong in both directions: a NaN never equals itself,
        // so an intact one would fail, and -0.0f equals 0.0f, so a lost sign would pass.
        EXPECT_EQ(std::bit_cast<uint32_t>(a[i].second.floatValue),
                  std::bit_cast<uint32_t>(b[i].second.floatValue));
        EXPECT_EQ(a[i].second.text, b[i].second.text);
    }
}

// A save in which every key of the game holds a value other than its default, plus the two
// texts, a key the game does not know and the floats and ints that are easy to get wrong.
void growSave(KeyValueStore& store) {
    // Starts at 1 and grows with each property, so an int is always moved off its default and
    // neighbouring keys with equal defaults still get different values. A float default of 10
    // becomes about 30, while a default of 0 becomes 1e-9 times `n`, which is why the small term
    // is added.
    int n = 1;
    for (const PropertyInfo& p : GameData::properties()) {
        if (p.isFloat)
            store.setFloat(p.key, p.floatProperty->defaultValue() * 3.0f + 1e-9f * float(n));
        else
            store.setInt(p.key, p.intProperty->defaultValue() + n);
        ++n;
    }
    // The sets from here on come after the loop on purpose: where a key is also one of the game's
    // properties, the special value replaces the one the loop stored.
    store.setString("LAST_LOGIN", "12/17/2026 3:15:03 PM");
    store.setString("KATLANDI", "17.12.2026 15:15:03");
    // The smallest positive float. It would turn into 0 if any step rounded it or went through a
    // short decimal text.
    store.setFloat("Coinartis", std::numeric_limits<float>::denorm_min());
    store.setFloat("Tapfiyat", -0.0f);
    store.setFloat("Offlinegelir", std::bit_cast<float>(0x7fc01234u));  // a NaN with a payload
    store.setFloat("Acmafiyati", std::numeric_limits<float>::infinity());
    store.setInt("Profit", std::numeric_limits<int32_t>::min());
    // The explicit length is needed because of the NUL at offset 22: a string built from the
    // literal alone would end there, and the test would no longer show that a text may contain
    // one.
    store.setString("note", std::string("line\nbreak, \xC3\xBC, a NUL \0 inside", 28));
}

TEST(SaveCode, AGrownSaveRoundTripsKeyByKeyAndTypeByType) {
    MemoryLog log;
    MemoryStore from(log), to(log);
    growSave(from);
    std::string code = exportSave(from);

    EXPECT_TRUE(code.starts_with("SPIN1."));
    // The search starts at offset 6, just behind the prefix, because the dot of "SPIN1." is not in
    // the allowed set and would be found first.
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789-_",
                                     6),
              std::string::npos)
        << "only URL-safe characters after the prefix";

    // Exists only in the target, so the comparison below fails if an import merges into the old
    // entries instead of replacing them.
    to.setInt("Leftover", 7);
    SaveCodeContents contents = readSaveCode(code);
    ASSERT_TRUE(contents.ok()) << contents.error;
    // The callback stands for keeping a copy of the old save. Its text says where the copy went,
    // and returning one is what lets the import go on to replace the entries.
    ImportOutcome outcome =
        importSave(to, contents, [](const std::string&, std::string&) { return "here"; });
    ASSERT_TRUE(outcome.imported) << outcome.message;
    expectIdentical(from.entries(), to.entries());
    EXPECT_FALSE(to.hasKey("Leftover")) << "an import replaces the whole save";
    // Exporting the imported save must give the very same text, so the code depends on the entries
    // alone and not on which store held them or how they got there.
    EXPECT_EQ(exportSave(to), code);
}

// The bytes of a code are fixed: a code written by any build on any target reads in any other.
TEST(SaveCode, TheSameSaveGivesTheSameCodeOnEveryTarget) {
    // One entry of each type, in ascending key order. The negative int pins how the sign is
    // stored: -2 becomes the bytes FE FF FF FF, lowest byte first.
    std::vector<StoredEntry> entries = {{"Coins", floatValue(1e-8f)},
                                        {"LAST_LOGIN", textValue("1/1/2026 12:00:00 PM")},
                                        {"Parsel", intValue(-2)}};
    // Compared with a literal, since a round trip would still pass if the encoder and the decoder
    // changed their layout together, and codes that players already hold would then stop reading.
    EXPECT_EQ(encodeSaveCode(entries),
              "SPIN1.QgAAAHIW12EDAAAABQBDb2luc2Z3zCsyCgBMQVNUX0xPR0lOcxQAAAAxLzEvMjAyNiAxMjow"
              "MDowMCBQTQYAUGFyc2Vsaf7_____y0Bv");
    // A save with no entries is still a full code: 4 bytes each for the length, its checksum, the
    // count of 0 and the final checksum make 16 bytes, which take 22 digits after the prefix.
    EXPECT_EQ(encodeSaveCode({}), "SPIN1.BAAAAJMRqN8AAAAAad8iZQ");
    // The standard check value of CRC-32, so the polynomial, the bit order and the final inversion
    // are held to the common definition.
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
}

TEST(SaveCode, BlanksAndLineBreaksInsideACodeAreSkipped) {
    std::vector<StoredEntry> entries = {{"Parsel", intValue(3)}};
    std::string code = encodeSaveCode(entries);
    // The blanks stand before the prefix, between the digits and at the end. The cuts at 10 and 17
    // both lie behind the six characters of the prefix.
    std::string wrapped =
        "  " + code.substr(0, 10) + "\r\n" + code.substr(10, 7) + " \t" + code.substr(17) + "\n";
    DecodedSaveCode decoded = decodeSaveCode(wrapped);
    ASSERT_TRUE(decoded.entries) << decoded.error;
    expectIdentical(*decoded.entries, entries);
}

// A code with a correct checksum around the given body bytes, to reach the body's own checks.
std::string codeAroundBody(const std::string& body) {
    // Shifts write the lowest byte first whatever the byte order of the machine, so 29 gives 1D 00
    // 00 00.
    auto u32 = [](uint32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
        return s;
    };
    std::string payload = u32(static_cast<uint32_t>(body.size()));
    // The length has a checksum of its own, taken before the body is appended. Starting from the
    // checksum of the prefix makes it cover "SPIN1." as well.
    payload += u32(crc32(payload, crc32("SPIN1.")));
    payload += body;
    // By now `payload` holds the length, the first checksum and the body, so the last checksum
    // covers everything in front of it. Appending in another order would give a code that fails
    // before its body is looked at.
    payload += u32(crc32(payload, crc32("SPIN1.")));
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out = "SPIN1.";
    uint32_t bits = 0;
    int count = 0;
    // Must be unsigned: a negative char would widen to an int with its upper bits set, and the OR
    // would overwrite bits still waiting in `bits`.
    for (unsigned char c : payload) {
        // Used bits are never cleared; they move up and out of the 32 bits, and the mask of 63
        // picks the wanted six. At most 4 bits wait when a byte arrives, so no more than 12 are
        // needed at once. A first byte of 4 gives the digit 000001, 'B', and leaves two bits for
        // the next digit.
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) out += digits[(bits >> (count -= 6)) & 63];
    }
    // Two or four bits can be left over; they move to the top of a last digit and zeros fill the
    // rest. No '=' follows, because the decoder refuses padding.
    if (count > 0) out += digits[(bits << (6 - count)) & 63];
    return out;
}

// The bytes of one entry: a two-byte key length, the key, the type tag and the raw value. Nothing
// is checked, so that callers can build entries the encoder would not write, such as an empty key
// or an unknown tag.
std::string entryBytes(std::string_view key, char tag, std::string_view value) {
    std::string s;
    // The low byte of the key length; the high byte is written as zero, so keys must stay below
    // 256 bytes.
    s += static_cast<char>(key.size());
    s += '\0';
    s += key;
    s += tag;
    s += value;
    return s;
}

struct BadCode {
    const char* what;
    std::string text;
    const char* message;  // a part of the one message
};

std::vector<BadCode> badCodes() {
    const std::string good = encodeSaveCode({{"Coins", floatValue(2.5f)}, {"Parsel", intValue(4)}});
    std::string changed = good;
    // Index 20 is the digit for bits 84 to 89 of the payload, which lie in the count at bytes 8 to
    // 11. The length and its own checksum stay intact, so only the final checksum can notice.
    // Choosing between 'A' and 'B' makes sure the character really changes.
    changed[20] = changed[20] == 'A' ? 'B' : 'A';
    std::string changedLength = good;
    // This digit holds the two lowest bits of the length's first byte. The body has 29 bytes, so
    // the change makes it 28. Without a checksum on the length the decoder would call the code
    // padded by one byte instead of finding the change.
    changedLength[7] = changedLength[7] == 'A' ? 'B' : 'A';
    // These are little-endian counts; the explicit size of 4 keeps their zero bytes. `one` and
    // `four` also serve as the values of int entries.
    const std::string one = std::string("\x01\0\0\0", 4);
    const std::string two = std::string("\x02\0\0\0", 4);
    const std::string four = std::string("\x04\0\0\0", 4);
    // The reasons depend on exact sizes. `good` has 41 payload bytes in 55 digits: one digit less
    // leaves 40 whole bytes, and four more make 354 bits, which is 44 bytes or 3 too many.
    // Character numbers in messages count from 1, so index 12 is character 13. The entries with a
    // wrong type are intact codes and fail only against the game's own types. The last text has no
    // prefix either, yet its length is the reason expected.
    return {
        {"empty", "", "The text is empty"},
        {"only blanks", " \n\t ", "The text is empty"},
        {"not a code", "Hello, here is my city!", "not a Spinville save code"},
        {"another prefix", "SPINX." + good.substr(6), "not a Spinville save code"},
        {"no dot", "SPIN1" + good.substr(6), "not a Spinville save code"},
        {"lower case", "spin1." + good.substr(6), "not a Spinville save code"},
        {"unknown version", "SPIN2." + good.substr(6), "has version 2, which this game does not"},
        {"version zero", "SPIN0." + good.substr(6), "has version 0"},
        {"prefix only", "SPIN1.", "truncated: it ends before its first entry"},
        {"cut in half", good.substr(0, good.size() / 2), "truncated: it holds"},
        {"last character cut", good.substr(0, good.size() - 1), "truncated"},
        {"padded with digits", good + "AAAA", "padded: 3 bytes follow its end"},
        {"padded with '='", good + "==", "padded with '=' at character"},
        {"a character of another alphabet", good.substr(0, 12) + "+" + good.substr(13),
         "holds '+' at character 13"},
        {"a byte that is no character", good + "\xC3\xA9", "holds the byte 0xC3 at character"},
        {"a changed character", changed, "checksum does not match"},
        {"a changed length", changedLength, "checksum does not match"},
        {"two codes in one", good + good, "holds '.' at character"},
        {"an empty body", codeAroundBody(""), "damaged: it has no count of entries"},
        {"an entry cut short", codeAroundBody(one + entryBytes("Coins", 'f', "ab")),
         "damaged: entry 1 of 1 (\"Coins\") runs past its end"},
        {"more entries than it holds", codeAroundBody(two + entryBytes("Parsel", 'i', four)),
         "damaged: entry 2 of 2 runs past its end"},
        {"an unknown type", codeAroundBody(one + entryBytes("Coins", 'd', four)),
         "\"Coins\") has an unknown type 'd'"},
        {"an empty key", codeAroundBody(one + entryBytes("", 'i', four)), "has an empty key"},
        {"a key twice",
         codeAroundBody(two + entryBytes("Parsel", 'i', four) + entryBytes("Parsel", 'i', one)),
         "holds the key \"Parsel\" twice"},
        {"bytes after the last entry", codeAroundBody(one + entryBytes("Parsel", 'i', four) + "x"),
         "padded: 1 byte follows its last entry"},
        {"a game float held as an int", encodeSaveCode({{"Coins", intValue(5)}}),
         "holds an int under \"Coins\", where the game keeps a float"},
        {"a game int held as a float", encodeSaveCode({{"ogretici", floatValue(3)}}),
         "holds a float under \"ogretici\", where the game keeps an int"},
        {"a game text held as a number", encodeSaveCode({{"LAST_LOGIN", floatValue(1)}}),
         "holds a float under \"LAST_LOGIN\", where the game keeps a text"},
        {"a game int held as a text", encodeSaveCode({{"Hamstersayisi", textValue("3")}}),
         "holds a text under \"Hamstersayisi\", where the game keeps an int"},
        {"far too long", std::string(kSaveCodeMaxLength + 1, 'A'), "far too long"},
    };
}

TEST(SaveCode, EachBadCodeIsRefusedWithItsReasonAndTheSaveStaysAsItWas) {
    for (const BadCode& bad : badCodes()) {
        SCOPED_TRACE(bad.what);
        // A fresh store for each case, so that a change made by one bad code cannot hide in the
        // starting state of the next.
        MemoryLog log;
        MemoryStore store(log);
        growSave(store);
        std::vector<StoredEntry> before = store.entries();
        bool kept = false;
        // The failed contents are handed to importSave all the same: it has to refuse them itself
        // and pass their reason on in its message.
        SaveCodeContents contents = readSaveCode(bad.text);
        ImportOutcome outcome = importSave(store, contents, [&](const std::string&, std::string&) {
            kept = true;
            return "there";
        });
        EXPECT_FALSE(contents.ok());
        EXPECT_FALSE(outcome.imported);
        EXPECT_NE(outcome.message.find(bad.message), std::string::npos) << outcome.message;
        EXPECT_NE(outcome.message.find("The saved game was not changed."), std::string::npos);
        // The message must stay on one line, even for a text that itself contains line breaks.
        EXPECT_EQ(std::count(outcome.message.begin(), outcome.message.end(), '\n'), 0);
        // The code is judged before the old save is copied, so a refused code does not leave a
        // needless copy behind.
        EXPECT_FALSE(kept) << "nothing to keep a copy for";
        expectIdentical(store.entries(), before);
    }
}

// The type check applies only to keys the game has a type for. Other keys must neither be refused
// nor dropped, or an import would lose what other tools stored.
TEST(SaveCode, KeysTheGameDoesNotKnowComeAlongWithTheirTypes) {
    std::vector<StoredEntry> entries = {
        {"Coins", floatValue(1)}, {"tool-flag", textValue("x")}, {"zzz", floatValue(2)}};
    SaveCodeContents contents = readSaveCode(encodeSaveCode(entries));
    ASSERT_TRUE(contents.ok()) << contents.error;
    expectIdentical(contents.entries, entries);
}

// The store that refuses to be replaced, or whose copy cannot be kept: nothing changes.
class RefusingStore final : public KeyValueStore {
  public:
    // All reads and writes go to `inner`, so typed setters such as setInt work as usual and the
    // old save can be inspected. Replacing is the one operation that fails.
    explicit RefusingStore(Log& log) : KeyValueStore(log), inner(log) {}
    std::optional<StoredValue> read(std::string_view k) override { return inner.read(k); }
    void write(std::string_view k, const StoredValue& v) override { inner.write(k, v); }
    bool deleteAll() override { return inner.deleteAll(); }
    std::vector<StoredEntry> entries() override { return inner.entries(); }
    // Reports failure without touching `inner`, which is how a store must behave when it cannot
    // replace its entries as a whole.
    bool replaceAll(const std::vector<StoredEntry>&) override { return false; }
    MemoryStore inner;
};

TEST(SaveCode, AnImportThatCannotKeepTheOldSaveOrWriteTheNewOneChangesNothing) {
    MemoryLog log;
    RefusingStore refusing(log);
    refusing.setInt("Parsel", 2);
    SaveCodeContents contents = readSaveCode(encodeSaveCode({{"Parsel", intValue(9)}}));
    ASSERT_TRUE(contents.ok());

    std::string keptCode;
    // The first failure comes late: the copy has been kept when the replacement is refused. The
    // message must therefore still say where the copy is.
    ImportOutcome outcome = importSave(refusing, contents, [&](const std::string& c, std::string&) {
        keptCode = c;
        return "the file old.txt";
    });
    EXPECT_FALSE(outcome.imported);
    EXPECT_NE(outcome.message.find("could not be replaced and was not changed"), std::string::npos);
    EXPECT_NE(outcome.message.find("the file old.txt"), std::string::npos);
    // The copy holds 2, the value before the import, and not the 9 that was about to be written.
    EXPECT_EQ(keptCode, encodeSaveCode({{"Parsel", intValue(2)}})) << "the copy is the old save";

    MemoryStore store(log);
    store.setInt("Parsel", 2);
    // The second failure comes early: an empty optional means no copy was kept, and `error`
    // carries the cause into the message. This store would accept a replacement, so the value 2
    // below shows that the import stopped before trying one.
    outcome = importSave(store, contents, [](const std::string&, std::string& error) {
        error = "No space left on device";
        return std::optional<std::string>();
    });
    EXPECT_FALSE(outcome.imported);
    EXPECT_EQ(outcome.message,
              "The saved game was not changed: a copy of it could not be kept (No space left on "
              "device).");
    EXPECT_EQ(store.getInt("Parsel", 0), 2);
}

TEST(SaveCode, TheSummaryShowsParcelsWheelsHamstersAndCoinsAsTheGameDoes) {
    EXPECT_EQ(describe(readSaveCode(encodeSaveCode({})).summary),
              "0 parcels, 0 wheels, 0 hamsters and 10 coins")
        << "absent keys count with the game's defaults";
    // A single wheel checks the singular form, next to the plurals of the other counts.
    std::vector<StoredEntry> grown = {{"Carksatildi", intValue(1)},
                                      {"Coins", floatValue(1.25e-6f)},
                                      {"Hamstersayisi", intValue(7)},
                                      {"Parsel", intValue(12)}};
    SaveCodeContents contents = readSaveCode(encodeSaveCode(grown));
    EXPECT_EQ(contents.summary.parcels, 12);
    EXPECT_EQ(contents.summary.wheels, 1);
    EXPECT_EQ(contents.summary.hamsters, 7);
    // The expected amount comes from the game's own formatter, so the summary has to follow it if
    // the notation of amounts changes.
    EXPECT_EQ(contents.summary.coins, formatAmount(1.25e-6f, 0.0f, Ladder::Full, false));
    EXPECT_EQ(describe(contents.summary),
              "12 parcels, 1 wheel, 7 hamsters and " + contents.summary.coins + " coins");
}

// Values no play makes are summed up as the game will play them: an amount that is no number
// as its default, a count within what the city and the hamster room hold.
TEST(SaveCode, TheSummaryShowsWhatTheGameWillRead) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<StoredEntry> entries;
        const char* says;
    };
    // The largest int shows that counts are limited rather than wrapped: it becomes 25 parcels, 10
    // wheels or 30 hamsters. Each limit works alone, so 30 hamsters are shown even with 0 wheels.
    const Case cases[] = {
        {"coins that are not a number",
         {{"Coins", floatValue(std::numeric_limits<float>::quiet_NaN())}},
         "0 parcels, 0 wheels, 0 hamsters and 10 coins"},
        {"infinite coins",
         {{"Coins", floatValue(inf)}},
         "0 parcels, 0 wheels, 0 hamsters and 10 coins"},
        {"infinitely few coins",
         {{"Coins", floatValue(-inf)}},
         "0 parcels, 0 wheels, 0 hamsters and 10 coins"},
        {"fewer than no parcels", {{"Parsel", intValue(-5)}}, "0 parcels, 0 wheels, 0 hamsters"},
        {"more parcels than the city has",
         {{"Parsel", intValue(2147483647)}},
         "25 parcels, 0 wheels, 0 hamsters"},
        {"more wheels than there are slots",
         {{"Carksatildi", intValue(2147483647)}},
         "0 parcels, 10 wheels, 0 hamsters"},
        {"more hamsters than the wheels hold",
         {{"Hamstersayisi", intValue(2147483647)}},
         "0 parcels, 0 wheels, 30 hamsters"},
        {"fewer than no hamsters",
         {{"Hamstersayisi", intValue(-1)}},
         "0 parcels, 0 wheels, 0 hamsters"},
    };
    for (const Case& c : cases) {
        SaveCodeContents contents = readSaveCode(encodeSaveCode(c.entries));
        // Odd values are not damage: the code is still accepted, and only the summary adjusts what
        // it shows.
        ASSERT_TRUE(contents.ok()) << c.what << ": " << contents.error;
        // Compares the beginning only, because the rows about counts leave out the coins. The rows
        // about coins spell the whole text and so check the default of 10.
        EXPECT_TRUE(describe(contents.summary).starts_with(c.says))
            << c.what << ": " << describe(contents.summary);
    }
}

}  // namespace
}  // namespace spinville
