// The past-posts panel of the editor against the real log model and a local server: its pages
// and tabs, the bookmark counter, the bookmark-limit dialog, refused bookmarks, re-wearing a
// past post, applying a suggestion with two avatars, and the presenter going while work runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarCreator.h"
#include "app/config/ServerConfiguration.h"
#include "app/coord/FaceParam.h"
#include "app/coord/model/CoordLogModel.h"
#include "app/coord/model/RecreateItemInfo.h"
#include "app/network/NetworkHandler.h"
#include "app/post/PostThumbInfo.h"
#include "app/user/AccountModel.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "localserver/PostStore.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "tests/support/LocalServerRecord.h"
#include "localserver/SocialServiceHandlers.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"
#include "tools/RecordingFadeHandler.h"

namespace CoordPresenterTesting::PastPostsTesting {
namespace {

using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::CoordRecreateAvatarParam;
using Tamsine::Coord::CoordRecreateRoomParam;
using Tamsine::Coord::FaceParam;
using Json = nlohmann::json;

// The expected outfits hang on these ids: avatar 41 starts in Dress1, so Wears(41, Dress2) turning
// true shows that a post or suggestion really dressed it.
constexpr const char* Dress2 = "C00001-A-001-dress02";
constexpr const char* Hair2 = "C00001-A-001-hair02";
constexpr const char* Top1 = "R00001-S-001-top01";
// Full gRPC method paths. The server's call script is keyed by these strings, both to count calls
// and to queue a failure or a held answer, so a path that doesn't match the service would count
// zero calls.
constexpr const char* ListPath = "/pb.PostService/GetPostList";
constexpr const char* AddPath = "/pb.PostService/AddPostBookmark";
constexpr const char* DelPath = "/pb.PostService/DelPostBookmark";
constexpr const char* LimitTitle = "上限に達しました";

// The doubled braces make a JSON object: nlohmann/json reads a list of pairs whose first halves
// are strings as keys and values.
Json Item(const char* category, const std::string& id) { return {{"category", category}, {"id", id}}; }

// One avatar of a past post: its items and where it stood.
Json AvatarOf(std::int64_t id, std::vector<Json> items, int x = 0) {
    return {{"avatarId", id},
            {"name", "avatar " + std::to_string(id)},
            {"fashionList", items},
            {"avatarPosition", {{"coordinateX", x}, {"scale", 100}}}};
}

// A solo post of "me" made at `createTime` with these avatars; `extra` adds to its picture.
Json SoloPost(const std::string& id, int createTime, std::vector<Json> avatars, bool bookmark = false,
              const Json& extra = Json::object(), const std::string& owner = "me") {
    Json picture = {{"profile", {{"mid", owner}}}, {"avatarList", avatars}};
    // A key of `extra` that the picture already has replaces it, so passing "avatarList" here
    // would drop `avatars`.
    for (const auto& [key, value] : extra.items()) picture[key] = value;
    // The image id is derived from the post id, so post "a" gets image "a-0" and two posts with
    // different ids don't share one.
    return {{"postId", id},
            {"createTime", std::to_string(createTime)},
            {"isBookmark", bookmark},
            {"imageList", {{{"imageId", id + "-0"}, {"soloV2", picture}}}}};
}

// Wears the same Dress1 that avatar 41 starts in, which suits tests about lists and bookmarks,
// where the outfit doesn't matter.
Json PlainPost(const std::string& id, int createTime, bool bookmark = false) {
    return SoloPost(id, createTime, {AvatarOf(41, {Item("DRESS", Dress1)})}, bookmark);
}

// The editor over a local post server signed in as "me", whose model reads the past posts.
class PastPostsTest : public CoordPresenterTest {
protected:
    // Builds from the outside in: the server must run before its record can be made, and the
    // network handler needs that record. The session exists after this but carries no token, so a
    // test calls Seed before it opens the editor.
    void SetUp() override {
        CoordPresenterTest::SetUp();
        Engine::PlayerPrefs::Reload();
        prefs = std::make_unique<Tamsine::UserPrefs>("past posts test");
        account = std::make_unique<Tamsine::User::AccountModel>(*prefs);
        account->UpdateInfo("me", "ja");
        LocalServer::ServerOptions options;
        options.clock = std::make_shared<LocalServer::ManualServerClock>();
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        // This record becomes the sole entry of the configuration's server list, which is why
        // Servers().at(0) below is the local server.
        const Json record = LocalServerRecord(*server, "log");
        network = std::make_unique<Tamsine::NetworkHandler>(
            std::make_shared<const Tamsine::ServerConfiguration>(
                Tamsine::ServerConfiguration::FromJson(Json{{"servers", {record}}}.dump())),
            fade, Tamsine::NetworkSessionSettings{});
        network->CreateSession(network->Servers().at(0));
        // Two of Dress1, so that the start outfits of avatars 41 and 42 leave Dress2 free.
        site.Own({{Dress1, 2, 10}, {Dress2, 1, 5}, {Hair1, 1, 5}, {Hair2, 1, 5}, {Skin, 1, 1}, {Space1, 1, 5},
                  {Top1, 1, 5}});
        // Nothing is built here. The lambda reads the network, account, site mode and `collab` at
        // the moment it is called, so a test may still set `collab` after SetUp as long as it does
        // so before opening the editor.
        makeModel = [this] {
            auto built = std::make_unique<Tamsine::Coord::Model>(
                nullptr, &site.master, nullptr, nullptr, &site.profile, &network->GetClientEntity()->PostService(),
                account.get(), site.avatars, site.inventory, &site.wishes, nullptr, nullptr, *site.db, nullptr,
                siteMode.rentalShopId, siteMode.rentalItems, Engine::DateTime(), siteMode.initShopData, nullptr);
            // Runs on the finished model before anyone else gets it, so a mix or mash-up is
            // already loaded when the editor first sees the model.
            if (collab) collab(*built);
            return built;
        };
    }
    // Takes things down in the reverse order of use. The model was handed plain pointers to the
    // post service and the account, so presenter and model go first, then the network, the server
    // and the account. The null checks matter for a test that ends before it opened the editor.
    void TearDown() override {
        presenter.reset();
        // One test disposes the model itself and leaves the pointer set, so Dispose has to bear a
        // second call on the same model.
        if (model) model->Dispose();
        model.reset();
        if (network) {
            if (auto core = network->GetClientEntity()) {
                // The shutdown is asynchronous and needs the clock pumped to finish. It is awaited
                // before the handler and the server are destroyed, so that calls still under way
                // end against living objects.
                auto ending = core->ShutdownAsync();
                clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
            }
        }
        network.reset();
        if (server) server->Shutdown();
        account.reset();
        prefs.reset();
        CoordPresenterTest::TearDown();
    }

