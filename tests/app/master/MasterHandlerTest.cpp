/*
 * Runs a MasterHandler against a local server and checks how master tables are fetched, applied,
 * cached and offered back by checksum. Tables travel from the server through a load into the
 * repositories, the cache files and the stored checksum, and later loads start from those. The
 * fixture pumps a test clock until a task completes, then waits for cache writes before files are
 * looked at. A restart is a new handler over the same cache and preferences. The last tests need
 * no server: they cover table names, the readers and the web page addresses and titles.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/asset/cache/LocalCacheLoader.h"
#include "app/config/WebUrlConfiguration.h"
#include "app/define/LocalSaveKey.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IBannedWordGiphySearchMaster.h"
#include "app/master/IItemMaster.h"
#include "app/master/IMaster.h"
#include "app/master/IRepository.h"
#include "app/master/ISettingMaster.h"
#include "app/master/IThemeMaster.h"
#include "app/master/MasterHandler.h"
#include "app/master/WebUrlRepository.h"
#include "app/utility/time/TimeUtility.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Tasks.h"
#include "framework/core/SecureStringExtension.h"
#include "framework/net/GrpcClient.h"
#include "localserver/Server.h"
#include "proto/master.pb.h"
#include "tests/support/LogCapture.h"

namespace MasterHandlerTests {
namespace {

namespace fs = std::filesystem;

// The server's script records calls and takes queued outcomes under this full method name.
const std::string getMasterPath = "/pb.MasterService/GetMaster";
// Shared by all loaders of the fixture, so that a second loader can decipher what the first one
// wrote.
const std::string cachePassword = "master-cache-test-secret";

class WallTime final : public Brivel::Net::ITime {
public:
    // Ticks since the Unix epoch divided by the ticks of one millisecond; integer division drops
    // the rest. The ticks come from Engine::Clocks, the engine's own source of time.
    std::int64_t GetCurrentUnixTimestampMillis() override {
        return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
    }
};

// Rows keep the given order and repeated ids are not merged, so a test can send a table that
// repeats a key.
pb::MasterData ItemTable(const std::string& name, const std::string& checksum,
                         std::vector<std::pair<std::string, std::string>> idsAndNames) {
    pb::MasterData table;
    table.set_name(name);
    table.set_checksum(checksum);
    for (const auto& [id, itemName] : idsAndNames) {
        auto* row = table.mutable_item()->add_data_list();
        row->set_item_id(id);
        row->set_name(itemName);
    }
    return table;
}

pb::MasterData ThemeTable(const std::string& name, const std::string& checksum, std::vector<std::string> ids) {
    pb::MasterData table;
    table.set_name(name);
    table.set_checksum(checksum);
    // The theme payload is created by the first row, so an empty id list would give a table
    // without one.
    for (const auto& id : ids) table.mutable_theme()->add_data_list()->set_theme_id(id);
    return table;
}

// A setting table carries a single record instead of a row list, so there are no row keys by which
// two such tables could be merged.
pb::MasterData SettingTable(const std::string& name, const std::string& checksum, int images) {
    pb::MasterData table;
    table.set_name(name);
    table.set_checksum(checksum);
    table.mutable_setting()->set_max_post_image_count(images);
    return table;
}

pb::MasterData BannedTable(const std::string& name, const std::string& id) {
    pb::MasterData table;
    table.set_name(name);
    // Derived from the id: "g1" gives "b-g1", the value the checksum lists below expect.
    table.set_checksum("b-" + id);
    table.mutable_banned_giphy()->add_data_list()->set_giphy_id(id);
    return table;
}

// The id names the row alone. The table's name and checksum are fixed, so the "w1" in the expected
// checksum lists is the one set here.
pb::MasterData BanWordTable(const std::string& id) {
    pb::MasterData table;
    table.set_name("BannedWordGiphySearchMaster");
    table.set_checksum("w1");
    auto* entry = table.mutable_banned_word_giphy_search()->add_data_list();
    entry->set_banned_word_giphy_search_id(id);
    entry->add_ban_word_list("bad");
    return table;
}

pb::MasterData PostTable(const std::string& checksum) {
    pb::MasterData table;
    table.set_name("PostCampaignMaster");
    table.set_checksum(checksum);
    auto* row = table.mutable_post_campaign()->add_data_list();
    row->set_campaign_id("p1");
    // The largest possible end time, so the campaign is not over at any time the clock gives.
    row->set_end_time(INT64_MAX);
    return table;
}

// The server's tables: two item tables (the first repeats a row key), themes, a setting record,
// a post campaign, banned GIFs and a ban-word entry.
std::vector<pb::MasterData> ServerTables() {
    return {ItemTable("ItemMaster", "i1", {{"a", "A"}, {"b", "B"}, {"a", "A2"}}),
            ItemTable("ItemMaster_2", "i2", {{"c", "C"}}),
            ThemeTable("ThemeMaster", "t1", {"t1", "t2"}),
            SettingTable("SettingMaster", "s1", 4),
            PostTable("p1"),
            BannedTable("BannedGiphyMaster", "g1"),
            BanWordTable("w1")};
}

// Keeps the order of the request, so comparisons also check the order in which the handler lists
// its tables.
std::vector<std::pair<std::string, std::string>> ChecksumsOf(const pb::GetMasterRequest& request) {
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto& entry : request.checksum_list()) list.emplace_back(entry.name(), entry.checksum());
    return list;
}

// Gives paths relative to the folder, with forward slashes on all platforms. A missing folder
// gives the empty set, so a test that expects no files need not create it. Folders themselves are
// not listed.
std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    if (!fs::exists(folder, error)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) names.insert(entry.path().lexically_relative(folder).generic_string());
    return names;
}

// A master handler over a client core of the local server, the encrypted local cache and the
// preference store in a temporary folder, with the server clock at the test clock's time.
class MasterHandlerTest : public ::testing::Test {
protected:
    // The process-wide stores are reset before anything reads them. The handler is built last
    // because it takes raw pointers to the cache and the preferences. The session stays null, so a
    // test is offline until it assigns core.
    void SetUp() override {
        Engine::PlayerPrefs::Reload();
        Tamsine::TimeUtility::ResetAllForTesting();
        server = std::make_unique<LocalServer::Server>();
        server->Start();
        auto time = std::make_shared<WallTime>();
        core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(),
                                                         Brivel::Net::GrpcChannelOptions{}, time, nullptr);
        prefs = std::make_unique<Tamsine::UserPrefs>("");
        cache = NewCache();
        master = NewHandler();
    }
    // The handler goes first, as it points into the cache and preferences and its getter captures
    // the fixture. The client is then shut down while the server still runs, and pumping the clock
    // lets that shutdown finish. The process-wide stores are reset again so that nothing carries
    // over to the next test.
    void TearDown() override {
        master.reset();
        session.reset();
        if (core) {
            auto ending = core->ShutdownAsync();
            clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        }
        core.reset();
        server->Shutdown();
        cache.reset();
        Engine::PlayerPrefs::Reload();
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // The password is moved into the loader, so each call fills a new one. All loaders share the
    // folder and the secret, so one can read the files of another.
    std::unique_ptr<Tamsine::LocalCacheLoader> NewCache() {
        Brivel::SecureString pass;
        Brivel::SecureStringExtension::Set(pass, cachePassword);
        return std::make_unique<Tamsine::LocalCacheLoader>(paths.persistentDataPath() / "lc", std::move(pass));
    }
    std::unique_ptr<Tamsine::MasterHandler> NewHandler() {
        // The getter reads the session at the time of the call, so a test can go online or offline
        // by assigning it, without a new handler. The cache and preferences stay owned by the
        // fixture and must outlive the handler.
        return std::make_unique<Tamsine::MasterHandler>([this] { return session; }, cache.get(), prefs.get(), nullptr);
    }
    // A handler of a new start of the app: the same cache and preferences.
    void Restart() {
        // The old handler's writes must end before the new one reads the folder, or the restart
        // could see only some of the files.
        Flush();
        master = NewHandler();
    }

    // Runs one load to its end and waits for the cache writes it started, so callers may check
    // files at once. Tests that act in the middle of a load call LoadAsync themselves.
    bool Load(Engine::CancellationToken token = {}) {
        Engine::Task<bool> loading = master->LoadAsync(token);
        EXPECT_TRUE(clock.PumpUntil([&] { return loading.IsCompleted(); }, 30)) << "no answer in time";
        Flush();
        return loading.Result();
    }
    // Waits for the cache writes the handler started.
    void Flush() {
        Engine::Task<void> writes = master->CacheWritesAsync();
        EXPECT_TRUE(clock.PumpUntil([&] { return writes.IsCompleted(); }, 30));
    }
    // Counts the calls as the server saw them, so a load that is settled locally adds nothing.
    std::size_t Requests() { return server->rpcScript().CallsOf(getMasterPath).size(); }
    // An index beyond the recorded calls throws and fails the test. A request of another type
    // would come back as an empty message.
    pb::GetMasterRequest Request(std::size_t index) {
        auto calls = server->rpcScript().CallsOf(getMasterPath);
        auto request = std::dynamic_pointer_cast<const pb::GetMasterRequest>(calls.at(index).request);
        return request ? *request : pb::GetMasterRequest{};
    }
    fs::path CacheFolder() { return paths.persistentDataPath() / "lc" / "master"; }
    // Reads through a loader of its own, so the answer comes from the file and not from anything
    // the handler's loader might hold. Gives nullopt when there is no entry; bytes that do not
    // parse fail the test.
    std::optional<pb::MasterData> CachedTable(const std::string& name) {
        auto reader = NewCache();
        Engine::Task<std::optional<Tamsine::LocalCacheLoader::Bytes>> reading = reader->ReadAsync("master/" + name);
        EXPECT_TRUE(clock.PumpUntil([&] { return reading.IsCompleted(); }, 30));
        auto bytes = reading.Result();
        if (!bytes) return std::nullopt;
        pb::MasterData table;
        EXPECT_TRUE(table.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())));
        return table;
    }
    // Walks two levels: the repositories in their fixed order, then the tables each one holds. A
    // repository without tables adds no key.
    std::vector<std::string> SubTables() {
        std::vector<std::string> keys;
        for (const auto& repository : master->Repositories())
            for (const auto* table : repository->Repositories()) keys.push_back(table->Key());
        return keys;
    }
    // "none" marks a missing row, so no test row may use it as its name.
    std::string ItemName(const std::string& id) {
        auto row = master->Item().GetOrDefault(id);
        return row ? row->Name() : "none";
    }

    // Members are destroyed in reverse order, so the temporary paths and the clock, declared
    // first, outlive everything that uses them.
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<LocalServer::Server> server;
    // The live client, kept for the whole test. Setting the session to null simulates being
    // offline without shutting this client down.
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    std::shared_ptr<Brivel::Net::IGrpcClient> session;  // what the client getter gives
    std::unique_ptr<Tamsine::UserPrefs> prefs;
    std::unique_ptr<Tamsine::LocalCacheLoader> cache;
    std::unique_ptr<Tamsine::MasterHandler> master;
};

// A missing client gives false, not an exception. With nothing applied yet the checksum is
// nullopt, not an empty string.
TEST_F(MasterHandlerTest, WithoutASessionTheLoadFailsAndSendsNothing) {
    EXPECT_FALSE(Load());
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(master->AppliedChecksum(), std::nullopt);
}

TEST_F(MasterHandlerTest, AFirstStartFetchesAppliesAndWritesEveryTable) {
    server->master().SetTables(ServerTables());
    session = core;
    master->UpdateLanguageCode("ja");
    ASSERT_TRUE(Load());
    ASSERT_EQ(Requests(), 1u);
    EXPECT_EQ(Request(0).language_code(), "ja");
    // Nothing is cached yet, so there are no checksums to offer.
    EXPECT_EQ(Request(0).checksum_list_size(), 0);

    // The server's hash ends up in three places that must agree: the applied checksum, the local
    // one and the preference store.
    const std::string hash = server->master().Hash();
    EXPECT_EQ(master->AppliedChecksum(), hash);
    EXPECT_EQ(master->LocalChecksum(), hash);
    EXPECT_EQ(prefs->GetString(Tamsine::LocalSaveKey::MasterChecksum), hash);
    // Tables come in the server's order (by name); the word table is not a banned-GIF table.
    EXPECT_EQ(SubTables(), (std::vector<std::string>{"ItemMaster", "ItemMaster_2", "ThemeMaster", "PostCampaignMaster",
                                                     "SettingMaster", "BannedGiphyMaster", "BannedWordGiphySearchMaster"}));
    // The table lists row a twice, as A and then A2; the later row wins.
    EXPECT_EQ(ItemName("a"), "A2");
    EXPECT_EQ(ItemName("c"), "C");
    EXPECT_EQ(master->Theme().All().size(), 2u);
    EXPECT_EQ(master->Setting().MaxPostImageCount(), 4);
    // The lookup takes a whole GIF address while the table holds the bare id g1.
    EXPECT_TRUE(master->BannedGiphy().Contains("https://media.giphy.com/media/g1/giphy.gif"));
    EXPECT_EQ(FilesIn(CacheFolder()),
              (std::set<std::string>{"ItemMaster", "ItemMaster_2", "ThemeMaster", "SettingMaster", "PostCampaignMaster",
                                     "BannedGiphyMaster", "BannedWordGiphySearchMaster"}));
}

TEST_F(MasterHandlerTest, TheCacheFileIsTheTableAsHeldEncipheredWithTheCacheSecret) {
    server->master().SetTables(ServerTables());
    session = core;
    ASSERT_TRUE(Load());
    auto written = CachedTable("ItemMaster");
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->name(), "ItemMaster");
    EXPECT_EQ(written->checksum(), "i1");
    // The repeated row key is merged, as the repository holds it.
    ASSERT_EQ(written->item().data_list_size(), 2);
    // Rows a, b, a became a, b: the later a took the place of the first one instead of moving to
    // the end.
    EXPECT_EQ(written->item().data_list(0).name(), "A2");
    EXPECT_EQ(written->item().data_list(1).item_id(), "b");

    std::ifstream raw(CacheFolder() / "ItemMaster", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    // Protobuf stores strings as plain bytes, so the name would be found here if the file were
    // merely serialized.
    EXPECT_EQ(bytes.find("A2"), std::string::npos) << "the file is enciphered";
}

// An unset language does not block the load, and neither does a server to which the test gave no
// tables.
TEST_F(MasterHandlerTest, ALoadBeforeAnyLanguageSendsTheEmptyCode) {
    session = core;
    ASSERT_TRUE(Load());
    ASSERT_EQ(Requests(), 1u);
    EXPECT_EQ(Request(0).language_code(), "");
}

TEST_F(MasterHandlerTest, LoadsSendNothingWhileTheAdvertisedChecksumIsTheAppliedOne) {
    server->master().SetTables(ServerTables());
    session = core;
    master->UpdateLanguageCode("ja");
    ASSERT_TRUE(Load());
    const std::string hash = server->master().Hash();
    master->UpdateChecksum(hash);  // the trailer repeats the applied hash
    master->UpdateLanguageCode("en");  // a new language alone causes no request
    EXPECT_TRUE(Load());
    EXPECT_EQ(Requests(), 1u);

    // Replacing one table changes the server's hash. Once that hash is advertised it differs from
    // the applied one, and the next load asks.
    server->master().PutTable(ThemeTable("ThemeMaster", "t2", {"t9"}));
    // The item table does not change, so its file must stay missing after the load. The request
    // below still offers i1, which shows that the checksum comes from the held table and not from
    // the file.
    fs::remove(CacheFolder() / "ItemMaster");
    master->UpdateChecksum(server->master().Hash());
    EXPECT_TRUE(Load());
    ASSERT_EQ(Requests(), 2u);
    const auto request = Request(1);
    EXPECT_EQ(request.language_code(), "en");
    // The list shows what was held before the answer, so ThemeMaster is still at t1; t2 arrives
    // with the response.
    EXPECT_EQ(ChecksumsOf(request), (std::vector<std::pair<std::string, std::string>>{
                                        {"ItemMaster", "i1"}, {"ItemMaster_2", "i2"}, {"ThemeMaster", "t1"},
                                        {"PostCampaignMaster", "p1"}, {"SettingMaster", "s1"},
                                        {"BannedGiphyMaster", "b-g1"}, {"BannedWordGiphySearchMaster", "w1"}}));
    EXPECT_EQ(master->Theme().All().at(0)->ThemeId(), "t9");
    EXPECT_EQ(CachedTable("ThemeMaster")->checksum(), "t2");
    EXPECT_FALSE(fs::exists(CacheFolder() / "ItemMaster")) << "an unchanged table is not written again";
    EXPECT_EQ(master->AppliedChecksum(), server->master().Hash());
}

// Two checks guard a response: first its hash against the applied one, then the checksum of each
// table against the held one.
TEST_F(MasterHandlerTest, AResponseIsAppliedOnlyWhenItsHashIsNewAndOnlyItsChangedTables) {
    server->master().SetTables(ServerTables());
    session = core;
    ASSERT_TRUE(Load());
    const std::string hash = server->master().Hash();
    // With the folder gone, any file found later was written by the calls below.
    fs::remove_all(CacheFolder());

    // The hash is the applied one, so the whole response is skipped, although i9 would be a new
    // checksum for the item table.
    pb::GetMasterResponse same;
    same.set_hash(hash);
    *same.add_modified_list() = ItemTable("ItemMaster", "i9", {{"z", "Z"}});
    master->ApplyData(same);
    Flush();
    EXPECT_EQ(ItemName("a"), "A2");
    EXPECT_EQ(ItemName("z"), "none");

    // The hash is new, so the tables are looked at one by one. The item table repeats i1 and is
    // left alone in spite of its new row z; t5 differs from t1, so the themes are applied and
    // written.
    pb::GetMasterResponse unchanged;
    unchanged.set_hash("next");
    *unchanged.add_modified_list() = ItemTable("ItemMaster", "i1", {{"z", "Z"}});
    *unchanged.add_modified_list() = ThemeTable("ThemeMaster", "t5", {"t5"});
    master->ApplyData(unchanged);
    Flush();
    EXPECT_EQ(ItemName("z"), "none") << "a table of the held checksum is not refilled";
    EXPECT_EQ(FilesIn(CacheFolder()), std::set<std::string>{"ThemeMaster"});
    // The hash moves on even though one table of the response was skipped.
    EXPECT_EQ(master->AppliedChecksum(), "next");
    EXPECT_EQ(prefs->GetString(Tamsine::LocalSaveKey::MasterChecksum), "next");
}

TEST_F(MasterHandlerTest, ANewStartReadsTheCacheSendsItsChecksumsAndWorksOffline) {
    server->master().SetTables(ServerTables());
    session = core;
    ASSERT_TRUE(Load());

    Restart();
    session = nullptr;  // offline
    // False means that the server gave no answer, not that there is no data: the cached tables
    // were applied before the load failed, as the next lines show.
    EXPECT_FALSE(Load());
    EXPECT_EQ(ItemName("a"), "A2");
    EXPECT_EQ(ItemName("c"), "C");
    EXPECT_EQ(master->Setting().MaxPostImageCount(), 4);

    Restart();
    session = core;
    ASSERT_TRUE(Load());
    // A new handler asks the server even though the hash has not changed since the first load. A
    // handler that was merely cleared does not, as the Clear test shows.
    ASSERT_EQ(Requests(), 2u);
    // One checksum for each of the seven tables of ServerTables(), read back from the cache files.
    EXPECT_EQ(Request(1).checksum_list_size(), 7);
    EXPECT_EQ(ChecksumsOf(Request(1))[1], (std::pair<std::string, std::string>{"ItemMaster_2", "i2"}));
    EXPECT_EQ(master->AppliedChecksum(), server->master().Hash());
}

TEST_F(MasterHandlerTest, ClearRereadsTheCacheAndCacheClearAsksTheServerAgain) {
    server->master().SetTables(ServerTables());
    session = core;
    ASSERT_TRUE(Load());

    // Drops the rows in memory but not the stored checksum. That checksum still equals the
    // server's hash, so the next load refills from the files and sends nothing.
    master->Clear();
    EXPECT_EQ(ItemName("a"), "none");
    EXPECT_EQ(master->AppliedChecksum(), server->master().Hash()) << "the stored checksum";
    EXPECT_TRUE(Load());
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(ItemName("a"), "A2") << "the cache was read again";

    // Forgets the checksum in memory and in the preferences but leaves the files. The next load
    // therefore has to ask, and can still offer the checksums of all seven cached tables.
    master->CacheClear();
    EXPECT_EQ(master->AppliedChecksum(), std::nullopt);
    EXPECT_FALSE(prefs->HasKey(Tamsine::LocalSaveKey::MasterChecksum));
    EXPECT_FALSE(FilesIn(CacheFolder()).empty()) << "cache files stay";
    EXPECT_TRUE(Load());
    ASSERT_EQ(Requests(), 2u);
    EXPECT_EQ(Request(1).checksum_list_size(), 7) << "the cached checksums";
    EXPECT_EQ(ItemName("a"), "A2");
}

// Reading stops at the damaged file. In name order the two banned tables, ItemMaster and
// ItemMaster_2 come before PostCampaignMaster and are applied. SettingMaster and ThemeMaster come
// after it, so their intact files go unread and their checksums are missing from the request too.
TEST_F(MasterHandlerTest, ACorruptCacheFileForgetsBothChecksumsKeepingWhatWasReadBeforeIt) {
    server->master().SetTables(ServerTables());
    session = core;
    ASSERT_TRUE(Load());
    // Empties the handler so that the next load goes back to the files.
    master->Clear();
    {
        // The inner scope closes the stream, so the damage is on disk before the load starts.
        std::ofstream damaged(CacheFolder() / "PostCampaignMaster", std::ios::binary | std::ios::trunc);
        damaged << "not a cache entry";
    }
    EXPECT_TRUE(Load());
    ASSERT_EQ(Requests(), 2u) << "the forgotten checksums make the load ask";
    // Files are read in name order; the tables before the damaged one had been applied.
    EXPECT_EQ(ChecksumsOf(Request(1)),
              (std::vector<std::pair<std::string, std::string>>{{"ItemMaster", "i1"}, {"ItemMaster_2", "i2"},
                                                                {"BannedGiphyMaster", "b-g1"},
                                                                {"BannedWordGiphySearchMaster", "w1"}}));
    EXPECT_EQ(CachedTable("PostCampaignMaster")->checksum(), "p1") << "the server's copy was written again";
}

// Both names belong to the setting repository, which holds one record, so the later table replaces
// the earlier. The key stays SettingMaster, while the checksum and the image count become s2 and
// 9.
TEST_F(MasterHandlerTest, TablesOfOneResponseApplyInTheServersOrder) {
    server->master().SetTables({SettingTable("SettingMaster", "s1", 2), SettingTable("SettingMasterB", "s2", 9)});
    session = core;
    ASSERT_TRUE(Load());
    EXPECT_EQ(SubTables(), std::vector<std::string>{"SettingMaster"});
    // Index 4 is the setting repository in the handler's fixed order.
    EXPECT_EQ(master->Repositories()[4]->Repositories()[0]->Checksum(), std::optional<std::string>("s2"));
    EXPECT_EQ(master->Setting().MaxPostImageCount(), 9);
    // Each table keeps a file of its own although the repository holds just one record. At a
    // restart SettingMaster applies first with 2, then SettingMasterB with 9, which gives the same
    // result as the server's order.
    EXPECT_EQ(CachedTable("SettingMasterB")->setting().max_post_image_count(), 9);

    Restart();
    session = nullptr;
    EXPECT_FALSE(Load());
    EXPECT_EQ(master->Setting().MaxPostImageCount(), 9) << "cache files apply in name order too";
}

// The name picks the repository, not the payload: OtherMaster carries a theme row and still does
// not reach the themes.
TEST_F(MasterHandlerTest, ATableOfNoRepositoryIsCachedAsReceivedButNeverLoadedNorSentBack) {
    pb::MasterData other;
    other.set_name("OtherMaster");
    other.set_checksum("o1");
    other.mutable_theme()->add_data_list()->set_theme_id("x");
    server->master().SetTables({other, ThemeTable("ThemeMaster", "t1", {"t1"})});
    session = core;
    ASSERT_TRUE(Load());
    auto cached = CachedTable("OtherMaster");
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->SerializeAsString(), other.SerializeAsString());
    EXPECT_EQ(SubTables(), std::vector<std::string>{"ThemeMaster"});

    Restart();
    ASSERT_TRUE(Load());
    // The cached file of OtherMaster is present at this start, yet o1 is not offered.
    EXPECT_EQ(ChecksumsOf(Request(1)), (std::vector<std::pair<std::string, std::string>>{{"ThemeMaster", "t1"}}));
}

// Each table is refused with one log line; the good table of the same response applies.
TEST_F(MasterHandlerTest, TablesWithoutAFileNameOrOfTheWrongKindAreRefused) {
    struct Case {
        const char* what;
        pb::MasterData table;
    };
    // The item tables have row ids of their own, e1 to e6, so one that slipped through can be told
    // by its id. ItemMasterT has an item table's name but a theme payload.
    std::vector<Case> cases = {
        {"a path", ItemTable("ItemMaster/../../escape", "x", {{"e1", "E"}})},
        {"a parent", ItemTable("..", "x", {{"e2", "E"}})},
        {"a space", ItemTable("ItemMaster x", "x", {{"e3", "E"}})},
        {"a line break", ItemTable("ItemMaster\nx", "x", {{"e4", "E"}})},
        {"no name", ItemTable("", "x", {{"e5", "E"}})},
        {"a backslash", ItemTable("ItemMaster\\x", "x", {{"e6", "E"}})},
        {"another kind", ThemeTable("ItemMasterT", "x", {"t-wrong"})},
        {"no payload", pb::MasterData{}},
    };
    // The builders always set a payload when given rows, so the table without one is named here by
    // hand. It gets a checksum too, so that the payload is the only thing missing.
    cases.back().table.set_name("ThemeMaster_empty");
    cases.back().table.set_checksum("x");
    std::vector<pb::MasterData> tables{ItemTable("ItemMaster", "i1", {{"a", "A"}})};
    for (const auto& c : cases) tables.push_back(c.table);
    server->master().SetTables(tables);
    session = core;

    // Capturing starts just before the load, so the count below covers this one response.
    Engine::Testing::LogCapture logs;
    ASSERT_TRUE(Load());
    std::size_t refusals = 0;
    for (const auto& entry : logs.Entries())
        if (entry.message.find("master table refused") != std::string::npos) ++refusals;
    EXPECT_EQ(refusals, cases.size());
    EXPECT_EQ(ItemName("a"), "A");
    for (const char* id : {"e1", "e2", "e3", "e4", "e5", "e6"}) EXPECT_EQ(ItemName(id), "none") << id;
    EXPECT_EQ(SubTables(), std::vector<std::string>{"ItemMaster"});
    // Searches the whole temporary root, because a name with ".." could put a file outside the
    // cache folder. Files elsewhere, such as those of other stores, are allowed.
    for (const auto& file : FilesIn(paths.root()))
        EXPECT_TRUE(file == "data/lc/master/ItemMaster" || !file.starts_with("data/lc")) << file;
    EXPECT_EQ(FilesIn(CacheFolder()), std::set<std::string>{"ItemMaster"});
    // From lc/master, the name "ItemMaster/../../escape" would resolve to lc/escape. The data
    // folder one level higher is checked as well.
    EXPECT_FALSE(fs::exists(paths.persistentDataPath() / "escape"));
    EXPECT_FALSE(fs::exists(paths.persistentDataPath() / "lc" / "escape"));

    // Any value other than the applied hash makes the next load ask, which shows that the refused
    // tables are not offered to the server.
    master->UpdateChecksum("advertised");
    ASSERT_TRUE(Load());
    EXPECT_EQ(ChecksumsOf(Request(1)), (std::vector<std::pair<std::string, std::string>>{{"ItemMaster", "i1"}}));
}

// The held outcome keeps the first call open at the server until it is released, so the two loads
// surely overlap. Load() would wait for the first one to end and cannot be used here.
TEST_F(MasterHandlerTest, ASecondOverlappingLoadIsRefusedAsADuplicate) {
    server->master().SetTables(ServerTables());
    session = core;
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(getMasterPath, held);
    Engine::Task<bool> first = master->LoadAsync();
    // Waits until the call has reached the server; only then is the first load known to be in
    // flight.
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(getMasterPath) == 1; }, 30));
    Engine::Task<bool> second = master->LoadAsync();
    ASSERT_TRUE(clock.PumpUntil([&] { return second.IsCompleted(); }, 30));
    EXPECT_FALSE(second.Result());
    // The refusal must come at once, without waiting for the first load or ending it.
    EXPECT_FALSE(first.IsCompleted());
    server->rpcScript().Release(getMasterPath);
    ASSERT_TRUE(clock.PumpUntil([&] { return first.IsCompleted(); }, 30));
    EXPECT_TRUE(first.Result());
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(ItemName("a"), "A2");
}

TEST_F(MasterHandlerTest, AHandlerDestroyedDuringALoadIsNotTouchedWhenTheAnswerComes) {
    server->master().SetTables(ServerTables());
    session = core;
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(getMasterPath, held);
    Engine::Task<bool> loading = master->LoadAsync();
    ASSERT_TRUE(clock.PumpUntil([&] { return server->rpcScript().HeldCount(getMasterPath) == 1; }, 30));
    // The load is waiting for its answer at this point. The task must still complete, with false,
    // and write no cache file, since its handler is gone.
    master.reset();
    server->rpcScript().Release(getMasterPath);
    ASSERT_TRUE(clock.PumpUntil([&] { return loading.IsCompleted(); }, 30));
    EXPECT_FALSE(loading.Result());
    EXPECT_TRUE(FilesIn(CacheFolder()).empty());
    master = NewHandler();
}

// One failed write stops neither the load nor the other files: the item rows are in memory and
// ThemeMaster is written. The cost comes at the next start, which has to fetch the item table
// again.
TEST_F(MasterHandlerTest, AFailedCacheWriteIsSwallowedAndTheTableStillApplies) {
    server->master().SetTables(ServerTables());
    session = core;
    fs::create_directories(CacheFolder() / "ItemMaster" / "blocker");  // no file can replace a folder
    ASSERT_TRUE(Load());
    EXPECT_EQ(ItemName("a"), "A2");
    EXPECT_EQ(master->AppliedChecksum(), server->master().Hash());
    EXPECT_TRUE(fs::is_directory(CacheFolder() / "ItemMaster"));
    EXPECT_TRUE(fs::exists(CacheFolder() / "ThemeMaster"));

    // The next start finds no item file and sends no item checksum, so the server sends it again.
    fs::remove_all(CacheFolder() / "ItemMaster");
    Restart();
    ASSERT_TRUE(Load());
    const auto checksums = ChecksumsOf(Request(1));
    // Seven tables less the one without a file. ItemMaster would be first in the list, so
    // ItemMaster_2 moves up to index 0.
    EXPECT_EQ(checksums.size(), 6u);
    EXPECT_EQ(checksums[0].first, "ItemMaster_2");
    EXPECT_EQ(ItemName("a"), "A2");
    EXPECT_TRUE(fs::exists(CacheFolder() / "ItemMaster"));
}

TEST_F(MasterHandlerTest, AFailedCallKeepsTheChecksumsSoTheNextLoadAsksAgain) {
    session = core;
    ASSERT_TRUE(Load());
    // Differs from the applied hash, so the next load has a reason to send its call.
    master->UpdateChecksum("master-2");
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INTERNAL;
    failure.detail = "broken";
    server->rpcScript().Enqueue(getMasterPath, failure);
    EXPECT_FALSE(Load());
    // The applied hash is still the one from the first load. As it still differs from the
    // advertised "master-2", the next load asks again without another UpdateChecksum.
    EXPECT_EQ(master->AppliedChecksum(), LocalServer::MasterStore::InitialHash);

    server->master().SetHash("master-2");
    EXPECT_TRUE(Load());
    EXPECT_EQ(master->AppliedChecksum(), "master-2");
}

TEST_F(MasterHandlerTest, ACancelledLoadGivesFalse) {
    session = core;
    Engine::CancellationTokenSource source;
    // Cancelled before the load starts, so the online session must make no difference.
    source.Cancel();
    EXPECT_FALSE(Load(source.Token()));
    EXPECT_EQ(master->AppliedChecksum(), std::nullopt);
}

// Letters, digits, underscores, hyphens and dots pass, but "." and ".." do not, as they name
// folders. Separators of both kinds, blanks, colons, tildes and non-ASCII letters are refused.
TEST(MasterTableNames, OnlyOneFileNameSegmentIsATableName) {
    for (const char* name : {"ItemMaster", "ItemMaster_2", "Item.Master-3", "a"})
        EXPECT_TRUE(Tamsine::MasterHandler::IsTableName(name)) << name;
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "a b", "a\tb", "ä", "a:b", "~tmp"})
        EXPECT_FALSE(Tamsine::MasterHandler::IsTableName(name)) << name;
    // The longest accepted name has 255 characters; both sides of the limit are checked.
    EXPECT_TRUE(Tamsine::MasterHandler::IsTableName(std::string(255, 'a')));
    EXPECT_FALSE(Tamsine::MasterHandler::IsTableName(std::string(256, 'a')));
}

TEST(MasterHandlerReaders, EachReaderIsTheRepositoryOfItsTableKey) {
    // All dependencies are null: building the handler and using its readers must work without a
    // client, cache, preferences or page addresses.
    Tamsine::MasterHandler master(nullptr, nullptr, nullptr, nullptr);
    std::vector<std::string> keys;
    for (const auto& repository : master.Repositories()) keys.push_back(repository->RepositoryKey());
    EXPECT_EQ(keys, (std::vector<std::string>{"ItemMaster", "ThemeMaster", "PostCampaignMaster", "TagCampaignMaster",
                                              "SettingMaster", "BannedGiphyMaster", "BannedWordGiphySearchMaster"}));
    // A reader interface and IMaster are two faces of one object. The cast finds the IMaster side,
    // so equal pointers prove that the reader is that very repository and not a copy.
    EXPECT_EQ(dynamic_cast<Tamsine::Master::IMaster*>(&master.Item()), master.Repositories()[0].get());
    EXPECT_EQ(dynamic_cast<Tamsine::Master::IMaster*>(&master.BannedWordGiphySearch()), master.Repositories()[6].get());
    // The value given while no setting table has been applied.
    EXPECT_EQ(master.Setting().MaxPostPinCount(), 3);
    std::string url = "x";
    EXPECT_FALSE(master.WebUrl().TryGet(Tamsine::WebUrlPage::Contact, url));
    EXPECT_EQ(url, "");
}

// Contact is listed twice with different addresses, and the first one is used.
TEST(WebUrlRepository, ForwardsToTheConfigurationRecord) {
    using Tamsine::WebUrlPage;
    auto configuration = std::make_shared<const Tamsine::WebUrlConfiguration>(std::vector<Tamsine::WebUrlConfiguration::Item>{
        {WebUrlPage::Contact, "https://example.test/contact"}, {WebUrlPage::Contact, "https://example.test/other"}});
    Tamsine::Master::WebUrlRepository repository(configuration);
    std::string url;
    EXPECT_TRUE(repository.TryGet(WebUrlPage::Contact, url));
    EXPECT_EQ(url, "https://example.test/contact");
    // A failed lookup empties the output, so a caller cannot go on using the address of an earlier
    // call.
    EXPECT_FALSE(repository.TryGet(WebUrlPage::OfficialX, url));
    EXPECT_EQ(url, "");
    // Compared with the configuration's own result, so this test does not depend on how the
    // address is put together.
    EXPECT_EQ(repository.GetUrlWithUserInfo(WebUrlPage::Contact, "m1", "", "A B"),
              configuration->GetUrlWithUserInfo(WebUrlPage::Contact, "m1", "", "A B"));
    EXPECT_EQ(repository.GetUrlWithUserInfo(WebUrlPage::OfficialX, "m1", "p1", "n"), "");
}

TEST(WebUrlRepository, TitlesOfThePages) {
    using Tamsine::WebUrlPage;
    struct Case {
        WebUrlPage page;
        const char* title;
    };
    // Some pages have no title, and so does the number 15, cast in directly: the answer is an
    // empty string, not an error.
    const Case cases[] = {
        {WebUrlPage::Unknown, ""},
        {WebUrlPage::PaymentServices, "資金決済法に基づく表示"},
        {WebUrlPage::SpecifiedCommercialTransactions, "特定商取引法に基づく表示"},
        {WebUrlPage::TermsOfService, "利用規約"},
        {WebUrlPage::PrivacyPolicy, "プライバシーポリシー"},
        {WebUrlPage::License, "ライセンス"},
        {WebUrlPage::Contact, "お問い合わせ"},
        {WebUrlPage::HowToPlay, "遊び方"},
        {WebUrlPage::GoogleReview, ""},
        {WebUrlPage::OfficialX, ""},
        {WebUrlPage::Guideline, "コーデ作成ガイドライン"},
        {WebUrlPage::Refund, ""},
        {static_cast<WebUrlPage>(15), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Tamsine::Master::WebUrlRepository::GetTitle(c.page), c.title) << static_cast<int>(c.page);
}

}  // namespace
}  // namespace MasterHandlerTests
