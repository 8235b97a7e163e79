/*
 * Checks the files a LocalCacheLoader writes, both through its own reads and by undoing the format
 * independently. A write deflates the data, enciphers it with a key made from the password and the
 * entry's key, and stores it at the path that key names; Decipher and RawInflate reverse those two
 * steps straight from the file. Await pumps the clock until a task ends, while tests that need
 * overlapping writes or expect a fault hold the task themselves.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/asset/cache/LocalCacheLoader.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/core/SecureStringExtension.h"

namespace Tamsine {
namespace LocalCacheLoaderTests {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Brivel::SecureString Secure(const std::string& text) {
    Brivel::SecureString secure;
    Brivel::SecureStringExtension::Set(secure, text);
    return secure;
}

// Text that deflates well but not to nothing.
Bytes Sample(std::size_t size, std::uint32_t seed = 1) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps, so the same size and seed give the same bytes and tests can
        // rebuild the expected data. From seed 1 the first state is 1103527590; shifted right by
        // 16 that is 16838, whose low three bits are 6, so the first byte is 'g'.
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<std::uint8_t>("abcdefgh"[(seed >> 16) & 7]);
    }
    return bytes;
}

// The store's cipher rebuilt from OpenSSL's SHA-1 and AES: PBKDF1 key, little-endian block counter from 1.
Bytes Decipher(const Bytes& file, const std::string& password, const std::string& salt) {
    std::string material = password + salt;
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(material.data()), material.size(), digest);
    // With the hash above this makes 100 rounds. The digest has 20 bytes, of which AES-128 takes
    // the first 16 as its key.
    for (int i = 1; i < 100; ++i) SHA1(digest, SHA_DIGEST_LENGTH, digest);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, digest, nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    Bytes plain(file.size());
    for (std::size_t block = 0; block * 16 < file.size(); ++block) {
        unsigned char counter[16] = {};
        // The block number fills the low 8 bytes of the counter; the other 8 stay zero. Byte 20 of
        // a file lies in block 1, so it is XORed with byte 4 of the encrypted counter 2. A short
        // last block uses just the start of its stream, which leaves the length unchanged.
        std::uint64_t n = block + 1;
        for (int b = 0; b < 8; ++b) counter[b] = static_cast<unsigned char>(n >> (8 * b));
        unsigned char stream[16];
        int outLength = 0;
        EVP_EncryptUpdate(ctx, stream, &outLength, counter, 16);
        for (std::size_t i = block * 16; i < file.size() && i < block * 16 + 16; ++i)
            plain[i] = file[i] ^ stream[i % 16];
    }
    EVP_CIPHER_CTX_free(ctx);
    return plain;
}

std::optional<Bytes> RawInflate(const Bytes& deflated) {
    z_stream z{};
    // Negative window bits make zlib expect raw deflate data, with neither header nor checksum.
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    Bytes out;
    unsigned char buffer[65536];
    z.next_in = const_cast<Bytef*>(deflated.data());
    z.avail_in = static_cast<uInt>(deflated.size());
    int status = Z_OK;
    // Input that ends too early yields Z_BUF_ERROR once no progress is possible, and corrupt input
    // Z_DATA_ERROR, so the loop ends in both cases and the result is null.
    while (status == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

class LocalCacheLoaderTest : public ::testing::Test {
protected:
    template <class T>
    T Await(Engine::Task<T> task) {
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    // Declared after paths because its initializer reads it. The loader creates the folder, not
    // the fixture.
    fs::path folder = paths.persistentDataPath() / "lc";
};

TEST_F(LocalCacheLoaderTest, AnEntryIsTheEncipheredRawDeflateOfItsDataSaltedByItsKey) {
    LocalCacheLoader store(folder, Secure("p@ss"));
    EXPECT_TRUE(fs::is_directory(folder));
    const Bytes data = Sample(5000);
    Await(store.WriteAsync("master/ItemMaster", data));
    Await(store.WriteAsync("TagCampaignMaster", data));

    const fs::path file = folder / "master" / "ItemMaster";
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(store.Exists("master/ItemMaster"));
    const Bytes sealed = ReadFile(file);
    const Bytes deflated = Decipher(sealed, "p@ss", "master/ItemMaster");
    EXPECT_NE(sealed, deflated);
    EXPECT_EQ(RawInflate(deflated), data);
    EXPECT_FALSE(RawInflate(sealed).has_value());

    // Same data, other key: another salt, another file.
    const Bytes other = ReadFile(folder / "TagCampaignMaster");
    // Equal deflated data and a cipher that keeps the length give equal sizes, while the salt
    // changes the bytes.
    EXPECT_EQ(other.size(), sealed.size());
    EXPECT_NE(other, sealed);
    EXPECT_EQ(RawInflate(Decipher(other, "p@ss", "TagCampaignMaster")), data);

    EXPECT_EQ(Await(store.ReadAsync("master/ItemMaster")), data);
    EXPECT_EQ(Await(store.ReadAsync("TagCampaignMaster")), data);
    EXPECT_EQ(fs::directory_iterator(folder / "master")->path(), file);  // no leftover beside it
}

TEST_F(LocalCacheLoaderTest, EmptyDataRoundTrips) {
    LocalCacheLoader store(folder, Secure("p"));
    Await(store.WriteAsync("empty", {}));
    // Empty data must come back as an empty vector; null stands for a missing entry.
    EXPECT_EQ(Await(store.ReadAsync("empty")), Bytes{});
}

TEST_F(LocalCacheLoaderTest, AMissingEntryReadsAsNullAndAnUnreadableOneFailsTheTask) {
    LocalCacheLoader store(folder, Secure("right"));
    EXPECT_FALSE(store.Exists("master/none"));
    EXPECT_EQ(Await(store.ReadAsync("master/none")), std::nullopt);

    Await(store.WriteAsync("master/ItemMaster", Sample(3000)));
    LocalCacheLoader wrong(folder, Secure("wrong"));
    Engine::Task<std::optional<Bytes>> read = wrong.ReadAsync("master/ItemMaster");
    ASSERT_TRUE(clock.PumpUntil([&] { return read.IsCompleted(); }));
    EXPECT_TRUE(read.IsFaulted());

    std::ofstream(folder / "cut", std::ios::binary) << "x";
    Engine::Task<std::optional<Bytes>> cut = store.ReadAsync("cut");
    ASSERT_TRUE(clock.PumpUntil([&] { return cut.IsCompleted(); }));
    EXPECT_TRUE(cut.IsFaulted());
}

TEST_F(LocalCacheLoaderTest, ClearCacheLeavesTheFolderEmpty) {
    LocalCacheLoader store(folder, Secure("p"));
    Await(store.WriteAsync("master/a", Sample(10)));
    Await(store.WriteAsync("b", Sample(10)));
    store.ClearCache();
    EXPECT_FALSE(store.Exists("master/a"));
    EXPECT_FALSE(store.Exists("b"));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
}

// One row of the key table. The name becomes part of the test name, so it has to be unique and
// made of letters, digits or underscores; key is a string_view so that it can hold a NUL byte.
struct KeyCase {
    const char* name;
    std::string_view key;
    bool valid;
};

class LocalCacheKeyTest : public LocalCacheLoaderTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LocalCacheKeyTest, OnlyPlainSegmentsAreKeys) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(LocalCacheLoader::IsValidKey(c.key), c.valid);
    if (c.valid) return;
    LocalCacheLoader store(folder, Secure("p"));
    EXPECT_THROW(store.Exists(c.key), Engine::ArgumentException);
    // A bad key throws from the call itself, before there is a task to await.
    EXPECT_THROW(store.ReadAsync(c.key).Forget(), Engine::ArgumentException);
    EXPECT_THROW(store.WriteAsync(c.key, Sample(4)).Forget(), Engine::ArgumentException);
    // Two frames give wrongly started work a chance to show before the folder is checked. For
    // ../escape the file would land beside lc, hence the second check.
    clock.AdvanceFrames(2);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(fs::exists(paths.persistentDataPath() / "escape"));
}

// One or two dots are refused as a whole segment but allowed inside a name. The NUL row passes its
// length of 3, because a view built from the bare literal would stop after the a.
const KeyCase KeyCases[] = {
    {"Plain", "ItemMaster", true},
    {"Nested", "master/Item_Master-2.v1", true},
    {"DotInside", "a/.hidden/b..c", true},
    {"Empty", "", false},
    {"ParentSegment", "../escape", false},
    {"DotSegment", "master/./x", false},
    {"LeadingSlash", "/etc/passwd", false},
    {"TrailingSlash", "master/", false},
    {"DoubleSlash", "master//x", false},
    {"Backslash", "master\\x", false},
    {"Space", "item master", false},
    {"NonAscii", "ma\xC3\xA9ster", false},
    {"NulByte", std::string_view("a\0b", 3), false},
    {"Tilde", "~x", false},
};

INSTANTIATE_TEST_SUITE_P(Keys, LocalCacheKeyTest, ::testing::ValuesIn(KeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(LocalCacheLoaderTest, WritesToOneKeyLandInTheOrderOfTheCalls) {
    LocalCacheLoader store(folder, Secure("p"));
    // The first write is slow to compress; unordered, the small second one would be overwritten.
    Engine::Task<void> first = store.WriteAsync("master/ItemMaster", Sample(8 << 20, 7));
    // Size and seed differ from the first write, so the read below shows which of the two landed
    // last.
    Engine::Task<void> second = store.WriteAsync("master/ItemMaster", Sample(100, 9));
    ASSERT_TRUE(clock.PumpUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(Await(store.ReadAsync("master/ItemMaster")), Sample(100, 9));
}

TEST_F(LocalCacheLoaderTest, AWriteThatDoesNotFinishLeavesThePreviousEntry) {
    LocalCacheLoader store(folder, Secure("p"));
    Await(store.WriteAsync("master/ItemMaster", Sample(100, 3)));
    Engine::CancellationTokenSource cancel;
    Engine::Task<void> write = store.WriteAsync("master/ItemMaster", Sample(8 << 20, 4), cancel.Token());
    cancel.Cancel();
    EXPECT_TRUE(write.IsCanceled());
    // The condition is never true, so this pumps for the full time and lets leftover work of the
    // cancelled write show its effect before the checks.
    clock.PumpUntil([] { return false; }, 0.5);
    EXPECT_EQ(Await(store.ReadAsync("master/ItemMaster")), Sample(100, 3));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder / "master")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

}  // namespace LocalCacheLoaderTests
}  // namespace Tamsine