    // Seeds the server with "me" and "other", these posts and the bookmark limit, and signs in.
    void Seed(std::vector<Json> posts, int bookmarkLimit = 10) {
        // Both accounts exist so that a test can seed a post owned by "other" and show that it
        // stays out of the lists of "me". An empty `posts` is fine: the sign-in below still
        // happens.
        const Json seed{{"accounts",
                         {{{"uid", "me"}, {"signin", {{"profile", {{"mid", "me"}, {"name", "Me"}}}}}},
                          {{"uid", "other"}, {"signin", {{"profile", {{"mid", "other"}, {"name", "Other"}}}}}}}},
                        {"wire_posts", posts},
                        {"limits", {{"bookmark", bookmarkLimit}}}};
        LocalServer::ApplySeedText(*server, seed.dump());
        const auto issued = server->tokens().IssueToken("me");
        // The expiry is counted from the manual server clock's start and not from real time:
        // 3600000 milliseconds later, which is one hour. The callback answers a refresh request
        // with plain success.
        network->GetClientEntity()->UpdateToken(issued.token,
                                                LocalServer::ManualServerClock::DefaultUnixMilliseconds + 3600000,
                                                [] { return Engine::Tasks::FromResult(true); });
    }
    // The editor on avatar 41 (42 hidden unless `bothShown`) with the past-posts panel open.
    void OpenEditor(bool bothShown = false) {
        // The draft has to be saved before Open, which reads it. A failed ASSERT in this helper
        // returns from the helper alone, so the calling test runs on. Clearing `heard` last drops
        // the events of the opening itself.
        SaveTwoAvatarDraft(bothShown);
        ASSERT_TRUE(Open(NewPostType::Avatar));
        Frames(0.3);
        heard.clear();
    }
    // May return null when the panel did not open, so callers assert on it. The view belongs to
    // the presenter: fetch it again after reopening the panel and don't use it once the presenter
    // is reset.
    Tamsine::UI::CoordLog* OpenLog() {
        Route(UiEvent::MenuLog, true);
        Settled();
        return presenter->CoordLogView();
    }
    // Frames until every panel task has ended, letting the server's answers in between.
    void Settled() {
        // The task is taken once, before the waiting starts, so call this after the press whose
        // work should be awaited.
        auto waiting = presenter->WaitReuse();
        ASSERT_TRUE(Settle([&] { return waiting.IsCompleted(); })) << "the panel's work did not end";
        Frames(0.3);
    }
    // Alternates between letting network answers in and stepping one frame, since panel work may
    // wait on either. At 60 frames a second the 900 rounds are 15 seconds of frames. It reports a
    // timeout through its result and doesn't fail the test, so callers wrap it in ASSERT_TRUE
    // where the wait must succeed.
    bool Settle(const std::function<bool()>& done) {
        for (int i = 0; i < 900 && !done(); ++i) {
            clock.PumpUntil(done, 0.02);
            // No frame is stepped once the condition holds, so the caller sees the state in which
            // it came true.
            if (!done()) clock.Advance();
        }
        return done();
    }
    // Counts from the server's start, so the number carries over between rounds of a loop that
    // keeps the same server. Calls that ended in an error count too.
    std::size_t Requests(const std::string& path) { return server->rpcScript().CallsOf(path).size(); }
    Tamsine::Avatar* Body(std::int64_t id) { return model->Avatar().GetAvatar(id)->Avatar(); }
    // Asks the model which items the avatar has on. Face and position are read from the avatar
    // object through Body instead.
    bool Wears(std::int64_t id, const std::string& itemId) {
        for (const auto& item : model->GetFashionItemsFromAvatar(id))
            if (item.id() == itemId) return true;
        return false;
    }
    std::shared_ptr<Tamsine::UI::LogData> Row(const std::string& postId) { return model->Log().GetData(postId); }
    // The row of the post in the panel's list.
    std::int32_t RowOf(const std::string& postId) {
        // Rows run from newest to oldest and change with the tab, so look the row up right before
        // each press. With posts a, b and c made at 1, 2 and 3, c is row 0 and a is row 2.
        const auto& rows = model->Log().DisplayLogDataList();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->PostId == postId) return static_cast<std::int32_t>(i);
        ADD_FAILURE() << postId << " is not listed";
        // No valid row; the failure recorded above already marks the test as failed.
        return -1;
    }
    bool LimitDialogShown() {
        Tamsine::UI::DialogLayer* top = TopDialog();
        return top && top->title && top->title->text() == LimitTitle;
    }

