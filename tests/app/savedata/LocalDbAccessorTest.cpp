/*
 * Runs the accessor against real database files in a temporary folder and checks what is left on
 * disk. Most tests act through the accessor, close it, and then open the same file alone to see
 * its collections and recorded versions. They cover file naming, the password, version history,
 * the dropping and deleting of data, and files that do not open. A table-driven suite checks that
 * the slots keep handing out one accessor tied to the expected collection.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/db/LocalDbCollectionName.h"
#include "app/savedata/db/LocalDbFile.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "framework/docdb/DocDbException.h"
#include "tests/support/LogCapture.h"

namespace Tamsine::SaveData {
namespace {

namespace fs = std::filesystem;
using Brivel::DocDb::Database;
using Engine::SystemInfo;

// Holds no accessor of its own, because several tests must prepare or damage the file before the
// first opening.
class LocalDbAccessorTest : public testing::Test {
protected:
    void SetUp() override {
        // Both versions must be set before an accessor is built, since it writes them into the
        // file's Version collection.
        SystemInfo::SetAppVersion("1.0.0");
        SystemInfo::SetEngineVersion("engine-1");
    }
    void TearDown() override { SystemInfo::Reset(); }

    static fs::path FileOf(std::string_view userKey) { return LocalDbFile::FilePath(userKey); }

    // The user's file opened alone, as the tool and the tests read it.
    static std::unique_ptr<Database> OpenFile(std::string_view userKey) {
        // Uses the same password, key derivation and options as the accessor, without which the
        // file would not open. A missing file is created, which lets a test fill it before any
        // accessor has run.
        return std::make_unique<Database>(FileOf(userKey), LocalDbFile::Key(LocalDbFile::Password()),
                                          LocalDbFile::Options());
    }

    // Gives each entry as "client/engine", for example "1.0.0/engine-1", so a whole history
    // compares as one list.
    static std::vector<std::string> VersionsIn(std::string_view userKey) {
        std::vector<std::string> versions;
        auto db = OpenFile(userKey);
        for (const auto& entry : TypedCollection<VersionData>(db->GetCollection("Version"), LocalDbAccessor::Mapper())
                                     .FindAll())
            versions.push_back(entry.ClientVersion + "/" + entry.EngineVersion);
        return versions;
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
};

TEST_F(LocalDbAccessorTest, FileNamesAreTheHashOfTheUserKey) {
    // A fixed name pins the hash. If it came out differently, existing users' files would no
    // longer be found and they would start with empty ones.
    EXPECT_EQ(LocalDbFile::FileName("default"), "EE0012BE2D8AE13901320CBA7D4AFBF7AC67C80B");
    EXPECT_EQ(LocalDbFile::FileName("srv_1"), LocalDbFile::FileName("srv_1"));
    EXPECT_NE(LocalDbFile::FileName("User"), LocalDbFile::FileName("user"));
    EXPECT_EQ(LocalDbFile::FilePath("default"), Engine::Paths::persistentDataPath() / LocalDbFile::FileName("default"));

    LocalDbAccessor accessor("srv_1");
    EXPECT_TRUE(fs::exists(FileOf("srv_1")));
    // Switching users opens a second file and leaves the first in place.
    accessor.ChangeUserKey("srv_2");
    EXPECT_TRUE(fs::exists(FileOf("srv_1")));
    EXPECT_TRUE(fs::exists(FileOf("srv_2")));
}

TEST_F(LocalDbAccessorTest, TheKeyIsPbkdf2OfThePassword) {
    // A fixed password with a fixed result: any change to the derivation would leave files already
    // written impossible to open.
    const auto key = LocalDbFile::Key("password");
    std::string hex;
    // Appends two digits per byte, high half first: 0x10 gives '1' and then '0'.
    for (auto b : key) hex += {"0123456789abcdef"[b >> 4], "0123456789abcdef"[b & 15]};
    EXPECT_EQ(hex, "10b0f5cc2c590f484bbc55f2dd4c6331fc90c2f5bedb746d08fae20f68bef532");
}

TEST_F(LocalDbAccessorTest, ThePasswordIsOneOwnerOnlySecretPerInstall) {
    LocalDbAccessor accessor("a");
    accessor.ChangeUserKey("b");
    const fs::path secret = Engine::Paths::persistentDataPath() / "secrets" / "LocalDbPassword";
    ASSERT_TRUE(fs::exists(secret));
    struct stat info {};
    ASSERT_EQ(::stat(secret.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // Both users' files open with it.
    EXPECT_NO_THROW(OpenFile("a"));
    // Two users, one password: opening the second file shows that the switch did not make a new
    // one.
    EXPECT_NO_THROW(OpenFile("b"));
}

TEST_F(LocalDbAccessorTest, TheVersionHistoryGrowsOnlyWithANewAppVersion) {
    { LocalDbAccessor first("u"); }
    // The braces above end the accessor's life, so the file is closed before it is opened here on
    // its own.
    EXPECT_EQ(VersionsIn("u"), (std::vector<std::string>{"1.0.0/engine-1"}));
    { LocalDbAccessor again("u"); }
    EXPECT_EQ(VersionsIn("u"), (std::vector<std::string>{"1.0.0/engine-1"}));

    SystemInfo::SetAppVersion("1.1.0");
    SystemInfo::SetEngineVersion("engine-2");
    {
        LocalDbAccessor upgraded("u");
        const auto last = upgraded.VersionDataAccessor().GetLastVersionData();
        ASSERT_TRUE(last);
        EXPECT_EQ(last->ClientVersion, "1.1.0");
        EXPECT_EQ(last->EngineVersion, "engine-2");
        // Exact equality works because the test clock does not move by itself between the write
        // and this line.
        EXPECT_EQ(last->LastUpdated, Engine::DateTime::Now());
        EXPECT_EQ(last->LastUpdated.Kind(), Engine::DateTimeKind::Local);
        // Switching to the same key closes and reopens, and records nothing new.
        upgraded.ChangeUserKey("u");
        upgraded.ChangeUserKey("u");
    }
    EXPECT_EQ(VersionsIn("u"), (std::vector<std::string>{"1.0.0/engine-1", "1.1.0/engine-2"}));

    // An older version again is another version: recorded.
    SystemInfo::SetAppVersion("1.0.0");
    { LocalDbAccessor downgraded("u"); }
    // The new version is compared with the last entry, not with the whole history: 1.0.0 is
    // already the first entry, but follows 1.1.0 and so is added as a third.
    EXPECT_EQ(VersionsIn("u").size(), 3u);
}

TEST_F(LocalDbAccessorTest, VersionTextsKeepTheirBlanks) {
    SystemInfo::SetAppVersion(" 2.0 ");
    { LocalDbAccessor accessor("u"); }
    { LocalDbAccessor accessor("u"); }
    // One entry after two openings: if the blanks were trimmed on storing, the second opening
    // would see a different version and add another.
    EXPECT_EQ(VersionsIn("u"), (std::vector<std::string>{" 2.0 /engine-1"}));
}

TEST_F(LocalDbAccessorTest, StartUpDropsCollectionsOfNoDefinedName) {
    {
        // Fills the file by hand before any accessor exists, because the clean-up happens in the
        // constructor.
        auto db = OpenFile("u");
        // A name is kept if it begins with a defined name, in the same letter case. TutorialExtra
        // stays because of Tutorial, even without an underscore. Chat is only the start of a
        // defined name, PostDraft likewise falls short of PostDraftV2, and version_old differs in
        // case, so these three go.
        for (const char* name : {"PostDraft", "ChatMessage_partner", "ChatMessage", "StickerHistory", "version_old",
                                 "Chat", "TutorialExtra"})
            db->GetCollection(name).Insert({{"n", 1}});
    }
    LocalDbAccessor accessor("u");
    EXPECT_EQ(accessor.DroppedCollections(), (std::vector<std::string>{"Chat", "PostDraft", "version_old"}));
    accessor.Dispose();
    auto db = OpenFile("u");
    // Version was not among the inserted names: the accessor added it when it recorded the app
    // version.
    EXPECT_EQ(db->GetCollectionNames(), (std::vector<std::string>{"ChatMessage", "ChatMessage_partner",
                                                                  "StickerHistory", "TutorialExtra", "Version"}));
    EXPECT_EQ(db->GetCollection("ChatMessage_partner").Count(), 1);

    // Only construction drops.
    db->GetCollection("Leftover").Insert({{"n", 1}});
    // Closed before the accessor opens the same file.
    db.reset();
    // Built for another user, so that "u" is reached by a switch and not by construction; Leftover
    // must survive that.
    LocalDbAccessor second("other");
    second.ChangeUserKey("u");
    second.Dispose();
    EXPECT_TRUE(OpenFile("u")->CollectionExists("Leftover"));
}

TEST_F(LocalDbAccessorTest, DeleteChatCacheDropsOnlyTheChatCollections) {
    LocalDbAccessor accessor("u");
    auto& chat = accessor.ChatMessageAccessor();
    // Makes ChatMessage_a, ChatMessage_b_c and, for the empty id, plain ChatMessage. All three
    // have to go.
    for (const char* mid : {"a", "b_c", ""}) chat.getCollection(mid).Untyped().Insert({{"n", 1}});
    accessor.StickerHistory().getCollection().Untyped().Insert({{"n", 1}});
    accessor.Dispose();
    // Differs from a chat collection only in letter case, and must be left alone.
    OpenFile("u")->GetCollection("chatmessage_lower").Insert({{"n", 1}});

    // Called on a closed accessor, so it has to open the file again by itself.
    accessor.DeleteChatCache();
    accessor.Dispose();
    EXPECT_EQ(OpenFile("u")->GetCollectionNames(),
              (std::vector<std::string>{"StickerHistory", "Version", "chatmessage_lower"}));
}

TEST_F(LocalDbAccessorTest, AnAccessorKeepsWorkingOnTheCurrentFile) {
    LocalDbAccessor accessor("u");
    // Both references are taken once and used through closing and switching. Callers may hold on
    // to them because they look up the current file at each use.
    auto& versions = accessor.VersionDataAccessor();
    auto& history = accessor.GifHistory();
    // This one document tells the files apart: "u" counts 1 and "v" counts 0.
    history.getCollection().Untyped().Insert({{"Url", "u1"}});

    accessor.Disconnect();
    accessor.Disconnect();  // closed already: nothing
    // Reading after the disconnect opens the file again without any call to do so.
    ASSERT_TRUE(versions.GetLastVersionData());
    EXPECT_EQ(history.getCollection().Count(), 1);

    // After a switch the same objects read the other file.
    accessor.ChangeUserKey("v");
    EXPECT_EQ(&accessor.GifHistory(), &history);
    EXPECT_EQ(history.getCollection().Count(), 0);
    accessor.ChangeUserKey("u");
    EXPECT_EQ(history.getCollection().Count(), 1);
}

TEST_F(LocalDbAccessorTest, DeleteDBLeavesAnEmptyFileForTheNextAccess) {
    LocalDbAccessor accessor("u");
    accessor.StickerHistory().getCollection().Untyped().Insert({{"n", 1}});
    accessor.DeleteDB();
    EXPECT_FALSE(fs::exists(FileOf("u")));
    // The side files belong to the deleted database and must go with it, or they would lie beside
    // the new file of the same name.
    EXPECT_FALSE(fs::exists(FileOf("u").string() + "-wal"));
    EXPECT_FALSE(fs::exists(FileOf("u").string() + "-shm"));

    EXPECT_EQ(accessor.StickerHistory().getCollection().Count(), 0);
    // Opening on access creates the file but records no version. Only construction and
    // ChangeUserKey do that, as the next step shows.
    EXPECT_FALSE(accessor.VersionDataAccessor().GetLastVersionData());
    // The deletion of the local user is followed by a switch to the same key: a version again.
    accessor.ChangeUserKey("u");
    EXPECT_EQ(accessor.VersionDataAccessor().GetLastVersionData()->ClientVersion, "1.0.0");

    accessor.Dispose();
    // Works on a closed accessor too, and deletes without leaving a new file behind.
    accessor.DeleteDB();
    accessor.DeleteDB();  // no file: only the close
    EXPECT_FALSE(fs::exists(FileOf("u")));
}

TEST_F(LocalDbAccessorTest, DeleteTutorialDataDropsOnlyTheTutorial) {
    LocalDbAccessor accessor("u");
    accessor.TutorialDataAccessor().getCollection().Untyped().Insert({{"n", 1}});
    // A second collection with one document shows that the deletion goes no further than the
    // tutorial.
    accessor.PromptDataAccessor().getCollection().Untyped().Insert({{"n", 1}});
    accessor.DeleteTutorialData();
    EXPECT_EQ(accessor.TutorialDataAccessor().getCollection().Count(), 0);
    EXPECT_EQ(accessor.PromptDataAccessor().getCollection().Count(), 1);
}

TEST_F(LocalDbAccessorTest, CollectionKeysAreTheMemberNameAndTheSubKey) {
    EXPECT_EQ(LocalDbCollectionNameExtension::ToKey(LocalDbCollectionName::Version), "Version");
    // An empty sub key adds no underscore, so it gives the same name as no sub key.
    EXPECT_EQ(LocalDbCollectionNameExtension::ToKey(LocalDbCollectionName::ChatMessage, ""), "ChatMessage");
    EXPECT_EQ(LocalDbCollectionNameExtension::ToKey(LocalDbCollectionName::ChatMessage, "m_1"), "ChatMessage_m_1");
    // The last value 23 and the count 24 fit a numbering from 0 without gaps. Adding or removing a
    // member means changing both lines.
    EXPECT_EQ(static_cast<int>(LocalDbCollectionName::SelfPostLikeCount), 23);
    EXPECT_EQ(Engine::Enums::Members<LocalDbCollectionName>().size(), 24u);

    LocalDbAccessor accessor("u");
    EXPECT_EQ(accessor.ChatMessageAccessor().getCollection("").Name(), "ChatMessage");
    // The quote shows that a sub key goes into the name unchanged, without escaping or rejection.
    EXPECT_EQ(accessor.ChatMessageAccessor().getCollection("x'y").Name(), "ChatMessage_x'y");
    EXPECT_EQ(accessor.ChatMessageAccessor().Limit, 20);
}

// Every slot: made once, bound to its collection, with its cap.
struct SlotCase {
    const char* collection;
    // Returns the accessor's address as an untyped pointer, so accessors of unrelated types fit in
    // one table. It is only compared, never used to reach the object.
    std::function<const void*(LocalDbAccessor&)> slot;
    std::function<std::string(LocalDbAccessor&)> name;
    int cap;  // -1: none
};

// GoogleTest finds this by argument lookup and shows the collection name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const SlotCase& c, std::ostream* out) { *out << c.collection; }

// Takes a member function pointer and deduces the accessor type from it. Both lambdas keep a copy
// of the pointer and run only when a test hands them its own accessor.
template <class Accessor>
SlotCase Slot(const char* collection, Accessor& (LocalDbAccessor::*get)(), int cap = -1) {
    return {collection, [get](LocalDbAccessor& a) -> const void* { return &(a.*get)(); },
            [get](LocalDbAccessor& a) { return (a.*get)().getCollection().Name(); }, cap};
}

// For getters named through an interface. Their pointers belong to the interface type and would
// not match Slot, and the cast to the base makes the call go the way users of the interface make
// it.
template <class Accessor, class Interface>
SlotCase InterfaceSlot(const char* collection, Accessor& (Interface::*get)(), int cap = -1) {
    return {collection, [get](LocalDbAccessor& a) -> const void* { return &(static_cast<Interface&>(a).*get)(); },
            [get](LocalDbAccessor& a) { return (static_cast<Interface&>(a).*get)().getCollection().Name(); }, cap};
}

class LocalDbAccessorSlotTest : public LocalDbAccessorTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(LocalDbAccessorSlotTest, HandsOutOneAccessorBoundToItsCollection) {
    const auto& c = GetParam();
    LocalDbAccessor accessor("u");
    const void* first = c.slot(accessor);
    // Asking twice must give the same object, or references kept by callers would part from the
    // one in use.
    EXPECT_EQ(c.slot(accessor), first);
    EXPECT_EQ(c.name(accessor), c.collection);
    accessor.Dispose();
    // The slot outlives the closed file: its address is unchanged, and merely asking for it needs
    // no open database.
    EXPECT_EQ(c.slot(accessor), first);
    // The provider opens the closed file.
    EXPECT_EQ(c.name(accessor), c.collection);
}

// The expected name often differs from the getter's, as with ViewedPostIdsHistory and
// "ViewedPostIds". It is also the test's name suffix, so each must be unique and made of letters,
// digits or underscores. Version and ChatMessage have no row here, and other tests above use them.
INSTANTIATE_TEST_SUITE_P(
    Slots, LocalDbAccessorSlotTest,
    testing::Values(Slot("StickerHistory", &LocalDbAccessor::StickerHistory),
                    Slot("CoordStickerSearchHistory", &LocalDbAccessor::CoordStickerSearchHistory),
                    Slot("StickerSearchHistory", &LocalDbAccessor::StickerSearchHistory),
                    Slot("GifHistory", &LocalDbAccessor::GifHistory),
                    Slot("GifSearchHistory", &LocalDbAccessor::GifSearchHistory),
                    Slot("ViewedPostIds", &LocalDbAccessor::ViewedPostIdsHistory),
                    Slot("ActivityNotify", &LocalDbAccessor::ActivityTimestampAccessor),
                    Slot("Tutorial", &LocalDbAccessor::TutorialDataAccessor),
                    Slot("Notification", &LocalDbAccessor::NotificationDataAccessor),
                    Slot("TrackEventCount", &LocalDbAccessor::TrackEventCountAccessor),
                    Slot("PromptData", &LocalDbAccessor::PromptDataAccessor),
                    Slot("NewGetItemIdCache", &LocalDbAccessor::NewGetItemIdCache),
                    Slot("LocalPushCache", &LocalDbAccessor::LocalPushCacheAccessor),
                    Slot("HideCampaignId", &LocalDbAccessor::HideCampaignIdAccessor),
                    Slot("SelfPostLikeCount", &LocalDbAccessor::SelfPostLikeCountAccessor),
                    Slot("CoordItemSort", &LocalDbAccessor::CoordItemSortAccessor),
                    InterfaceSlot("PostDraftV2", &ICoordDraftAccessor::PostTempDraftAccessor),
                    InterfaceSlot("RentalPostDraftV2", &ICoordDraftAccessor::RentalPostTempDraftAccessor),
                    InterfaceSlot("PostDraftListV2", &ICoordDraftAccessor::PostDraftAccessor),
                    InterfaceSlot("CoordResetSetting", &ICoordSettingAccessor::CoordResetItemAccessor),
                    InterfaceSlot("CoordResetState", &ICoordSettingAccessor::CoordResetStateAccessor),
                    InterfaceSlot("CoordPostSetting", &ICoordSettingAccessor::CoordPostSettingAccessor)),
    [](const auto& info) { return std::string(info.param.collection); });

TEST_F(LocalDbAccessorTest, HistoriesCarryTheirCaps) {
    LocalDbAccessor accessor("u");
    EXPECT_EQ(accessor.StickerHistory().maxHistoryCount, 100);
    EXPECT_EQ(accessor.GifHistory().maxHistoryCount, 8);
    EXPECT_EQ(accessor.CoordStickerSearchHistory().maxHistoryCount, 50);
    EXPECT_EQ(accessor.StickerSearchHistory().maxHistoryCount, 50);
    EXPECT_EQ(accessor.GifSearchHistory().maxHistoryCount, 50);
    // The two slots of each pair have comparable pointer types, so returning the wrong one would
    // still compile. These checks catch that.
    EXPECT_NE(&accessor.StickerHistory(), &accessor.GifHistory());
    EXPECT_NE(&accessor.NewGetItemIdCache(), &accessor.HideCampaignIdAccessor());
}

// Replaces any earlier content, and closes the file on return so that the accessor can open it
// right after.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that is missing or unreadable gives an empty string, which then fails the comparison with
// the expected bytes.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(LocalDbAccessorTest, AFileThatCannotBeOpenedIsMovedAsideForANewOne) {
    const fs::path file = FileOf("u");
    // No accessor has run yet, so the folder may not exist.
    fs::create_directories(file.parent_path());
    WriteBytes(file, std::string(3000, '\x42'));
    // Fetched so that the warning can be searched for it below: the password must not get into the
    // log.
    const std::string password = LocalDbFile::Password();

    Engine::Testing::LogCapture log;
    LocalDbAccessor accessor("u");

    // The suffix is the test clock's time down to the second, which makes the name predictable
    // here.
    const fs::path aside = file.string() + ".damaged-20260101000000";
    // The old bytes are still there in full: the file is renamed, not deleted or overwritten.
    EXPECT_EQ(ReadBytes(aside), std::string(3000, '\x42'));
    // ASSERT, because the next line takes the first entry and needs one to exist.
    ASSERT_EQ(log.Count(Engine::LogType::Warning), 1u);
    const std::string warning = log.Entries().front().message;
    EXPECT_NE(warning.find(aside.filename().string()), std::string::npos) << warning;
    EXPECT_EQ(warning.find(password), std::string::npos);
    EXPECT_EQ(accessor.VersionDataAccessor().GetLastVersionData()->ClientVersion, "1.0.0");

    // Written with another password: the same, in the same second under another name.
    accessor.Dispose();
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    {
        // A valid database under a different password, built under a temporary name. Its scope
        // ends before the move, so it is closed when its files are renamed.
        Database other(file.string() + ".tmp", LocalDbFile::Key("another password"), LocalDbFile::Options());
        other.GetCollection("Version").Insert({{"ClientVersion", "0.9"}});
    }
    Database::DeleteFiles(file);
    Database::MoveFiles(file.string() + ".tmp", file);
    // The same user key again: the accessor was closed, so this opens the file that was just put
    // in place.
    accessor.ChangeUserKey("u");
    // The clock still shows the same second and the first name is taken, so a counter is added and
    // the earlier file is kept.
    EXPECT_TRUE(fs::exists(aside.string() + "-2"));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    EXPECT_EQ(accessor.VersionDataAccessor().GetLastVersionData()->ClientVersion, "1.0.0");
}

TEST_F(LocalDbAccessorTest, OtherOpeningFailuresReachTheCaller) {
    // Puts a directory where the database file should be. This is no damaged file, so moving it
    // aside would be wrong.
    fs::create_directories(FileOf("u"));
    Engine::Testing::LogCapture log;
    // The exception leaves the constructor. The directory stays where it is and no warning is
    // logged, unlike with a file that is replaced.
    EXPECT_THROW(LocalDbAccessor("u"), Brivel::DocDb::DatabaseException);
    EXPECT_TRUE(fs::is_directory(FileOf("u")));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);
}

}  // namespace
}  // namespace Tamsine::SaveData
