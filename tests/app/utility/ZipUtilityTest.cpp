/*
 * Packs and unpacks zip archives in memory through ZipUtility, and checks its output and its
 * refusals against archives that libzip builds or opens directly. The calls return tasks, so the
 * fixture pumps the test clock until a task completes and then takes its result, which is also
 * where a failure is thrown. Refusals of bad arguments and of tokens cancelled beforehand are
 * already in the task when the call returns, so those tests need no pumping. Several tests end by
 * checking that the temporary cache folder is empty, after success, failure and cancellation
 * alike.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "app/utility/ZipArchiveWriter.h"
#include "app/utility/ZipUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/tasks/ThreadPool.h"
#include "framework/core/InvalidDataException.h"

namespace Tamsine {
namespace {

using Bytes = ZipUtility::Bytes;
using Brivel::InvalidDataException;

// The seed is fixed and unsigned arithmetic wraps at 32 bits, so a given size yields the same
// bytes in every run. They look random and hardly compress, which keeps an archive of them about
// as large as the content.
Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    std::uint32_t state = 99;
    for (auto& b : bytes) {
        state = state * 1664525 + 1013904223;
        // The top byte is taken because the lowest eight bits of such a generator repeat after at
        // most 256 steps.
        b = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

struct TestEntry {
    std::string name;  // a name ending in "/" is a folder
    Bytes content;
};

// An archive made directly with libzip, for shapes the utility itself never writes; `stored` keeps
// the entries uncompressed.
Bytes MakeArchive(const std::vector<TestEntry>& entries, const std::string& password = "", bool stored = false) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    // zip_close gives up the archive's reference to the buffer. This extra one keeps the finished
    // bytes readable afterwards, and zip_source_free below releases it.
    zip_source_keep(target);
    for (const auto& entry : entries) {
        if (entry.name.ends_with("/")) {
            zip_dir_add(archive, entry.name.c_str(), 0);
            continue;
        }
        // The last argument 0 means that libzip neither copies nor frees the content. It is read
        // only in zip_close, so the entries must stay alive until then.
        zip_source_t* content = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        const auto index = zip_file_add(archive, entry.name.c_str(), content, 0);
        EXPECT_GE(index, 0) << entry.name;
        if (stored) zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
        if (!password.empty()) zip_file_set_encryption(archive, index, ZIP_EM_TRAD_PKWARE, password.c_str());
    }
    // Compression, encryption and writing happen here, so the buffer has its final size only after
    // this call.
    EXPECT_EQ(zip_close(archive), 0);
    zip_source_open(target);
    zip_stat_t stat;
    zip_source_stat(target, &stat);
    Bytes bytes(stat.size);
    zip_source_read(target, bytes.data(), bytes.size());
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return bytes;
}

class ZipUtilityTest : public testing::Test {
protected:
    template <class T>
    T Await(const Engine::Task<T>& task) {
        // A timeout is recorded as a failure but does not stop the test. Result rethrows what the
        // task failed with, and the EXPECT_THROW checks around Await depend on that.
        EXPECT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 60.0)) << "did not complete";
        return task.Result();
    }
    Bytes Pack(const std::string& name, const Bytes& content, const std::string& password) {
        return Await(ZipUtility::FileToZipBytes(name, content, password));
    }
    Bytes Unpack(const Bytes& archive, const std::string& password) {
        return Await(ZipUtility::ZipBytesFirstOrDefault(archive, password));
    }
    bool CacheFolderIsEmpty() const {
        const auto folder = Engine::Paths::temporaryCachePath();
        return std::filesystem::is_empty(folder);
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
};

TEST_F(ZipUtilityTest, PackedBytesComeBackUnchanged) {
    // The sizes cover no content at all, a few bytes, 1 MiB (1 << 20) that hardly compresses, and
    // zeros of exactly the size cap, which must still be accepted.
    const std::vector<Bytes> contents = {{}, {'R', 'I', 'F', 'F'}, Pattern(1 << 20),
                                         Bytes(ZipUtility::MaxInflatedBytes, 0)};
    for (const auto& content : contents) {
        const Bytes archive = Pack("voice.wav", content, "s3cret pass");
        EXPECT_EQ(Unpack(archive, "s3cret pass"), content) << content.size();
    }
    EXPECT_TRUE(CacheFolderIsEmpty());
}

TEST_F(ZipUtilityTest, TheArchiveHoldsOneDeflatedEntryWithTraditionalEncryption) {
    const Bytes archive = Pack("voice.wav", Pattern(5000), "pw");
    zip_error_t error;
    zip_error_init(&error);
    // The source only borrows the archive's bytes, so the vector has to outlive the zip handle.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(zip_get_num_entries(zip, 0), 1);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(zip, 0, 0, &stat), 0);
    EXPECT_STREQ(stat.name, "voice.wav");
    EXPECT_EQ(stat.size, 5000u);
    EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
    EXPECT_EQ(stat.encryption_method, ZIP_EM_TRAD_PKWARE);
    // Closes the handle without writing anything and frees the source, which the handle has owned
    // since it was opened.
    zip_discard(zip);
    zip_error_fini(&error);

    // Without a password nothing is encrypted.
    const Bytes plain = Pack("voice.wav", {'x'}, "");
    EXPECT_EQ(Unpack(plain, ""), Bytes{'x'});
}

// The cipher against libzip's: an entry libzip stored and encrypted decrypts to its content, and
// its header ends in the byte readers test the password with.
TEST_F(ZipUtilityTest, TheCipherReadsWhatLibzipEncrypts) {
    const Bytes content = Pattern(3000);
    const Bytes bytes = MakeArchive({{"v.wav", content}}, "room pass", true);
    ASSERT_GT(bytes.size(), 30u);
    // The fields are read by hand from the entry's local header at the start of the archive, low
    // byte first.
    const std::uint16_t flags = static_cast<std::uint16_t>(bytes[6] | bytes[7] << 8);
    // The top byte is widened to unsigned before the shift, since as an int a value of 128 or more
    // would be shifted into the sign bit.
    const std::uint32_t crc = bytes[14] | bytes[15] << 8 | bytes[16] << 16 | static_cast<std::uint32_t>(bytes[17]) << 24;
    // The content follows 30 fixed bytes, the name and the extra field. For "v.wav" that is 30 + 5
    // = 35, plus the extra field's length.
    const std::size_t start = 30 + (bytes[26] | bytes[27] << 8) + (bytes[28] | bytes[29] << 8);
    ASSERT_GE(bytes.size(), start + 12 + content.size());
    // The 12-byte encryption header belongs to the encrypted data. The entry is stored
    // uncompressed, so the slice is exactly 12 + 3000 = 3012 bytes.
    Bytes data(bytes.begin() + static_cast<std::ptrdiff_t>(start),
               bytes.begin() + static_cast<std::ptrdiff_t>(start + 12 + content.size()));
    Detail::ZipCryptoCipher cipher("room pass");
    // The key state moves on with each decrypted byte, so decryption has to start at the header
    // even though only the content after it is wanted.
    cipher.Decrypt(data);
    // With a data descriptor the check byte is the time's high byte instead.
    if (!(flags & 8)) {
        EXPECT_EQ(data[11], crc >> 24);
    }
    EXPECT_EQ(Bytes(data.begin() + 12, data.end()), content);

    // And the other way round: what the cipher encrypts, it decrypts.
    Bytes again = content;
    // Each direction gets a fresh cipher, because encrypting advances the keys and decrypting must
    // start from the same state.
    Detail::ZipCryptoCipher(std::string_view("k")).Encrypt(again);
    EXPECT_NE(again, content);
    Detail::ZipCryptoCipher(std::string_view("k")).Decrypt(again);
    EXPECT_EQ(again, content);
}

TEST_F(ZipUtilityTest, FailuresReachTheCallerAndLeaveNothingBehind) {
    const Bytes archive = Pack("voice.wav", Pattern(20000), "right");
    Bytes flipped = archive;
    // The pattern hardly compresses, so a third of the way in lies inside the entry's data. The
    // headers stay intact and the damage shows only when the content is read.
    flipped[flipped.size() / 3] ^= 0xff;
    // The central directory is at the end of a zip archive, so cutting off the second half removes
    // it.
    Bytes truncated(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(archive.size() / 2));
    struct Case {
        const char* name;
        Bytes archive;
        std::string password;
    };
    const Case cases[] = {
        {"wrong password", archive, "wrong"},
        {"no password", archive, ""},
        {"damaged content", flipped, "right"},
        {"truncated", truncated, "right"},
        {"not an archive", Pattern(300), "right"},
        {"empty", {}, "right"},
    };
    for (const auto& c : cases) {
        auto task = ZipUtility::ZipBytesFirstOrDefault(c.archive, c.password);
        EXPECT_THROW(Await(task), InvalidDataException) << c.name;
    }
    EXPECT_TRUE(CacheFolderIsEmpty());
}

TEST_F(ZipUtilityTest, FoldersAreSkipped) {
    // An archive with nothing but folders is no error: the result is empty.
    EXPECT_EQ(Unpack(MakeArchive({{"a/", {}}, {"a/b/", {}}}, "pw"), "pw"), Bytes{});
    // The first entry that is not a folder is returned: "clips/" is passed over, "clips/voice.wav"
    // gives its two bytes and "other.wav" is ignored.
    EXPECT_EQ(Unpack(MakeArchive({{"clips/", {}}, {"clips/voice.wav", {'v', 'o'}}, {"other.wav", {'o'}}}, "pw"), "pw"),
              (Bytes{'v', 'o'}));
    // An archive packed without encryption opens whatever password is given.
    EXPECT_EQ(Unpack(MakeArchive({{"voice.wav", {'p'}}}), "pw"), Bytes{'p'});
}

TEST_F(ZipUtilityTest, EntryNamesThatLeadOutOfTheFolderRefuseTheArchive) {
    for (const char* name : {"../evil.wav", "/etc/evil.wav", "clips/../../evil.wav", "C:evil.wav", "..\\evil.wav",
                             "clips\\..\\..\\evil.wav"}) {
        // The bad name comes second, behind an entry that could have been returned, so the refusal
        // shows that names past the first file are checked too.
        const Bytes archive = MakeArchive({{"voice.wav", {'v'}}, {name, {'e'}}}, "pw");
        auto task = ZipUtility::ZipBytesFirstOrDefault(archive, "pw");
        EXPECT_THROW(Await(task), InvalidDataException) << name;
    }
    // Dots are harmless as part of a longer name or as a single "." step, since neither leads up a
    // folder.
    for (const char* name : {"clips/./voice.wav", "a..b.wav", "..wav"})
        EXPECT_EQ(Unpack(MakeArchive({{name, {'k'}}}, "pw"), "pw"), Bytes{'k'}) << name;
}

// A file name packing accepts is one that unpacking accepts, and the other way round.
TEST_F(ZipUtilityTest, PackingAndUnpackingAcceptTheSameFileNames) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // A colon is refused only after a single leading letter, as in a drive prefix: "C:x" fails
    // while "ab:c.wav" passes.
    const Case cases[] = {
        {"voice.wav", true}, {"声.wav", true},   {"..wav", true},       {"a..b.wav", true}, {"ab:c.wav", true},
        {"C:x", false},      {"c:voice.wav", false}, {"C:", false}, {"..", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto packed = ZipUtility::FileToZipBytes(c.name, {'p'}, "pw");
        ASSERT_TRUE(clock.PumpUntil([&] { return packed.IsCompleted(); }, 60.0));
        EXPECT_EQ(packed.IsFaulted(), !c.accepted);
        // The same name fails differently on each side: as a bad argument when packing, as invalid
        // data when it comes out of an archive.
        if (packed.IsFaulted()) {
            EXPECT_THROW(packed.Result(), Engine::ArgumentException);
        }

        auto unpacked = ZipUtility::ZipBytesFirstOrDefault(MakeArchive({{c.name, {'u'}}}, "pw"), "pw");
        ASSERT_TRUE(clock.PumpUntil([&] { return unpacked.IsCompleted(); }, 60.0));
        EXPECT_EQ(unpacked.IsFaulted(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(unpacked.Result(), Bytes{'u'});
            EXPECT_EQ(Unpack(packed.Result(), "pw"), Bytes{'p'});
        } else {
            EXPECT_THROW(unpacked.Result(), InvalidDataException);
        }
    }
}

TEST_F(ZipUtilityTest, ArchivesOverTheCapsAreRefused) {
    std::vector<TestEntry> many;
    // The <= makes one entry more than the cap. Dropping the last one below leaves exactly
    // MaxEntries, which must still open.
    for (std::size_t i = 0; i <= ZipUtility::MaxEntries; ++i) many.push_back({"clip" + std::to_string(i) + ".wav", {'c'}});
    const std::vector<TestEntry> justEnough(many.begin(), many.end() - 1);
    EXPECT_EQ(Unpack(MakeArchive(justEnough, "pw"), "pw"), Bytes{'c'});

    // Two entries of 9 MiB inflate to 18 MiB together, for the case where the sum of sizes counts.
    // Zeros deflate to very little, so the archives stay small while their inflated size passes
    // the cap.
    const Bytes nine(9u << 20, 0);
    const std::vector<std::pair<const char*, std::vector<TestEntry>>> refused = {
        {"too many entries", many},
        {"one entry past the size cap", {{"voice.wav", Bytes(ZipUtility::MaxInflatedBytes + 1, 0)}}},
        {"entries past the size cap together", {{"a.wav", nine}, {"b.wav", nine}}},
    };
    for (const auto& [name, entries] : refused) {
        auto task = ZipUtility::ZipBytesFirstOrDefault(MakeArchive(entries, "pw"), "pw");
        EXPECT_THROW(Await(task), InvalidDataException) << name;
    }
}

TEST_F(ZipUtilityTest, CancellationEndsTheCallCanceledWhateverElseHappened) {
    const Bytes archive = Pack("voice.wav", Pattern(1 << 20), "pw");

    Engine::CancellationTokenSource before;
    before.Cancel();
    // The token is cancelled before the call, so the task is already canceled on return and the
    // clock is not pumped.
    auto early = ZipUtility::ZipBytesFirstOrDefault(archive, "pw", before.Token());
    EXPECT_TRUE(early.IsCanceled());

    // With the wrong password the work would fail by itself, so this round shows that cancellation
    // wins over the error.
    for (const char* password : {"pw", "wrong"}) {
        // Every worker waits at the gate, so the call is still pending when it is cancelled.
        std::promise<void> gate;
        std::shared_future<void> opened = gate.get_future().share();
        std::vector<Engine::PoolTask<void>> blockers;
        // One blocker per worker fills the pool. Each copies the shared future, so a single
        // set_value releases them all.
        for (std::size_t i = 0; i < Engine::ThreadPool::WorkerCount(); ++i)
            blockers.push_back(Engine::ThreadPool::Run([opened] { opened.wait(); }));
        Engine::CancellationTokenSource during;
        auto task = ZipUtility::ZipBytesFirstOrDefault(archive, password, during.Token());
        EXPECT_FALSE(task.IsCompleted());
        // Cancelling has to come before the gate opens, or the unpacking could finish first and
        // the outcome would depend on timing.
        during.Cancel();
        gate.set_value();
        ASSERT_TRUE(clock.PumpUntil([&] { return task.IsCompleted(); }, 60.0));
        EXPECT_TRUE(task.IsCanceled()) << password;
    }
    EXPECT_TRUE(CacheFolderIsEmpty());
}

TEST_F(ZipUtilityTest, PackingRefusesNamesThatAreNoBareFileNameAndOversizedContent) {
    for (const char* name : {"", ".", "..", "../voice.wav", "clips/voice.wav", "clips\\voice.wav", "/voice.wav"}) {
        auto task = ZipUtility::FileToZipBytes(name, {'x'}, "pw");
        // There is no pumping before this check: a bad name is refused within the call itself.
        ASSERT_TRUE(task.IsFaulted()) << name;
        // Caught by hand because EXPECT_THROW alone would not let the parameter name be checked.
        try {
            task.Result();
        } catch (const Engine::ArgumentException& e) {
            EXPECT_EQ(e.ParamName(), "fileName") << name;
        }
    }
    auto big = ZipUtility::FileToZipBytes("voice.wav", Bytes(ZipUtility::MaxInflatedBytes + 1, 0), "pw");
    ASSERT_TRUE(big.IsFaulted());
    EXPECT_THROW(big.Result(), Engine::ArgumentException);
    // Non-ASCII names are kept as UTF-8.
    const Bytes archive = Pack("声.wav", {'v'}, "pw");
    EXPECT_EQ(Unpack(archive, "pw"), Bytes{'v'});
}

}  // namespace
}  // namespace Tamsine