    std::unique_ptr<Tamsine::UserPrefs> prefs;
    std::unique_ptr<Tamsine::User::AccountModel> account;
    std::unique_ptr<LocalServer::Server> server;
    // Declared before `network`, which is built with it, so it is destroyed later.
    Tools::RecordingFadeHandler fade;
    std::unique_ptr<Tamsine::NetworkHandler> network;
    // Turns the editor's model into a mix or mash-up before the editor opens; unset: solo.
    std::function<void(Tamsine::Coord::Model&)> collab;
};

// ---- pages, tabs and the counter

TEST_F(PastPostsTest, ThePanelOpensOnTheFirstPageAndTabsAndFurtherPagesFollowTheServer) {
    std::vector<Json> posts;
    // Creation times run from 100 to 134, which puts p34 first in the list. The bookmarked ones
    // are p3 and p20.
    for (int i = 0; i < 35; ++i) posts.push_back(PlainPost("p" + std::to_string(i), 100 + i, i == 3 || i == 20));
    // The newest post of all and bookmarked, but owned by "other". If it slipped in, it would take
    // row 0 from p34 and raise the counter from 2 to 3.
    posts.push_back(PlainPost("theirs", 500, true));
    posts.back()["imageList"][0]["soloV2"]["profile"]["mid"] = "other";
    Seed(posts, 5);
    OpenEditor();
    Tamsine::UI::CoordLog* panel = OpenLog();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(model->CurrentEditMode(), EditMode::Log);
    // A page holds 30 posts, so 5 of the 35 are left for the second request.
    EXPECT_EQ(panel->RowCount(), 30);
    EXPECT_EQ(panel->CurrentTab(), UiEvent::Log);
    EXPECT_EQ(panel->BookmarkCountLabel(), "2/5");
    EXPECT_FALSE(panel->IsEmptyShown());
    EXPECT_TRUE(panel->IsCustomEnabled());
    EXPECT_EQ(model->Log().SelectIndex(), 0);
    EXPECT_EQ(model->Log().GetData(0)->PostId, "p34");
    EXPECT_TRUE(model->Log().HasNext());
    EXPECT_EQ(Requests(ListPath), 1u);

    // The end of the list asks for the rest once; past the last page it asks nothing.
    panel->ScrollTo(0);
    // The next page is the list's own request, not panel work: wait for its rows.
    Settle([&] { return panel->RowCount() == 35; });
    Settled();
    EXPECT_EQ(panel->RowCount(), 35);
    EXPECT_FALSE(model->Log().HasNext());
    EXPECT_EQ(Requests(ListPath), 2u);
    // Moves away from the end first, so that scrolling back to 0 arrives at the end anew. The
    // request count staying at 2 then shows that HasNext being false stops the asking.
    panel->ScrollTo(1);
    Frames(0.2);
    panel->ScrollTo(0);
    Settled();
    EXPECT_EQ(panel->RowCount(), 35);
    EXPECT_EQ(Requests(ListPath), 2u);

    // A tab replaces the list, and the counter is the last answer's.
    server->posts().SetLimits(LocalServer::PostLimits{{}, {}, {}, 7});
    panel->PressTab(UiEvent::Bookmark);
    Settled();
    EXPECT_EQ(panel->CurrentTab(), UiEvent::Bookmark);
    EXPECT_EQ(panel->RowCount(), 2);
    // Bookmarks are listed newest first as well: p20 was made at 120 and p3 at 103.
    EXPECT_EQ(model->Log().GetData(0)->PostId, "p20");
    EXPECT_EQ(model->Log().SelectIndex(), 0);
    // The limit changed on the server while the panel was open, and the label moved from 5 to 7
    // with the answer to the tab's own request.
    EXPECT_EQ(panel->BookmarkCountLabel(), "2/7");
    panel->PressTab(UiEvent::Log);
    Settled();
    // Going back to the first tab starts over from page one: 30 rows and a next page, not the 35
    // rows gathered before.
    EXPECT_EQ(panel->RowCount(), 30);
    EXPECT_TRUE(model->Log().HasNext());
}

TEST_F(PastPostsTest, AnUnreadableFirstPageLeavesTheEmptyPanelWhoseCloseStillWorks) {
    Seed({PlainPost("p1", 1, true)});
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi" : "single");
        // The fixture counts these calls across both rounds, so they are zeroed for the exact
        // check on homeCalls below.
        homeCalls = 0;
        leaveCalls = 0;
        SaveTwoAvatarDraft(false);
        ASSERT_TRUE(Open(multi ? NewPostType::Multi : NewPostType::Avatar));
        Frames(0.5);
        // Queued just before the panel opens, so that the panel's first list request is the call
        // that takes the error.
        server->rpcScript().Enqueue(ListPath, LocalServer::RpcOutcome{grpc::StatusCode::INTERNAL, "broken"});
        Tamsine::UI::CoordLog* panel = OpenLog();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->RowCount(), 0);
        EXPECT_TRUE(panel->IsEmptyShown());
        EXPECT_FALSE(panel->IsCustomEnabled());
        // Nothing but close is wired: the customise button and the tabs ask nothing.
        panel->PressCustom();
        panel->PressTab(UiEvent::Bookmark);
        Settled();
        // Both rounds use the same server, so the total is 1 after the first and 2 after the
        // second: one failed request per opening, and none from the tab press.
        EXPECT_EQ(Requests(ListPath), multi ? 2u : 1u);
        EXPECT_EQ(panel->CurrentTab(), UiEvent::Log);
        EXPECT_EQ(panel->RowCount(), 0);
        EXPECT_TRUE(panel->IsEmptyShown());
        panel->PressClose();
        Settled();
        // Close ends differently by post type: a multi post tells the router, while a single post
        // goes home.
        if (multi) {
            EXPECT_EQ(HeardCodes().back(), UiEvent::Close);
        } else {
            EXPECT_EQ(homeCalls, 1);
        }
        // The presenter goes before the model it works on, in the same order as in TearDown. The
        // next round's Open then builds both again.
        presenter.reset();
        model->Dispose();
        Frames(0.5);
    }
}

