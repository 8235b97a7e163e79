#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/config/WebUrlConfiguration.h"
#include "app/define/LocalSaveKey.h"
#include "app/master/ItemRepository.h"
#include "app/master/MasterHandler.h"
#include "app/master/TagCampaignRepository.h"
#include "app/master/ThemeRepository.h"
#include "app/master/WebUrlRepository.h"
#include "app/utility/UserPrefs.h"
#include "engine/core/Clock.h"
#include "engine/core/Paths.h"
#include "engine/core/TestClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Tasks.h"
#include "framework/net/GrpcClient.h"
#include "localserver/Server.h"
#include "proto/master.pb.h"

namespace MasterHandlerTests {
namespace {

const std::string getMasterPath = "/pb.MasterService/GetMaster";

class WallTime final : public Brivel::Net::ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override {
        return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
    }
};

// A master handler over a signed-in client core of the local server, with a preference store in
// a temporary folder.
class MasterHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PlayerPrefs::Reload();
        server = std::make_unique<LocalServer::Server>();
        server->Start();
        auto time = std::make_shared<WallTime>();
        core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(),
                                                         Brivel::Net::GrpcChannelOptions{}, time, nullptr);
        core->UpdateToken(server->tokens().IssueToken("user-1").token, time->GetCurrentUnixTimestampMillis() + 3600000,
                          [] { return Engine::Tasks::FromResult(false); });
        prefs = std::make_unique<Tamsine::UserPrefs>("");
        master = std::make_unique<Tamsine::MasterHandler>([this] { return session; }, nullptr, prefs.get(), nullptr);
        master->UpdateLanguageCode("ja");
    }
    void TearDown() override {
        master.reset();
        session.reset();
        if (core) {
            auto ending = core->ShutdownAsync();
            clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        }
        core.reset();
        server->Shutdown();
        Engine::PlayerPrefs::Reload();
    }

    bool Load(Engine::CancellationToken token = {}) {
        Engine::Task<bool> loading = master->LoadAsync(token);
        EXPECT_TRUE(clock.PumpUntil([&] { return loading.IsCompleted(); }, 30)) << "no answer in time";
        return loading.Result();
    }
    std::size_t Requests() { return server->rpcScript().CallsOf(getMasterPath).size(); }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    std::shared_ptr<Brivel::Net::IGrpcClient> session;  // what the client getter gives
    std::unique_ptr<Tamsine::UserPrefs> prefs;
    std::unique_ptr<Tamsine::MasterHandler> master;
};

TEST_F(MasterHandlerTest, WithoutASessionTheLoadFailsAndSendsNothing) {
    EXPECT_FALSE(Load());
    EXPECT_EQ(Requests(), 0u);
    EXPECT_EQ(master->AppliedChecksum(), "");
}

TEST_F(MasterHandlerTest, AFetchRecordsTheHashAndLaterLoadsSendNothingWhileItIsAdvertised) {
    session = core;
    ASSERT_TRUE(Load());
    ASSERT_EQ(Requests(), 1u);
    auto request = std::dynamic_pointer_cast<const pb::GetMasterRequest>(server->rpcScript().CallsOf(getMasterPath)[0].request);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->language_code(), "ja");
    EXPECT_EQ(request->checksum_list_size(), 0);
    EXPECT_EQ(master->AppliedChecksum(), LocalServer::MasterStore::InitialHash);
    EXPECT_EQ(prefs->GetString(Tamsine::LocalSaveKey::MasterChecksum), LocalServer::MasterStore::InitialHash);

    master->UpdateChecksum(LocalServer::MasterStore::InitialHash);  // the trailer repeats the applied hash
    master->UpdateLanguageCode("en");  // a new language alone causes no request
    EXPECT_TRUE(Load());
    EXPECT_EQ(Requests(), 1u);

    server->master().SetHash("master-2");
    master->UpdateChecksum("master-2");
    EXPECT_TRUE(Load());
    ASSERT_EQ(Requests(), 2u);
    request = std::dynamic_pointer_cast<const pb::GetMasterRequest>(server->rpcScript().CallsOf(getMasterPath)[1].request);
    EXPECT_EQ(request->language_code(), "en");
    EXPECT_EQ(master->AppliedChecksum(), "master-2");
    EXPECT_EQ(prefs->GetString(Tamsine::LocalSaveKey::MasterChecksum), "master-2");
    EXPECT_TRUE(Load());
    EXPECT_EQ(Requests(), 2u);
}

TEST_F(MasterHandlerTest, AFailedCallKeepsTheChecksumsSoTheNextLoadAsksAgain) {
    session = core;
    ASSERT_TRUE(Load());
    master->UpdateChecksum("master-2");
    LocalServer::RpcOutcome failure;
    failure.code = grpc::StatusCode::INTERNAL;
    failure.detail = "broken";
    server->rpcScript().Enqueue(getMasterPath, failure);
    EXPECT_FALSE(Load());
    EXPECT_EQ(master->AppliedChecksum(), LocalServer::MasterStore::InitialHash);

    server->master().SetHash("master-2");
    EXPECT_TRUE(Load());
    EXPECT_EQ(master->AppliedChecksum(), "master-2");
}

TEST_F(MasterHandlerTest, ACancelledLoadGivesFalse) {
    session = core;
    Engine::CancellationTokenSource source;
    source.Cancel();
    EXPECT_FALSE(Load(source.Token()));
    EXPECT_EQ(master->AppliedChecksum(), "");
}

TEST(MasterRepositories, EachHasItsTableKey) {
    Tamsine::MasterHandler master(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(master.Item().RepositoryKey(), "ItemMaster");
    EXPECT_EQ(master.Theme().RepositoryKey(), "ThemeMaster");
    EXPECT_EQ(master.TagCampaign().RepositoryKey(), "TagCampaignMaster");
    std::string url = "x";
    EXPECT_FALSE(master.WebUrl().TryGet(Tamsine::WebUrlPage::Contact, url));
    EXPECT_EQ(url, "");
}

TEST(WebUrlRepository, ForwardsToTheConfigurationRecord) {
    using Tamsine::WebUrlPage;
    auto configuration = std::make_shared<const Tamsine::WebUrlConfiguration>(std::vector<Tamsine::WebUrlConfiguration::Item>{
        {WebUrlPage::Contact, "https://example.test/contact"}, {WebUrlPage::Contact, "https://example.test/other"}});
    Tamsine::Master::WebUrlRepository repository(configuration);
    std::string url;
    EXPECT_TRUE(repository.TryGet(WebUrlPage::Contact, url));
    EXPECT_EQ(url, "https://example.test/contact");
    EXPECT_FALSE(repository.TryGet(WebUrlPage::OfficialX, url));
    EXPECT_EQ(url, "");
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
