/*
 * Checks the binary package format from both sides: a hand-built byte layout is read back and
 * compared with what the writer produces, then damaged piece by piece to see it refused. Layout is
 * an independent model of the file that works out sizes, offsets and the CRC trailer itself, so a
 * mistake shared by reader and writer would still show. The format tests start from
 * Layout::Reference(), change something, call Assemble() and hand the bytes to
 * PackageFormat::Read. The remaining tests cover the name rules, the writer's own refusals and the
 * text form of Hash128.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/asset/Hash128.h"
#include "framework/asset/PackageFormat.h"
#include "framework/asset/PackageWriter.h"
#include "framework/core/InvalidDataException.h"
#include "tests/framework/asset/ContentTestFiles.h"

namespace Brivel::Asset::PackageFormatTests {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low size bytes of value, least significant first, whatever the byte order of the
// machine: Put(out, 0x0102, 2) appends 02 and then 01. size must not exceed 8, because a shift by
// 64 bits is undefined.
void Put(Bytes& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Takes the CRC from zlib directly, not from the code under test. The length lets a caller leave
// out the trailer, which cannot cover itself.
std::uint32_t ZlibCrc(const Bytes& bytes, std::size_t length) {
    return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(length)));
}

// A package as the format describes it, field by field, so that a test can set any field wrong.
struct Layout {
    std::string magic = "PCPK";
    std::uint16_t version = 1;
    std::uint16_t flags = 1;
    // Takes 2 + name size + 1 + 8 + 8 bytes in the file. The offset counts from the start of the
    // file, not from the start of the data.
    struct Record {
        std::string name;
        std::uint8_t kind;
        std::uint64_t offset;
        std::uint64_t length;
        // Lets the stored length disagree with the name; Assemble still writes the whole name
        // after it.
        std::optional<std::uint16_t> nameLength = {};  // else the name's size
    };
    std::vector<Record> records;
    Bytes data;
    std::optional<std::uint32_t> count;   // else the number of records
    std::optional<std::uint64_t> length;  // else the real length

    // Two entries "a" (text "hi") and "tex" (raw, 3 bytes), the scene flag set.
    static Layout Reference() {
        Layout layout;
        // The header takes 20 bytes (magic 4, version 2, flags 2, count 4, length 8), the records
        // 20 and 22, so the data starts at 62. The second entry starts at 64, the data ends at 67,
        // and with the 4-byte trailer the file has 71 bytes. The damaged cases further down depend
        // on these numbers.
        const std::uint64_t recordsEnd = 20 + (2 + 1 + 1 + 16) + (2 + 3 + 1 + 16);
        layout.records = {{"a", 2, recordsEnd, 2}, {"tex", 0, recordsEnd + 2, 3}};
        layout.data = {'h', 'i', 1, 2, 3};
        return layout;
    }

    // Record offsets and lengths are written as given, so a test that shortens a name has to move
    // the offsets itself.
    Bytes Assemble() const {
        Bytes file(magic.begin(), magic.end());
        Put(file, version, 2);
        Put(file, flags, 2);
        Put(file, count.value_or(static_cast<std::uint32_t>(records.size())), 4);
        // The total includes the trailer and is needed before the records are written, because the
        // header holds it.
        std::uint64_t size = 20 + data.size() + 4;
        for (const auto& r : records) size += 2 + r.name.size() + 1 + 16;
        Put(file, length.value_or(size), 8);
        for (const auto& r : records) {
            Put(file, r.nameLength.value_or(static_cast<std::uint16_t>(r.name.size())), 2);
            file.insert(file.end(), r.name.begin(), r.name.end());
            file.push_back(r.kind);
            Put(file, r.offset, 8);
            Put(file, r.length, 8);
        }
        file.insert(file.end(), data.begin(), data.end());
        // Computed last, over everything written so far. A field set wrong is therefore covered by
        // a matching CRC, and Read has to refuse the field itself instead of the checksum.
        Put(file, ZlibCrc(file, file.size()), 4);
        return file;
    }
};

TEST(PackageFormatTest, ReadsTheLayoutAndTheWriterMakesTheSameBytes) {
    const Bytes file = Layout::Reference().Assemble();
    // Zero means that no particular CRC is expected. The trailer is still compared with the
    // contents, as the flipped-byte cases of the refusal test show.
    const PackageIndex index = PackageFormat::Read(file, 0);
    EXPECT_TRUE(index.scene);
    ASSERT_EQ(index.entries.size(), 2u);
    EXPECT_EQ(index.entries[0].name, "a");
    EXPECT_EQ(index.entries[0].kind, PackageEntryKind::Text);
    EXPECT_EQ(index.entries[1].name, "tex");
    EXPECT_EQ(index.entries[1].offset, index.entries[0].offset + 2);
    EXPECT_EQ(index.entries[1].length, 3u);
    EXPECT_EQ(index.crc, ZlibCrc(file, file.size() - 4));
    // The CRC of the package is its trailer, and naming it passes the check.
    EXPECT_NO_THROW(PackageFormat::Read(file, index.crc));

    // Same entries in the same order as the reference, so equal bytes also pin down the record
    // order, the back-to-back data and the trailer.
    PackageWriter writer;
    writer.SetScene(true);
    writer.Add("a", PackageEntryKind::Text, AssetTesting::Bytes("hi"));
    writer.Add("tex", PackageEntryKind::Raw, {1, 2, 3});
    EXPECT_EQ(writer.Write(), file);
}

TEST(PackageFormatTest, ReadsEveryKindUpToTemplates) {
    // 6 is left out because the manifest kind is refused under another name, and this entry is
    // called "a". The kind byte changes no size, so the offsets stay right.
    for (std::uint8_t kind : {0, 1, 2, 3, 4, 5, 7}) {
        Layout layout = Layout::Reference();
        layout.records[0].kind = kind;
        const PackageIndex index = PackageFormat::Read(layout.Assemble(), 0);
        EXPECT_EQ(static_cast<int>(index.entries[0].kind), kind);
    }
    EXPECT_EQ(PackageEntryKind::Template, static_cast<PackageEntryKind>(7));
}

TEST(PackageFormatTest, RefusesEveryDamagedField) {
    struct Case {
        const char* what;
        std::function<void(Layout&)> field;  // a field set wrong; the trailer stays right
        std::function<void(Bytes&)> bytes;   // the finished file damaged afterwards
        // Passed to Read as the expected CRC; 0 asks for none.
        std::uint32_t crc = 0;
    };
    // Cases that shorten a name also move both offsets: ".." is one byte shorter than "tex", so
    // the data starts at 61 instead of 62. Without that, the offset check could refuse the file
    // and hide a missing name check. The huge values probe sums that wrap: offset 64 plus length
    // 2^64 - 1 gives 63, which would seem to lie inside the file.
    const Case cases[] = {
        {"magic", [](Layout& l) { l.magic = "PCPJ"; }, {}},
        {"version", [](Layout& l) { l.version = 2; }, {}},
        {"unknown flag", [](Layout& l) { l.flags = 3; }, {}},
        {"more entries than records", [](Layout& l) { l.count = 3; }, {}},
        {"over 4096 entries", [](Layout& l) { l.count = 4097; }, {}},
        {"length not the file's", [](Layout& l) { l.length = 72; }, {}},
        {"length over 256 MiB", [](Layout& l) { l.length = (std::uint64_t{256} << 20) + 1; }, {}},
        {"empty name", [](Layout& l) { l.records[0].name = ""; l.records[0].offset -= 1; l.records[1].offset -= 1; }, {}},
        {"upper-case name", [](Layout& l) { l.records[1].name = "Tex"; }, {}},
        {"name \"..\"", [](Layout& l) { l.records[1].name = ".."; l.records[0].offset -= 1; l.records[1].offset -= 1; }, {}},
        {"repeated name", [](Layout& l) { l.records[1].name = "a"; l.records[0].offset -= 2; l.records[1].offset -= 2; }, {}},
        {"unknown kind", [](Layout& l) { l.records[0].kind = 8; }, {}},
        {"manifest kind under another name", [](Layout& l) { l.records[0].kind = 6; }, {}},
        {"data not back to back", [](Layout& l) { l.records[1].offset += 1; l.records[1].length -= 1; }, {}},
        {"data overlapping", [](Layout& l) { l.records[1].offset -= 1; l.records[1].length += 1; }, {}},
        {"data past the trailer", [](Layout& l) { l.records[1].length = 4; }, {}},
        {"huge data length", [](Layout& l) { l.records[1].length = ~std::uint64_t{0}; }, {}},
        {"huge data offset", [](Layout& l) { l.records[1].offset = ~std::uint64_t{0} - 1; }, {}},
        {"huge file length", [](Layout& l) { l.length = ~std::uint64_t{0}; }, {}},
        {"huge entry count", [](Layout& l) { l.count = ~std::uint32_t{0}; }, {}},
        {"name length past the file", [](Layout& l) { l.records[0].nameLength = 0xffff; }, {}},
        {"name length into the next record", [](Layout& l) { l.records[0].nameLength = 40; }, {}},
        {"a gap before the trailer", [](Layout& l) { l.records[1].length = 2; }, {}},
        {"flipped data byte", {}, [](Bytes& f) { f[f.size() - 6] ^= 0x01; }},
        {"flipped trailer", {}, [](Bytes& f) { f.back() ^= 0x80; }},
        {"a byte short", {}, [](Bytes& f) { f.pop_back(); }},
        {"truncated, CRC 0", {}, [](Bytes& f) { f.erase(f.end() - 5, f.end()); }},
        {"only the header", {}, [](Bytes& f) { f.erase(f.begin() + 20, f.end()); }},
        {"a byte more", {}, [](Bytes& f) { f.push_back(0); }},
        {"empty file", {}, [](Bytes& f) { f.clear(); }},
        {"another CRC expected", {}, {}, 12345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Layout layout = Layout::Reference();
        if (c.field) c.field(layout);
        Bytes file = layout.Assemble();
        // Runs after the trailer was written, so contents, trailer and stored length no longer
        // agree. In the flipped data byte case, index 71 - 6 = 65 is the middle byte of "tex".
        if (c.bytes) c.bytes(file);
        EXPECT_THROW(PackageFormat::Read(file, c.crc), InvalidDataException);
    }
}

TEST(PackageFormatTest, NamesFollowTheirRules) {
    struct Case {
        std::string name;
        bool entry;
        bool package;
    };
    // An entry name is a single segment, while a package name may join segments with slashes; both
    // hold 1 to 255 characters in total. The last case has segments of 128 and 127, each short
    // enough, but with the slash they make 256.
    const Case cases[] = {
        {"a", true, true},
        {"title_loop.json-1", true, true},
        {"avatar/items/t01", false, true},
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {"a/./b", false, false},
        {"a/../b", false, false},
        {"a//b", false, false},
        {"/a", false, false},
        {"a/", false, false},
        {"Upper", false, false},
        {"sp ace", false, false},
        {"back\\slash", false, false},
        {std::string(255, 'x'), true, true},
        {std::string(256, 'x'), false, false},
        {std::string(128, 'x') + "/" + std::string(127, 'y'), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PackageFormat::IsValidEntryName(c.name), c.entry);
        EXPECT_EQ(PackageFormat::IsValidPackageName(c.name), c.package);
    }
}

TEST(PackageFormatTest, WriterRefusesWhatTheReaderWould) {
    PackageWriter writer;
    writer.Add("a", PackageEntryKind::Raw, {});
    // Add reports a caller's mistake as ArgumentException, where Read reports bad file contents as
    // InvalidDataException. The manifest's kind and name belong together: either one without the
    // other is refused, and the pair is accepted although the name has upper-case letters.
    EXPECT_THROW(writer.Add("a", PackageEntryKind::Text, {}), Engine::ArgumentException);
    EXPECT_THROW(writer.Add("B", PackageEntryKind::Text, {}), Engine::ArgumentException);
    EXPECT_THROW(writer.Add("manifest", PackageEntryKind::Manifest, {}), Engine::ArgumentException);
    EXPECT_THROW(writer.Add("AssetBundleManifest", PackageEntryKind::Raw, {}), Engine::ArgumentException);
    writer.Add("AssetBundleManifest", PackageEntryKind::Manifest, {});
    // Refused calls must not have counted: starting at count(), the loop fills the writer to
    // exactly MaxEntries. Read accepts that number, so the limit is inclusive.
    for (std::uint32_t i = writer.count(); i < PackageFormat::MaxEntries; ++i) writer.Add("e" + std::to_string(i), PackageEntryKind::Raw, {});
    EXPECT_THROW(writer.Add("over", PackageEntryKind::Raw, {}), Engine::ArgumentException);
    const auto file = writer.Write();
    EXPECT_EQ(PackageFormat::Read(file, 0).entries.size(), PackageFormat::MaxEntries);
}

TEST(Hash128Test, TextIsLowerCaseHexReadInEitherCase) {
    // SHA-256("abc") begins ba7816bf 8f01cfea 414140de 5dae2223.
    const Hash128 hash = Hash128::Compute(AssetTesting::Bytes("abc"));
    // 32 hex digits stand for 16 bytes, the first half of the 32-byte SHA-256 digest.
    EXPECT_EQ(hash.ToString(), "ba7816bf8f01cfea414140de5dae2223");
    EXPECT_TRUE(hash.isValid());
    EXPECT_EQ(Hash128::TryParse("BA7816BF8F01CFEA414140DE5DAE2223"), hash);
    EXPECT_EQ(Hash128::Parse("ba7816bf8f01cfea414140de5dae2223"), hash);
    // Too short by one, too long by one, a letter outside a-f, and a leading space. The last two
    // keep the length at 32, so a length check alone would let them through.
    for (const char* bad : {"", "ba7816bf8f01cfea414140de5dae222", "ba7816bf8f01cfea414140de5dae22230",
                            "ga7816bf8f01cfea414140de5dae2223", " a7816bf8f01cfea414140de5dae2223"}) {
        SCOPED_TRACE(bad);
        // Bad text comes back as an empty optional from TryParse, but as an invalid hash from
        // Parse.
        EXPECT_FALSE(Hash128::TryParse(bad));
        EXPECT_FALSE(Hash128::Parse(bad).isValid());
    }
    // Well-formed text whose hash still counts as invalid. After Parse, isValid() cannot tell it
    // from malformed text; TryParse can.
    const auto zero = Hash128::TryParse(std::string(32, '0'));
    ASSERT_TRUE(zero);
    EXPECT_FALSE(zero->isValid());
    EXPECT_EQ(Hash128().ToString(), std::string(32, '0'));
}

}  // namespace
}  // namespace Brivel::Asset::PackageFormatTests