// ---- bookmarks

class BookmarkLimitTest : public PastPostsTest {
protected:
    // Two of three posts bookmarked, at a limit of two; the panel open on the Log tab.
    void OpenAtLimit() {
        // Post a is the oldest bookmark and therefore the one a replacement pushes out. The limit
        // of 2 is already reached, so marking c has to ask first.
        Seed({PlainPost("a", 1, true), PlainPost("b", 2, true), PlainPost("c", 3)}, 2);
        OpenEditor();
        panel = OpenLog();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->BookmarkCountLabel(), "2/2");
    }
    // Turns post c's toggle on; the limit dialog answers.
    void MarkC() {
        // Frames follow here and not Settled, because the dialog must still be open and unanswered
        // when the check looks for it.
        ASSERT_TRUE(panel->PressBookmark(RowOf("c"), true));
        Frames(0.5);
        ASSERT_TRUE(LimitDialogShown());
    }
    Tamsine::UI::CoordLog* panel = nullptr;
};

TEST_F(BookmarkLimitTest, CancelOrBackInTheLimitDialogLeavesTheCountAndTurnsTheToggleOff) {
    OpenAtLimit();
    // The second way starts from what the first one left, without reopening the panel, so
    // cancelling must restore the state fully for MarkC to work again.
    for (const char* way : {"cancel", "back"}) {
        SCOPED_TRACE(way);
        MarkC();
        EXPECT_EQ(TopDialog()->message->text(),
                  "ブックマークは2件までです\nこのコーデをブックマークすると最も古いコーデと置き換えられます");
        // Made a std::string so that the text is compared; two const char pointers would compare
        // addresses.
        if (way == std::string("cancel")) {
            PressDialogButton(1);
        } else {
            EXPECT_TRUE(layers->OnBack());
            Frames(0.5);
        }
        Settled();
        EXPECT_EQ(Dialogs(), 0);
        // The post's data and the drawn toggle are checked apart, since one could turn back
        // without the other.
        EXPECT_FALSE(Row("c")->IsBookmark.Value());
        EXPECT_EQ(panel->CellBookmark(RowOf("c")), false);
        EXPECT_EQ(panel->BookmarkCountLabel(), "2/2");
        EXPECT_EQ(Requests(AddPath), 0u);
    }
}

TEST_F(BookmarkLimitTest, BookmarkingAtTheLimitReplacesTheOldestBookmark) {
    OpenAtLimit();
    MarkC();
    PressDialogButton(0);
    Settled();
    // A single add request does the whole replacement; dropping the oldest bookmark is the
    // server's part.
    EXPECT_EQ(Requests(AddPath), 1u);
    EXPECT_TRUE(Row("c")->IsBookmark.Value());
    EXPECT_EQ(panel->CellBookmark(RowOf("c")), true);
    // One bookmark in and one out: a leaves as c enters, so the count stays at 2.
    EXPECT_EQ(panel->BookmarkCountLabel(), "2/2");
    panel->PressTab(UiEvent::Bookmark);
    Settled();
    ASSERT_EQ(panel->RowCount(), 2);
    EXPECT_EQ(model->Log().GetData(0)->PostId, "c");
    EXPECT_EQ(model->Log().GetData(1)->PostId, "b");
}

// The server refusing either way puts the toggle back where it was and the counter stays.
TEST_F(PastPostsTest, ARefusedBookmarkRevertsTheToggle) {
    // One bookmark at a limit of 5 leaves plenty of room, so no limit dialog comes between the
    // press and the request.
    Seed({PlainPost("off", 1), PlainPost("on", 2, true)}, 5);
    OpenEditor();
    Tamsine::UI::CoordLog* panel = OpenLog();
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* postId;
        bool turnOn;
        const char* method;
    };
    for (const Case& c : {Case{"off", true, AddPath}, Case{"on", false, DelPath}}) {
        SCOPED_TRACE(c.postId);
        // The add response's result code serves for the delete call as well. It is forced for the
        // next call of that method, so the plain add after the loop succeeds.
        server->rpcScript().ForceNextResult(c.method, pb::AddPostBookmarkResponse::NOT_FOUND);
        ASSERT_TRUE(panel->PressBookmark(RowOf(c.postId), c.turnOn));
        Settled();
        EXPECT_EQ(Requests(c.method), 1u);
        // The expected value is the state before the press: "off" stays off after a refused add,
        // and "on" stays on after a refused delete.
        EXPECT_EQ(Row(c.postId)->IsBookmark.Value(), !c.turnOn);
        EXPECT_EQ(panel->CellBookmark(RowOf(c.postId)), !c.turnOn);
        EXPECT_EQ(panel->BookmarkCountLabel(), "1/5");
    }
    // Accepted, the counter moves.
    ASSERT_TRUE(panel->PressBookmark(RowOf("off"), true));
    Settled();
    EXPECT_TRUE(Row("off")->IsBookmark.Value());
    EXPECT_EQ(panel->BookmarkCountLabel(), "2/5");
}

// Runs the same fixture with native texts drawn into the frame, so that the dialog's wording can
// be read from the screenshot.
class BookmarkLimitPictureTest : public ScreenText::WithDrawnNativeTexts<BookmarkLimitTest> {};

TEST_F(BookmarkLimitPictureTest, TheLimitDialogReadsOnThePicture) {
    OpenAtLimit();
    MarkC();
    Frames(1);
    const auto file = ScreenText::PictureFolder() / "coord_log_bookmark_limit.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    EXPECT_TRUE(ScreenText::Shows(file, {LimitTitle, "ブックマークは2件までです", "最も古いコーデと置き換えられます",
                                         "ブックマーク", "キャンセル"}));
}

// ---- re-wearing a past post

// Avatar 41 of the post wears Dress2 and Hair2 with a brightened hair; the picture has Top1 in its
// room, a text sticker, front blur and a filter.
Json FullPost(const std::string& id, int createTime) {
    // This value has to come back as HairBrightness 5 on avatar 41 in the face option test.
    Json hair = Item("HAIR", Hair2);
    hair["hairBrightness"] = 5;
    return SoloPost(id, createTime, {AvatarOf(41, {Item("DRESS", Dress2), hair})}, false,
                    {{"roomList", {Item("TOP", Top1)}},
                     {"decoList", {{{"category", "TEXT"}, {"id", "text-1"}, {"text", "hello"}}}},
                     {"blurOption", {{"blurType", "FRONT_BLUR"}}},
                     {"filterOption", {{"filterId", "nosuchfilter"}}}});
}

class RewearTest : public PastPostsTest {
protected:
    // Opens the panel over these posts, selects the row of `postId` and re-wears it.
    void Rewear(const std::string& postId, bool isCustom) {
        // Opens the panel itself, so a test can call it again after closing the last layer. As its
        // ASSERTs end the helper and not the test, the checks after a call may run on an avatar
        // that was not dressed.
        Tamsine::UI::CoordLog* panel = OpenLog();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->PressCell(RowOf(postId)));
        Frames(0.2);
        ASSERT_EQ(model->Log().GetSelectData()->PostId, postId);
        // From here `heard` holds just the events of the re-wearing, without those of opening the
        // panel and choosing the row.
        heard.clear();
        // Customise goes through the panel's button; the decorate way calls the presenter
        // directly.
        if (isCustom) panel->PressCustom();
        else presenter->OnLogCustom(false);
        Settled();
    }
    std::size_t Decorations() const { return model->DecoModel().DecoItems().size(); }
    std::pair<pb::BlurOption_BlurTypeEnum, std::string> Selected() const {
        return {model->FilterModel().SelectedBlurType().Value(), model->FilterModel().SelectedFilterId().Value()};
    }
};

// The router hears the step once, and by then the outfit and the post's filter are in place.
TEST_F(RewearTest, TheRouterIsCalledOnceAfterTheRebuildAndTheFilter) {
    Seed({FullPost("full", 1)});
    OpenEditor();
    // A snapshot taken inside the event. Looking at the outfit and filter after the step would not
    // tell whether they were in place when the router heard it.
    struct Seen {
        UiEvent uiEvent;
        bool dressed;
        std::string filterId;
    };
    std::vector<Seen> seen;
    auto watching = presenter->UiEventObs().Subscribe([&](const UiEventPair& pair) {
        seen.push_back({pair.uiEvent, Wears(41, Dress2), model->FilterModel().SelectedFilterId().Value()});
    });
    for (bool isCustom : {true, false}) {
        SCOPED_TRACE(isCustom ? "customise" : "decorate");
        seen.clear();
        Rewear("full", isCustom);
        const UiEvent step = isCustom ? UiEvent::MenuCustomAvatar : UiEvent::MenuConfirm;
        // Other events may be heard along the way, so just those of the expected step are counted.
        const auto heardStep = std::count_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.uiEvent == step; });
        EXPECT_EQ(heardStep, 1);
        for (const Seen& s : seen) {
            if (s.uiEvent != step) continue;
            EXPECT_TRUE(s.dressed);
            EXPECT_EQ(s.filterId, "nosuchfilter");
        }
        EXPECT_EQ(model->CurrentEditMode(), isCustom ? EditMode::AvatarOrRoom : EditMode::Deco);
        EXPECT_FALSE(layers->ExistLoading());
        presenter->FinishPresenter().CloseConfirmLayer();
        Frames(0.5);
    }
    // The subscription writes into the local `seen`, so it has to end before the test's locals go.
    watching.Dispose();
}

// One avatar asks nothing; of three the chooser lists 1, 2, 3 and the second dresses with the
// post's second avatar.
TEST_F(RewearTest, TheChooserOpensOnlyForSeveralAvatarsAndItsChoiceDresses) {
    Seed({SoloPost("one", 1, {AvatarOf(41, {Item("DRESS", Dress2)})}),
          SoloPost("three", 2,
                   {AvatarOf(41, {Item("DRESS", Dress1)}, -100), AvatarOf(42, {Item("DRESS", Dress2)}, 0),
                    AvatarOf(43, {Item("HAIR", Hair2)}, 100)})});
    OpenEditor();
    Rewear("one", false);
    EXPECT_EQ(Chooser(), nullptr);
    EXPECT_TRUE(Wears(41, Dress2));
    presenter->FinishPresenter().CloseConfirmLayer();
    Frames(0.5);
    // Puts avatar 41 back into Dress1; otherwise it would still wear Dress2 from the first post
    // and the choice below would prove nothing.
    Await(model->AttachItem(Dress1, false, true));

    Tamsine::UI::CoordLog* panel = OpenLog();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->PressCell(RowOf("three")));
    Frames(0.2);
    panel->PressCustom();
    Frames(0.5);
    ASSERT_TRUE(Settle([&] { return Chooser() != nullptr; }));
    Frames(0.5);
    std::vector<std::int64_t> ids;
    // Has no upper bound: it ends at the first index without a list item, where the cast gives
    // null.
    for (int i = 0;; ++i) {
        auto* cell = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(Chooser()->LayoutGroup()->ActiveItem(i));
        if (!cell) break;
        if (cell->Record()) ids.push_back(cell->Record()->avatarId);
    }
    // The chooser numbers the post's avatars by place, so 41, 42 and 43 of the post appear as 1, 2
    // and 3.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3}));
    ASSERT_FALSE(Wears(41, Dress2));
    // Counts from zero, so 1 is the post's second avatar, the one in Dress2. Taking the third by
    // mistake would put on Hair2, which the check after next rules out.
    Choose(1);
    Settled();
    EXPECT_TRUE(Wears(41, Dress2));
    EXPECT_FALSE(Wears(41, Hair2));
    const auto codes = HeardCodes();
    // `heard` was last cleared in Rewear, whose decorate step is a different event, so the one
    // counted here comes from this choice.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), UiEvent::MenuCustomAvatar), 1);
}

// A solo edit takes the post's room, stickers, blur and filter (none and "" when the post has
// none); a mix or mash-up edit takes only the outfit.
TEST_F(RewearTest, OnlyASoloEditTakesThePostsRoomStickersBlurAndFilter) {
    Seed({FullPost("full", 2), SoloPost("bare", 1, {AvatarOf(41, {Item("DRESS", Dress2)})})});
    struct Case {
        const char* name;
        const char* postId;
        bool mix;
        bool mashUp;
    };
    for (const Case& c : {Case{"solo", "full", false, false}, Case{"solo without options", "bare", false, false},
                          Case{"mix", "full", true, false}, Case{"mash-up", "full", false, true}}) {
        SCOPED_TRACE(c.name);
        // SetUp and TearDown leave `collab` alone, so a round has to drop the setting of the one
        // before.
        collab = nullptr;
        if (c.mix || c.mashUp) {
            // Takes the case by value, because the stored function is called later by makeModel
            // and may outlive this round.
            collab = [c](Tamsine::Coord::Model& built) {
                Tamsine::Coord::Define::CoordSceneParam param;
                param.info = std::make_shared<Tamsine::Post::PostThumbInfo>();
                ClientAvatarPosition at;
                at.X = 120;
                at.Scale = 1;
                param.info->postThumbAvatarInfos.emplace_back(std::vector<Tamsine::Coord::ClientEquippedItem>{}, at, 7,
                                                              "seven");
                param.postId = "source";
                if (c.mix) built.LoadMix(param);
                else built.LoadMashUp(param);
            };
        }
        OpenEditor();
        // Leftovers planted on purpose. For the bare post a solo edit must overwrite them with ""
        // and NONE, which could not be told from doing nothing if the editor still had its
        // starting values.
        model->FilterModel().SetSelectedFilterId(std::string("stale"));
        model->FilterModel().SetSelectedBlurType(pb::BlurOption_BlurTypeEnum_BACK_BLUR);
        const std::size_t decorationsBefore = Decorations();
        Rewear(c.postId, false);
        EXPECT_TRUE(Wears(41, Dress2));
        const bool solo = !c.mix && !c.mashUp;
        const bool full = c.postId == std::string("full");
        // One check for both directions: the room must be exactly Top1 for a solo edit of the full
        // post, and must not be in the other three cases.
        EXPECT_EQ(model->GetAttachRoomItemId(pb::TOP) == std::vector<std::string>{Top1}, solo && full);
        if (solo) {
            EXPECT_EQ(Decorations(), full ? 1u : 0u);
            EXPECT_EQ(Selected(), full ? std::make_pair(pb::BlurOption_BlurTypeEnum_FRONT_BLUR, std::string("nosuchfilter"))
                                       : std::make_pair(pb::BlurOption_BlurTypeEnum_NONE, std::string()));
        } else {
            EXPECT_EQ(Decorations(), decorationsBefore);
            EXPECT_NE(Selected().first, pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
            EXPECT_NE(Selected().second, "nosuchfilter");
        }
        // Gives each round a fresh server, model and editor; the new server is empty, so the posts
        // are seeded again. Ending on SetUp leaves a complete fixture for the TearDown that the
        // test framework runs itself.
        TearDown();
        SetUp();
        Seed({FullPost("full", 2), SoloPost("bare", 1, {AvatarOf(41, {Item("DRESS", Dress2)})})});
    }
}

// The post's face options go onto my avatar after the rebuild.
TEST_F(RewearTest, ThePostsFaceOptionsGoOntoMyAvatar) {
    Seed({FullPost("full", 1)});
    OpenEditor();
    Rewear("full", true);
    EXPECT_EQ(Body(41)->GetFaceParam().HairBrightness, 5);
}

// ---- a suggestion with two avatars, a mix's source avatars

TEST_F(PastPostsTest, ASuggestionLeavesEachOfTwoAvatarsItsOwnFace) {
    Seed({});
    OpenEditor(true);
    // The two faces differ in brightness and in which offset they set, so a swap or one face
    // copied onto both would show.
    FaceParam first;
    first.HairBrightness = 3;
    first.EyeOffset = {1, 2, 3};
    FaceParam second;
    second.HairBrightness = 6;
    second.NoseOffset = 4;
    Body(41)->SetFaceParam(&first);
    Body(42)->SetFaceParam(&second);
    // Stands in for the real rendering with an 8 by 8 texture. The lambda captures nothing, so its
    // coroutine does not depend on the lambda object staying alive.
    model->SetAIRenderer([](const Tamsine::Coord::AIData&, Engine::CancellationToken)
                             -> Engine::Task<Tamsine::Coord::Model::TexturePtr> { co_return Engine::Texture2D::Create(8, 8); });
    Route(UiEvent::MenuAI, true);
    Settled();
    // The suggestions are made after the panel's own work: wait for them, not for a number of frames.
    ASSERT_TRUE(Settle([&] { return presenter->CoordAIView() && model->GetAIData(0); }));
    Frames(0.3);
    Tamsine::UI::CoordAI* panel = presenter->CoordAIView();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(model->GetAIData(0)->avatarAIDataList.size(), 2u);
    panel->PressSlot(1);
    panel->PressDeco();
    Settled();
    EXPECT_EQ(Body(41)->GetFaceParam(), first);
    EXPECT_EQ(Body(42)->GetFaceParam(), second);
}

TEST_F(PastPostsTest, AMixStandsTheSourcePostsAvatarsWhereDescribed) {
    Seed({});
    collab = [](Tamsine::Coord::Model& built) {
        Tamsine::Coord::Define::CoordSceneParam param;
        param.info = std::make_shared<Tamsine::Post::PostThumbInfo>();
        param.info->postThumbAvatarInfos.emplace_back(std::vector<Tamsine::Coord::ClientEquippedItem>{},
                                                      ClientAvatarPosition{}, 7, "seven");
        param.postId = "source";
        built.LoadMix(param);
    };
    OpenEditor();
    // The scene stands the source post's avatar in the picture; here the test does.
    Tamsine::Avatar* theirs = Await(Tamsine::AvatarCreator::CreateAsync(avatarRoot->transform(), {Dress1}, true,
                                                                        false, false));
    ASSERT_NE(theirs, nullptr);
    // The id 7 must match the one given to LoadMix, and it is the id by which RecreatePost's
    // parameters name this avatar.
    model->Avatar().AddAvatar(7, theirs, false, "seven", true);
    model->Avatar().RefreshIndex();
    ClientAvatarPosition at;
    at.X = 30;
    at.Y = 40;
    at.Scale = 0.7f;
    // The turn may read back as -355. The check adds 360 and takes the remainder, so -355 gives 5,
    // and a plain 5 gives 365 and then 5 too.
    at.RotateZ = 5;
    std::vector<CoordRecreateAvatarParam> avatars;
    avatars.emplace_back(41, true, true, std::vector<Tamsine::Coord::RecreateItemInfo>{{Dress2, false}},
                         ClientAvatarPosition{}, std::nullopt);
    // No items for the source avatar, just a position, while my avatar 41 gets Dress2. The checks
    // below look at each half separately.
    avatars.emplace_back(7, true, false, std::vector<Tamsine::Coord::RecreateItemInfo>{}, at, std::nullopt);
    Await(presenter->RecreatePost(UiEvent::None, EditMode::Deco, false, std::move(avatars), CoordRecreateRoomParam({})));
    Frames(0.2);
    Tamsine::Avatar* source = Body(7);
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->GetLocalPosition().x, 30);
    EXPECT_FLOAT_EQ(source->GetLocalPosition().y, 40);
    EXPECT_FLOAT_EQ(source->GetScale(), 0.7f);
    // The avatar reads its turn back within one full turn below zero.
    EXPECT_FLOAT_EQ(std::fmod(source->GetRotateVec().z + 360.0f, 360.0f), 5);
    EXPECT_TRUE(Wears(41, Dress2));
}

// ---- the presenter going while work runs

TEST_F(PastPostsTest, ThePresenterGoingWhileAPageABookmarkOrARebuildRunsEndsThemQuietly) {
    for (const char* pending : {"page", "bookmark", "rebuild"}) {
        SCOPED_TRACE(pending);
        Seed({PlainPost("a", 1), FullPost("b", 2)});
        OpenEditor();
        // For the rebuild nothing is held on the server, so the later Release of this path has
        // nothing to free.
        const std::string held = pending == std::string("page") ? ListPath : AddPath;
        if (pending != std::string("rebuild")) {
            LocalServer::RpcOutcome hold;
            hold.hold = true;
            // The page must be held before the panel opens, since opening sends the request. The
            // bookmark's hold is queued further down, once the page has arrived.
            if (held == ListPath) server->rpcScript().Enqueue(ListPath, hold);
        }
        Route(UiEvent::MenuLog, true);
        if (pending == std::string("page")) {
            // The request has to have reached the server before the presenter goes. Settled would
            // not do here, as the panel's work can't end while its page is held.
            ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(ListPath) == 1; }));
        } else {
            Settled();
            Tamsine::UI::CoordLog* panel = presenter->CoordLogView();
            ASSERT_NE(panel, nullptr);
            if (pending == std::string("bookmark")) {
                LocalServer::RpcOutcome hold;
                hold.hold = true;
                server->rpcScript().Enqueue(AddPath, hold);
                ASSERT_TRUE(panel->PressBookmark(RowOf("a"), true));
                ASSERT_TRUE(Settle([&] { return server->rpcScript().HeldCount(AddPath) == 1; }));
            } else {
                // Post b is the newest and so the row selected from the start, which makes this
                // re-wear the full post. The short run of frames after it lets the rebuild begin
                // without waiting for its end.
                panel->PressCustom();
                Frames(0.05);
            }
        }
        // Goes before the release, so the held answer arrives when there is no presenter left to
        // take it.
        presenter.reset();
        server->rpcScript().Release(held);
        // A second of frames with the server's late answers let in.
        for (int i = 0; i < 60; ++i) {
            // The condition stays false, so each round spends its full 0.02 on pumping: 1.2 over
            // the 60 rounds for late answers to arrive.
            clock.PumpUntil([] { return false; }, 0.02);
            clock.Advance();
        }
        // A quiet end leaves nothing on the screen: no loading cover, no panel layer and no error
        // dialog for the cut-off work.
        EXPECT_FALSE(layers->ExistLoading());
        EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::CoordLog));
        EXPECT_EQ(Dialogs(), 0);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace CoordPresenterTesting::PastPostsTesting
