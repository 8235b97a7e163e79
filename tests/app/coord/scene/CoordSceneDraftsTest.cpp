// The outfit scene's saved drafts over a local server on loopback and the app's own database in a
// temporary folder: saving with the limit and the overwrite, the PNG picture, the saved dialog's
// buttons, and reopening a draft in each of its kinds with the server's answers about its source
// post or rental shop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/config/ServerConfiguration.h"
#include "app/coord/draft/Model.h"
#include "app/coord/draft/Presenter.h"
#include "app/coord/scene/CoordSceneDialogs.h"
#include "app/home/HomeSceneParam.h"
#include "app/savedata/draft/RentalPostTempDraftAccessor.h"
#include "app/ui/coord/CoordDraftListView.h"
#include "app/ui/coord/CoordDraftSavedDialog.h"
#include "app/user/UserAuth.h"
#include "app/user/UserModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Time.h"
#include "engine/core/TimeSpan.h"
#include "engine/input/Screen.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/window/CanvasDrawSource.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "tests/app/coord/scene/CoordSceneFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/LocalServerRecord.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordSceneTests {
namespace {

using Tamsine::Coord::CoordSceneDialogs;
using Tamsine::Coord::Define;
using Tamsine::Coord::EditMode;
using Tamsine::SaveData::CoordItemDraftData;
using Tamsine::SaveData::PostDraftData;
using Tamsine::SaveData::PostTempDraftData;
using Tamsine::SaveData::RentalPostTempDraftData;
using Tamsine::UI::NewPostType;
using Json = nlohmann::json;

// SetUp gives this to the server as its test token and to the user's auth as the access token, so
// both sides agree on it.
constexpr const char* TestToken = "drafts-test-token";
// Expiry given to the access token, far enough ahead that the token does not run out during a
// test.
constexpr std::int64_t FarFutureMs = 4102444800000;  // 2100-01-01
// Full names of the two calls. The server's script uses them as keys to queue an outcome, hold or
// release a reply and look up the calls it received.
const std::string GetShopDetailPath = "/pb.ShopService/GetShopDetail";
const std::string GetPostPath = "/pb.PostService/GetPost";
// SeedShop puts the two dresses into the shops it makes and leaves the hair out, so in a rental
// draft the hair stands for something the avatar owns.
const std::string Dress01 = "C00001-A-001-dress01";
const std::string Dress02 = "C00001-A-001-dress02";
const std::string Hair01 = "C00001-A-001-hair01";

// Dialogs are compared as title, message and buttons with bars between them, buttons parted by
// commas and line breaks written as a backslash and n. A dialog without a title therefore begins
// with a bar.
const std::string CollabFailed = "|再現に失敗しました\\n下書きは破棄されます|OK";
const std::string ShopUnreachable = "エラー|予期せぬエラーが発生しました|OK";
const std::string ShopUnavailable = "エラー|予期せぬエラーが発生しました\\nこの下書きは利用できません\\n下書きを削除します|OK";
const std::string RentalExpired =
    "エラー|下書きに使用しているアイテムのレンタル期限が過ぎています\\nこの下書きは利用できません\\n下書きを削除します|OK";
// The count is part of the text, so this matches only when exactly 12 drafts are saved. The tests
// answer with DraftLimitSave to save and with 1 to cancel.
const std::string LimitDialog =
    "|下書き保存数の上限に達しています\\n下書き：12/12\\n\\n一番古い下書きを削除して\\n新しい下書きを保存しますか？|"
    "下書きを保存,キャンセル";

// One picture of a post, showing a single avatar of the owner. The depth of the braces matters: a
// list of key and value pairs becomes a JSON object, and the one further pair of braces round it
// makes avatarList an array holding that object.
Json PictureOf(const std::string& owner, const std::string& imageId) {
    return {{"imageId", imageId},
            {"soloV2", {{"profile", {{"mid", owner}}}, {"avatarList", {{{"avatarId", "900"}, {"name", "theirs"}}}}}}};
}

// "owner" posted "src-1" (one picture), "src-2" (two pictures) and "empty-1" (none left); all open to
// mixes and mash-ups.
std::string Seed() {
    // The mix and mash-up options of src-1 differ (ALL and FOLLOWER), so a test can tell which of
    // the two the scene took over. The posts belong to "owner" and not to the signed-in
    // "test-user", so a wrong TargetMid would show. Ids such as "gone-1" are left out and serve as
    // posts the server does not have.
    Json seed = {
        {"accounts",
         {{{"uid", "test-user"}, {"signin", {{"profile", {{"mid", "test-user"}, {"name", "Me"}}}}}},
          {{"uid", "owner"}, {"signin", {{"profile", {{"mid", "owner"}, {"name", "Owner"}}}}}}}},
        {"wire_posts",
         {{{"postId", "src-1"},
           {"thumbUrl", "http://src/1"},
           {"mixPublishOption", "ALL"},
           {"mashUpPublishOption", "FOLLOWER"},
           {"postImageCount", 1},
           {"imageList", {PictureOf("owner", "src-1-0")}}},
          {{"postId", "src-2"},
           {"thumbUrl", "http://src/2"},
           {"mixPublishOption", "ALL"},
           {"mashUpPublishOption", "ALL"},
           {"postImageCount", 2},
           {"imageList", {PictureOf("owner", "src-2-0"), PictureOf("owner", "src-2-1")}}},
          {{"postId", "empty-1"}, {"thumbUrl", "http://src/3"}, {"mixPublishOption", "ALL"}}}}};
    return seed.dump();
}

// One avatar entry of a draft page. It sets no face values, so a page that shows such an avatar
// can be saved but not drawn.
CoordItemDraftData Wearing(std::int64_t avatarId, bool shown, std::vector<std::string> items = {}) {
    CoordItemDraftData entry;
    entry.AvatarId = avatarId;
    entry.IsShow = shown;
    entry.AvatarItemIdList = std::move(items);
    return entry;
}

Define::CoordSceneParam NewPost(NewPostType type) {
    Define::CoordSceneParam param;
    param.postType = type;
    return param;
}

// Joins the outfit scene to a local server and a signed-in session. Tests mostly write drafts
// straight into the database, start the scene's SaveDraft or ApplyDraft, and then run frames,
// since replies, dialogs and reloads only move on while frames run or the clock is pumped. The
// recorder script notes each editor that is made in ids, and that is how a reload is told from a
// scene that stayed.
class CoordSceneDraftsTest : public CoordSceneFixture {
protected:
    void SetUp() override {
        // TimeUtility is used without an object, so what one test leaves in it would reach the
        // next; it is reset here and again in TearDown.
        Tamsine::TimeUtility::ResetAllForTesting();
        CoordSceneFixture::SetUp();
        LocalServer::ServerOptions options;
        options.testToken = TestToken;
        server = std::make_unique<LocalServer::Server>(options);
        // The server is started and seeded before the client's configuration is made from it
        // below.
        server->Start();
        LocalServer::ApplySeedText(*server, Seed());
        // The configuration is built from JSON text with this server as its only entry, which
        // Default() then returns.
        servers = std::make_unique<Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(
            Json{{"servers", {LocalServerRecord(*server, "drafts")}}}.dump()));
        // The object behind op is there once the base SetUp has run, so the session and the token
        // can only be set after it.
        op->NetworkEntity().CreateSession(servers->Default());
        pb::AccessToken token;
        token.set_token(TestToken);
        token.set_expire_at(FarFutureMs);
        // The token is handed over directly, so no test has to sign in first.
        op->UserModel()->Auth().UpdateAccessToken(token);
    }
    void TearDown() override {
        // The scene is taken down while the server still runs. The server pointer is checked
        // because it stays null when SetUp ends before making it.
        CoordSceneFixture::TearDown();
        if (server) server->Shutdown();
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // Runs frames, taking the server's answers, until `done` or a time limit.
    bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            // Looked at before each pass, so a condition that already holds runs no frame.
            if (done()) return true;
            // The pump's own condition is true from the start, so the loop as a whole is bounded
            // by the frame count and not by this call.
            clock.PumpUntil([] { return true; }, 0.01);
            Frames();
        }
        // A last look, so that something which came true in the final frame still counts.
        return done();
    }
    // The outfit scene loaded from home, so that no earlier outfit scene is around; its editor is
    // the only one noted.
    CoordScene& OpenFromHome(NewPostType type) {
        if (op->SceneEntity().CurrentType() != Tamsine::SceneType::Home) GoTo(Tamsine::SceneType::Home);
        // Emptied before opening, so the editor of the scene opened here is the first entry and
        // that of a reload the second.
        script->ids.clear();
        return Open({{std::string(Define::SceneParamNewPost), NewPost(type)}});
    }
    // Reopens the draft as the drafts screen hands it over and runs until that has ended.
    void Reopen(const PostDraftData& draft, bool isCustom) {
        auto applying = Scene()->ApplyDraft(draft, isCustom);
        // Stops at a dialog as well, because ApplyDraft stays unfinished while its dialog waits
        // for an answer. A failed assertion here ends only this helper and not the test that
        // called it.
        ASSERT_TRUE(RunUntil([&] { return applying.IsCompleted() || TopDialog() != nullptr; }));
    }
    // The outfit scene has been loaded again (a second editor) and has settled.
    bool Reloaded() {
        // Waits for a second entry, so it is meaningful only when the scene opened first is the
        // sole entry before it: after OpenFromHome, or after one Open in a fresh test.
        const bool reloaded = RunUntil([&] { return script->ids.size() >= 2; });
        // Runs whether or not the reload was seen, and the result is given back only after the
        // scene has come to rest.
        RunUntilSettled(Tamsine::SceneType::Coord);
        Frames(5);
        return reloaded && Scene() != nullptr;
    }

    // Saved drafts of one page each, oldest first; their ids, newest last.
    std::vector<std::int32_t> SaveDrafts(int count) {
        // Writes past the scene and its limit dialog, so 12 drafts can be laid down without a
        // question.
        std::vector<std::int32_t> ids;
        for (int i = 0; i < count; ++i) {
            Frames();  // each saved at a later time
            PostTempDraftData page;
            page.CurrentType = NewPostType::Avatar;
            page.CoordItemDraftDataList = {Wearing(41, true, {Dress01})};
            page.CoordRoomDraftData.emplace();
            // The page has no DraftId, so each call adds a draft instead of overwriting one; the
            // expected counts rest on that.
            ids.push_back(Db().PostDraftAccessor().UpdatePostDrafts({page}, std::nullopt)->Id);
        }
        return ids;
    }
    // Stores one page as a whole draft and returns the stored record, whose id the tests use to
    // look it up later.
    PostDraftData SaveDraft(PostTempDraftData page) {
        return *Db().PostDraftAccessor().UpdatePostDrafts({std::move(page)}, std::nullopt);
    }
    // Exactly one of the two flags is set, and CollabPostId names the post that reopening will
    // read again. Saving does not ask the server, so the source may be a post that does not exist.
    PostDraftData SaveCollabDraft(bool isMix, const std::string& sourceId) {
        PostTempDraftData page;
        page.CurrentType = NewPostType::Avatar;
        page.IsMix = isMix;
        page.IsMashUp = !isMix;
        page.CollabPostId = sourceId;
        page.CoordItemDraftDataList = {Wearing(41, true, {Dress01})};
        page.CoordRoomDraftData.emplace();
        return SaveDraft(page);
    }
    // A rental draft of `shopId` whose avatar 41 wears the two dresses rented there and its own hair.
    PostDraftData SaveRentalDraft(const std::string& shopId) {
        RentalPostTempDraftData rental;
        rental.ShopId = shopId;
        // Names the avatar that wears each rented item. The hair is in the avatar's item list but
        // not in this map, which marks it as not rented.
        rental.UseRentalShopItemIdAndAvatarIdDict = {{Dress01, 41}, {Dress02, 41}};
        rental.CoordItemDraftDataList = {Wearing(41, true, {Dress01, Dress02, Hair01})};
        rental.CoordRoomDraftData.emplace();
        // The end stored with the draft is a day ahead, so where a test finds the rental expired,
        // it is the end in the shop's reply that decided it.
        const Engine::DateTime expire = Tamsine::TimeUtility::LocalNow().AddTicks(Engine::TimeSpan::TicksPerDay);
        return Db().PostDraftAccessor().UpdateRentalPostDraft(rental, std::nullopt, expire);
    }
    // No saved and no working drafts, for the next case.
    void ClearDrafts() {
        // The cases of one test share a database. Without this, the 4 drafts left by a first case
        // and the 12 of the next would add up to 16 and spoil the counts. Saved, working and
        // rental working drafts are kept apart, and each has to be emptied.
        std::vector<std::int32_t> all;
        for (const PostDraftData& draft : Db().PostDraftAccessor().GetAll()) all.push_back(draft.Id);
        Db().PostDraftAccessor().DeleteDrafts(all);
        Db().PostTempDraftAccessor().ClearAll();
        Db().RentalPostTempDraftAccessor().ClearAll();
    }
    bool DraftExists(std::int32_t id) { return Db().PostDraftAccessor().FindDraft(id).has_value(); }

    // A shop GetShopDetail answers: dress 1 and 2 on its avatar prizes, `rentable` still rentable,
    // renting until `endMs`.
    void SeedShop(const std::string& shopId, std::int64_t endMs, std::vector<std::string> rentable,
                  bool withdrawn = false) {
        // Both dresses belong to the shop whatever `rentable` says, so a dress can be in the shop
        // and yet no longer be rentable. The end is written as text, the form in which protobuf's
        // JSON mapping gives 64-bit numbers; 0 serves as a reply without an end.
        const Json detail{{"shopId", shopId},
                          {"avatarRarityList", {{{"shopItemList", {{{"itemList", {Dress01, Dress02}}}}}}}},
                          {"roomRarityList", Json::array()},
                          {"rentalItemIdList", rentable},
                          {"rentalEndTime", std::to_string(endMs)}};
        LocalServer::ApplySeedText(*server, Json{{"shops", {{{"detail", detail}, {"withdrawn", withdrawn}}}}}.dump());
    }
    // Read from the app's TimeUtility and not from the machine's clock, so the ends of shops are
    // set relative to the time the app goes by.
    static std::int64_t NowMs() { return Tamsine::TimeUtility::GetCurrentUnixTimestampMillis(); }

    std::unique_ptr<LocalServer::Server> server;
    std::unique_ptr<Tamsine::ServerConfiguration> servers;
};

// ---- saving

TEST_F(CoordSceneDraftsTest, SavingAsksOnlyForANewDraftAtTheLimitAndReplacesTheOldest) {
    struct Case {
        std::string name;
        int saved;
        bool linked;             // the working draft came from the newest saved draft
        std::optional<int> answer;  // the limit dialog's button; none when it must not open
        // Expected first value of the result. A draft must come with it exactly when it is true.
        bool reportsSaved;
        bool overwritten;
        int countAfter;
        bool oldestKept;
    };
    // Saving at the limit adds one draft and drops the oldest, so the count stays at 12 and the
    // first id is gone. Cancelling (1) and closing without a button (-1) leave the 12 as they
    // were. A working draft linked to a saved one replaces that one, so nothing is dropped and no
    // question comes.
    const Case cases[] = {
        {"three drafts", 3, false, std::nullopt, true, false, 4, true},
        {"at the limit, saved", 12, false, CoordSceneDialogs::DraftLimitSave, true, false, 12, false},
        {"at the limit, cancelled", 12, false, 1, false, false, 12, true},
        {"at the limit, closed without a button", 12, false, -1, false, false, 12, true},
        {"at the limit, an opened draft is overwritten", 12, true, std::nullopt, true, true, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoordScene& scene = OpenFromHome(NewPostType::Avatar);
        const std::vector<std::int32_t> ids = SaveDrafts(c.saved);
        PostTempDraftData page;
        page.CurrentType = NewPostType::Avatar;
        // 0 means not linked to a saved draft. With an id, saving overwrites the draft of that id.
        page.DraftId = c.linked ? ids.back() : 0;
        page.CoordItemDraftDataList = {Wearing(42, true, {Hair01})};
        page.CoordRoomDraftData.emplace();
        Db().PostTempDraftAccessor().Save(page);
        Frames();  // saved after the others

        auto saving = scene.SaveDraft();
        if (c.answer) {
            ASSERT_EQ(WaitDialog(), LimitDialog);
            Press(*c.answer);
        } else {
            // Gives an unwanted dialog 30 frames to show itself before its absence is checked.
            Frames(30);
            EXPECT_TRUE(Dialogs().empty());
        }
        ASSERT_TRUE(RunUntil([&] { return saving.IsCompleted(); }));
        const auto& [saved, overwritten, draft] = saving.Result();
        EXPECT_EQ(saved, c.reportsSaved);
        EXPECT_EQ(overwritten, c.overwritten);
        EXPECT_EQ(draft.has_value(), c.reportsSaved);
        EXPECT_EQ(Db().PostDraftAccessor().GetCollectionCount(), c.countAfter);
        EXPECT_EQ(DraftExists(ids.front()), c.oldestKept);
        EXPECT_EQ(WorkingDrafts(), 1) << "the working draft stays either way";
        if (c.reportsSaved) {
            // Stops before the lines below reach into a draft that is not there.
            ASSERT_TRUE(draft);
            if (c.linked) {
                EXPECT_EQ(draft->Id, ids.back());
            }
            // The working draft takes the saved draft's id, so the next save counts as an
            // overwrite and does not add another draft.
            EXPECT_EQ(Db().PostTempDraftAccessor().GetAll().front().DraftId, draft->Id) << "now linked to it";
            // GetAll lists the newest first, the other way round from the ids SaveDrafts returns.
            EXPECT_EQ(Db().PostDraftAccessor().GetAll().front().Id, draft->Id) << "the newest draft";
        }
        EXPECT_FALSE(op->Layer()->ExistLoading());
        ClearDrafts();
    }
}

// The scene left while the limit dialog asks: the dialog goes with it and nothing is saved.
TEST_F(CoordSceneDraftsTest, LeavingWhileTheLimitDialogAsksSavesNothing) {
    CoordScene& scene = OpenFromHome(NewPostType::Avatar);
    SaveDrafts(12);
    AddWorkingDraft();
    auto saving = scene.SaveDraft();
    ASSERT_EQ(WaitDialog(), LimitDialog);
    GoTo(Tamsine::SceneType::Home);
    Frames(30);
    EXPECT_TRUE(Dialogs().empty());
    // The save must not stay open behind a dialog that is gone: leaving ends it, and it reports
    // that nothing was saved.
    ASSERT_TRUE(saving.IsCompleted());
    EXPECT_FALSE(std::get<0>(saving.Result()));
    EXPECT_EQ(Db().PostDraftAccessor().GetCollectionCount(), 12);
    EXPECT_FALSE(op->Layer()->ExistLoading());
}

// The picture is page 0 as the editor's picture renderer draws it, stored as PNG; a page that
// cannot be drawn gives a draft without picture.
TEST_F(CoordSceneDraftsTest, TheSavedDraftCarriesPageZerosPictureAsPng) {
    CoordScene& scene = Open({{std::string(Define::SceneParamNewPost), NewPost(NewPostType::Avatar)}});
    // A page with a room and no avatars needs no face values, so it can be drawn.
    PostTempDraftData page;
    page.CurrentType = NewPostType::Avatar;
    page.CoordRoomDraftData.emplace();
    Db().PostTempDraftAccessor().Save(page);

    auto saving = scene.SaveDraft();
    ASSERT_TRUE(RunUntil([&] { return saving.IsCompleted(); }));
    const std::optional<PostDraftData> draft = std::get<2>(saving.Result());
    ASSERT_TRUE(draft);
    ASSERT_TRUE(draft->ThumbnailBin);
    const auto& png = *draft->ThumbnailBin;
    EXPECT_EQ(Engine::ImageCodec::DetectType(png), Engine::ImageFileType::Png);
    // Reads the draft back from the database, so the stored picture is compared with the returned
    // one byte for byte.
    EXPECT_EQ(Db().PostDraftAccessor().FindDraft(draft->Id)->ThumbnailBin, draft->ThumbnailBin) << "stored as made";

    // The render is cached: asking again gives the very picture that was encoded.
    auto rendering = Outfit().CreateDraftThumb(0, {});
    ASSERT_TRUE(RunUntil([&] { return rendering.IsCompleted(); }));
    const auto texture = rendering.Result();
    ASSERT_NE(texture, nullptr);
    Engine::DecodedImage decoded;
    std::string error;
    // Decoded with the bottom row first, the order in which GetPixels32 gives the texture. In the
    // other order the comparison would run against an upside-down picture.
    ASSERT_TRUE(Engine::ImageCodec::Decode(png, decoded, error, {.bottomRowFirst = true})) << error;
    ASSERT_EQ(decoded.width, texture->width());
    ASSERT_EQ(decoded.height, texture->height());
    const std::vector<Engine::Color32> pixels = texture->GetPixels32();
    // Four bytes a pixel; this must hold before the loop below walks the decoded bytes by pixel
    // index.
    ASSERT_EQ(pixels.size() * 4, decoded.rgba.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Pixel 3, for example, starts at byte 12. Only red, green and blue are compared, not the
        // fourth byte.
        const std::uint8_t* p = decoded.rgba.data() + i * 4;
        if (p[0] != pixels[i].r || p[1] != pixels[i].g || p[2] != pixels[i].b) ++differing;
    }
    EXPECT_EQ(differing, 0u);

    // A shown avatar without its face values cannot be drawn.
    Db().PostTempDraftAccessor().ClearAll();
    PostTempDraftData faceless;
    faceless.CurrentType = NewPostType::Avatar;
    faceless.CoordItemDraftDataList = {Wearing(41, true, {Dress01})};
    faceless.CoordRoomDraftData.emplace();
    Db().PostTempDraftAccessor().Save(faceless);
    auto second = scene.SaveDraft();
    ASSERT_TRUE(RunUntil([&] { return second.IsCompleted(); }));
    // A missing picture does not make the save fail. Checked with an assertion because the next
    // line reaches into the draft.
    ASSERT_TRUE(std::get<0>(second.Result()));
    EXPECT_FALSE(std::get<2>(second.Result())->ThumbnailBin.has_value());
}

// ---- the saved dialog

TEST_F(CoordSceneDraftsTest, TheSavedDialogSaysWhetherItAddedOrOverwroteAndCounts) {
    struct Case {
        std::string name;
        int saved;
        bool linked;
        std::string message;
    };
    // The number shown is the count after saving: 3 and the new one give 4/12, while at the limit
    // the oldest has gone and it reads 12/12. Overwriting has a wording of its own.
    const Case cases[] = {
        {"a new draft among three", 3, false, "下書きに保存しました\n(4/12)"},
        {"a new draft at the limit", 12, false, "下書きに保存しました\n(12/12)"},
        {"an opened draft at the limit", 12, true, "下書きに上書き保存しました\n(12/12)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoordScene& scene = OpenFromHome(NewPostType::Avatar);
        const std::vector<std::int32_t> ids = SaveDrafts(c.saved);
        PostTempDraftData page;
        page.CurrentType = NewPostType::Avatar;
        page.DraftId = c.linked ? ids.back() : 0;
        page.CoordRoomDraftData.emplace();
        Db().PostTempDraftAccessor().Save(page);

        // Sent as the editor's event and not by calling SaveDraft, so that the dialog following
        // the save is part of what is tested.
        script->events.OnNext({UiEvent::SaveDraft, false});
        // The limit dialog comes before the saved dialog, and only for a new draft; the linked
        // case goes straight on.
        if (c.saved >= 12 && !c.linked) {
            ASSERT_EQ(WaitDialog(), LimitDialog);
            Press(CoordSceneDialogs::DraftLimitSave);
        }
        ASSERT_TRUE(RunUntil([&] { return scene.DraftSavedDialog() != nullptr; }));
        EXPECT_EQ(scene.DraftSavedDialog()->MessageText(), c.message);
        // The page has a room and no avatars, so a picture could be made for the dialog to show.
        EXPECT_TRUE(scene.DraftSavedDialog()->IsThumbShown());
        // A second save while it shows opens no second one.
        script->events.OnNext({UiEvent::SaveDraftInMultiEdit, false});
        // Time for a second dialog to appear, were one opened; the count below must still be one.
        Frames(30);
        EXPECT_EQ(op->Layer()->GetAll<Tamsine::UI::CoordDraftSavedDialog>(Tamsine::LayerType::Front,
                                                                           Tamsine::SubLayerType::CoordDraftSavedDialog)
                      .size(),
                  1u);
        GoTo(Tamsine::SceneType::Home);
        EXPECT_FALSE(op->Layer()->Exists(Tamsine::SubLayerType::CoordDraftSavedDialog)) << "it ends with the scene";
        ClearDrafts();
    }
}

TEST_F(CoordSceneDraftsTest, TheSavedDialogContinuesOrEndsAndAnyOtherCloseDoesNothing) {
    enum class Way { Continue, End, BackKey };
    struct Case {
        std::string name;
        Way way;
        bool home;
        bool menuClosed;
        int workingDraftsAfter;
    };
    // Continuing closes the editor's menu and stays in the scene. Ending goes home and drops the
    // working draft. The back key takes away the dialog and nothing else. The saved draft outlasts
    // each of them.
    const Case cases[] = {
        {"continue", Way::Continue, false, true, 1},
        {"end", Way::End, true, false, 0},
        {"back key", Way::BackKey, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        if (op->SceneEntity().CurrentType() != Tamsine::SceneType::Home) GoTo(Tamsine::SceneType::Home);
        // Opened with a return post, unlike OpenFromHome, so the end case can check that "p-9" is
        // handed back to the home scene.
        CoordScene& scene =
            Open({{Tamsine::Home::HomeSceneParam::ReturnFromCoordParamKey, std::string("p-9")},
                  {std::string(Define::SceneParamNewPost), NewPost(NewPostType::Avatar)}});
        AddWorkingDraft();
        script->events.OnNext({UiEvent::SaveDraft, false});
        ASSERT_TRUE(RunUntil([&] { return scene.DraftSavedDialog() != nullptr; }));
        Frames(30);
        // Emptied once the dialog is up, so a "closemenu" found below comes from the way the
        // dialog was closed.
        script->calls.clear();
        Tamsine::UI::CoordDraftSavedDialog* dialog = scene.DraftSavedDialog();
        switch (c.way) {
        case Way::Continue: dialog->PressContinue(); break;
        case Way::End: dialog->PressEnd(); break;
        // Goes through the app's back handling and not through the dialog, as the key itself
        // would.
        case Way::BackKey: op->OnBack(); break;
        }
        Frames(30);
        RunUntilSettled(c.home ? Tamsine::SceneType::Home : Tamsine::SceneType::Coord);
        EXPECT_EQ(op->SceneEntity().CurrentType(), c.home ? Tamsine::SceneType::Home : Tamsine::SceneType::Coord);
        EXPECT_FALSE(op->Layer()->Exists(Tamsine::SubLayerType::CoordDraftSavedDialog));
        const bool menuClosed = std::find(script->calls.begin(), script->calls.end(), "closemenu") != script->calls.end();
        EXPECT_EQ(menuClosed, c.menuClosed);
        EXPECT_EQ(WorkingDrafts(), c.workingDraftsAfter);
        EXPECT_EQ(Db().PostDraftAccessor().GetCollectionCount(), 1) << "the saved draft stays";
        if (c.home) {
            EXPECT_EQ(HomeArguments(), "ReturnFromCoordParam returnPostId=\"p-9\" rentalShopId=\"\"");
        }
        ClearDrafts();
    }
}

// ---- reopening

TEST_F(CoordSceneDraftsTest, AnOrdinaryDraftReloadsTheSceneInItsKindAndMode) {
    struct Case {
        std::string name;
        NewPostType type;
        // True for a draft reopened to be adjusted, which must start in AvatarOrRoom; false for
        // one to be finished, which must start in Deco.
        bool isCustom;
        // The menu expected after the reload. A Room draft comes back under Avatar, so this is not
        // simply the draft's own type.
        NewPostType menu;
        EditMode mode;
        std::int64_t avatar;
    };
    const Case cases[] = {
        {"one picture to adjust", NewPostType::Avatar, true, NewPostType::Avatar, EditMode::AvatarOrRoom, 42},
        {"one picture to finish", NewPostType::Room, false, NewPostType::Avatar, EditMode::Deco, 42},
        {"several pictures to adjust", NewPostType::Multi, true, NewPostType::Multi, EditMode::AvatarOrRoom, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened with the type Draft, which no case expects afterwards, so the menu checked below
        // has to come from the reopened draft.
        OpenFromHome(NewPostType::Draft);
        PostTempDraftData page;
        page.CurrentType = c.type;
        // The first shown avatar of the first picture leads.
        page.CoordItemDraftDataList = {Wearing(41, false), Wearing(42, true), Wearing(43, true)};
        page.CoordRoomDraftData.emplace();
        Reopen(SaveDraft(page), c.isCustom);
        ASSERT_TRUE(Reloaded());
        EXPECT_EQ(Outfit().DefaultMenuType(), c.menu);
        EXPECT_EQ(Outfit().StartEditMode(), c.mode);
        EXPECT_EQ(Outfit().DefaultAvatarId(), c.avatar);
        EXPECT_FALSE(Outfit().IsMix());
        EXPECT_TRUE(Outfit().RentalShopId().empty());
        EXPECT_TRUE(Dialogs().empty());
        Frames(30);  // several pictures without a page yet open the new-post menu under the indicator
        EXPECT_FALSE(op->Layer()->ExistLoading());
    }
}

TEST_F(CoordSceneDraftsTest, ADraftWithoutPicturesIsPassedOverSilently) {
    CoordScene& scene = Open({{std::string(Define::SceneParamNewPost), NewPost(NewPostType::Draft)}});
    // Made by hand and not saved. It names a source post that exists, so a scene that went on in
    // spite of the empty page list would ask the server and be caught by the check on its calls.
    PostDraftData empty;
    empty.Id = 5;
    empty.IsMix = true;
    empty.CollabPostId = "src-1";
    auto applying = scene.ApplyDraft(empty, true);
    // Finished at once, before any frame has run: the draft is turned away without waiting for
    // anything.
    EXPECT_TRUE(applying.IsCompleted());
    Frames(60);
    EXPECT_EQ(script->ids.size(), 1u);
    EXPECT_TRUE(server->rpcScript().CallsOf(GetPostPath).empty());
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_FALSE(op->Layer()->ExistLoading());
}

TEST_F(CoordSceneDraftsTest, AMixOrMashUpDraftReloadsOnItsSourcePostReadAgain) {
    for (const bool isMix : {true, false}) {
        SCOPED_TRACE(isMix ? "mix" : "mash-up");
        OpenFromHome(NewPostType::Draft);
        const PostDraftData draft = SaveCollabDraft(isMix, "src-1");
        Reopen(draft, false);
        ASSERT_TRUE(Reloaded());
        EXPECT_EQ(Outfit().IsMix(), isMix);
        EXPECT_EQ(Outfit().IsMashup(), !isMix);
        EXPECT_EQ(Outfit().TargetPostId(), "src-1");
        EXPECT_EQ(Outfit().TargetMid(), "owner");
        // src-1 is open to mixes for ALL and to mash-ups for FOLLOWER, so taking the wrong one of
        // the two options fails here.
        if (isMix) {
            EXPECT_EQ(Outfit().TargetTargetMixOption(), pb::MixMashUpPublishOption::ALL);
        } else {
            EXPECT_EQ(Outfit().TargetTargetMashupOption(), pb::MixMashUpPublishOption::FOLLOWER);
        }
        EXPECT_EQ(Outfit().StartEditMode(), EditMode::Deco);
        EXPECT_TRUE(DraftExists(draft.Id));
        ASSERT_FALSE(server->rpcScript().CallsOf(GetPostPath).empty());
    }
}

TEST_F(CoordSceneDraftsTest, AMixDraftWhoseSourceCannotBeRebuiltIsDeletedWhateverTheAnswer) {
    struct Case {
        std::string name;
        std::string source;
        int button;
    };
    // Three reasons why a source is no use: the post is gone, it has two pictures where one is
    // needed, or it has none left. The draft goes on OK and also when the dialog is closed without
    // a button, unlike a rental draft.
    const Case cases[] = {
        {"source gone, OK", "gone-1", CoordSceneDialogs::ReopenFailedOk},
        {"source of two pictures, closed without a button", "src-2", -1},
        {"source without pictures, OK", "empty-1", CoordSceneDialogs::ReopenFailedOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFromHome(NewPostType::Draft);
        // Remembered before reopening, so an unchanged number afterwards shows that no new editor
        // was made.
        const std::size_t editors = script->ids.size();
        const PostDraftData draft = SaveCollabDraft(true, c.source);
        // Returns with the dialog open and ApplyDraft still unfinished, which lets the test see
        // that the draft outlives the question.
        Reopen(draft, true);
        ASSERT_EQ(WaitDialog(), CollabFailed);
        EXPECT_TRUE(DraftExists(draft.Id)) << "not before the answer";
        Press(c.button);
        EXPECT_FALSE(DraftExists(draft.Id));
        EXPECT_EQ(script->ids.size(), editors) << "the scene stays";
        EXPECT_TRUE(Dialogs().empty());
        EXPECT_FALSE(op->Layer()->ExistLoading());
    }
}

TEST_F(CoordSceneDraftsTest, ARentalDraftWhoseShopCannotBeReachedStays) {
    Open({{std::string(Define::SceneParamNewPost), NewPost(NewPostType::Draft)}});
    const PostDraftData draft = SaveRentalDraft("shop-1");
    // The scripted status answers the next shop call, so the shop does not have to be seeded.
    // Failing to reach the server says nothing about the shop, and the draft stays even after OK.
    server->rpcScript().Enqueue(GetShopDetailPath, {grpc::StatusCode::UNAVAILABLE, "down"});
    Reopen(draft, true);
    ASSERT_EQ(WaitDialog(), ShopUnreachable);
    Press(CoordSceneDialogs::ReopenFailedOk);
    EXPECT_TRUE(DraftExists(draft.Id));
    EXPECT_EQ(script->ids.size(), 1u);
    EXPECT_TRUE(Dialogs().empty()) << "no app-wide error dialog either";
    const auto calls = server->rpcScript().CallsOf(GetShopDetailPath);
    // One call and no more: the failure is reported without asking again.
    ASSERT_EQ(calls.size(), 1u);
    // The request has to name the shop kept in the draft.
    EXPECT_NE(calls[0].request->DebugString().find("shop-1"), std::string::npos);
}

TEST_F(CoordSceneDraftsTest, ARentalDraftOfAClosedOrEndedShopIsDeletedOnlyOnOk) {
    struct Case {
        std::string name;
        bool seeded;
        bool withdrawn;
        std::int64_t endFromNowMs;  // the shop's end relative to now; used when not zero
        bool noEnd;
        std::string dialog;
        int button;
        bool kept;
    };
    // A withdrawn or unknown shop gives the unavailable dialog; an end in the past, or none at
    // all, gives the expired one. The withdrawn shop would still run for an hour (3600000 ms), so
    // it is the withdrawal that decides. OK (0) deletes the draft, and closing without a button
    // (-1) keeps it.
    const Case cases[] = {
        {"withdrawn shop, OK", true, true, 3600000, false, ShopUnavailable, 0, false},
        {"unknown shop, closed", false, false, 0, false, ShopUnavailable, -1, true},
        {"ended a minute ago, OK", true, false, -60000, false, RentalExpired, 0, false},
        {"ended a minute ago, closed", true, false, -60000, false, RentalExpired, -1, true},
        {"no end in the reply, OK", true, false, 0, true, RentalExpired, 0, false},
    };
    int shop = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFromHome(NewPostType::Draft);
        const std::size_t editors = script->ids.size();
        // A new shop id for each case, so a shop seeded for an earlier one cannot answer.
        const std::string shopId = "shop-" + std::to_string(++shop);
        // The unknown shop is simply not seeded. An end of 0 stands for no end and must not be
        // added to the present time.
        if (c.seeded) SeedShop(shopId, c.noEnd ? 0 : NowMs() + c.endFromNowMs, {Dress01, Dress02}, c.withdrawn);
        const PostDraftData draft = SaveRentalDraft(shopId);
        Reopen(draft, true);
        ASSERT_EQ(WaitDialog(), c.dialog);
        Press(c.button);
        EXPECT_EQ(DraftExists(draft.Id), c.kept);
        EXPECT_EQ(script->ids.size(), editors) << "the scene stays";
        EXPECT_FALSE(op->Layer()->ExistLoading());
    }
}

TEST_F(CoordSceneDraftsTest, ARentalDraftReloadsWithoutItemsNoLongerRentableAndSaysSoASecondLater) {
    struct Case {
        std::string name;
        std::vector<std::string> rentable;
        bool endsNow;
        // Whether the toast is expected. It also tells whether dress 2 must have been taken off,
        // since the two go together.
        bool toast;
    };
    // The reply's rentable list is read up to its 500th id: dress 1 is the 500th, dress 2 after it.
    std::vector<std::string> longList;
    for (int i = 0; i < 499; ++i) longList.push_back("R00001-A-001-filler" + std::to_string(i));
    // Fills place 500, the last one that is read; dress 2 then comes at 501 and counts as not
    // rentable although the list names it.
    longList.push_back(Dress01);
    longList.push_back(Dress02);
    const Case cases[] = {
        // The clock stands still while the reply is read: the end is exactly now.
        {"every item rentable, ending this very millisecond", {Dress01, Dress02}, true, false},
        {"dress 2 no longer rentable", {Dress01}, false, true},
        {"dress 2 past the 500th rentable id", longList, false, true},
    };
    int shop = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFromHome(NewPostType::Draft);
        const std::string shopId = "rent-" + std::to_string(++shop);
        // An end equal to the present moment still counts as running, so this case reopens and
        // does not get the expired dialog.
        const std::int64_t endMs = c.endsNow ? NowMs() : NowMs() + 3600000;
        SeedShop(shopId, endMs, c.rentable);
        const PostDraftData draft = SaveRentalDraft(shopId);
        // The drafts screen made it the working copy before handing it over.
        Scene()->Model()->Draft().ApplyDraftToTempDraft(draft.Id);

        auto applying = Scene()->ApplyDraft(draft, false);
        // Pumped without running frames, unlike Reopen. Frames move the app's time on, and an end
        // set to exactly now would then lie in the past when the reply is read.
        ASSERT_TRUE(clock.PumpUntil([&] { return applying.IsCompleted(); }));
        EXPECT_TRUE(Dialogs().empty());
        ASSERT_TRUE(Reloaded());
        EXPECT_EQ(Outfit().RentalShopId(), shopId);
        EXPECT_EQ(Outfit().StartEditMode(), EditMode::Deco);
        EXPECT_EQ(Outfit().DefaultMenuType(), NewPostType::Avatar);
        // The scene holds the end as a local time; turned back into server time, it must match the
        // seeded value to the millisecond.
        EXPECT_EQ(Tamsine::TimeUtility::UtcDateTimeToServerTime(Outfit().RentalEndTime().ToUniversalTime()), endMs);

        // The working copy is looked up by shop id; it is the one from which items are taken.
        const auto working = Db().RentalPostTempDraftAccessor().GetOrDefault(shopId);
        ASSERT_TRUE(working);
        ASSERT_EQ(working->CoordItemDraftDataList.size(), 1u);
        const auto& worn = working->CoordItemDraftDataList[0].AvatarItemIdList;
        const bool wearsDress2 = std::find(worn.begin(), worn.end(), Dress02) != worn.end();
        EXPECT_EQ(wearsDress2, !c.toast);
        // An item that is no longer rentable has to leave both places, the avatar's item list and
        // the map of rented items.
        EXPECT_EQ(working->UseRentalShopItemIdAndAvatarIdDict.count(Dress02), c.toast ? 0u : 1u);
        EXPECT_TRUE(DraftExists(draft.Id));
        EXPECT_EQ(Db().PostDraftAccessor().FindDraft(draft.Id)->UseRentalShopItemIdAndAvatarIdDict.size(), 2u)
            << "the saved draft itself is not rewritten";

        // About a second after the reload was asked for, over the reloaded scene.
        bool shown = false;
        // 90 frames are a second and a half at 60 a second, longer than the toast's wait of one
        // second. Where no toast is expected, the whole span is run to make sure of it.
        for (int i = 0; i < 90 && !shown; ++i) {
            Frames();
            shown = Toast() != nullptr;
        }
        EXPECT_EQ(shown, c.toast);
        if (shown) {
            EXPECT_EQ(Toast()->messageText->text(), CoordSceneDialogs::RentedItemsToast);
        }
        // Two seconds, so a toast that stays for 1.5 seconds is gone before the next case looks
        // for one.
        Frames(120);
    }
}

TEST_F(CoordSceneDraftsTest, TheRentedItemsToastWaitsASecondAndOutlivesTheSceneThatAskedForIt) {
    Open({{std::string(Define::SceneParamNewPost), NewPost(NewPostType::Draft)}});
    SeedShop("rent-9", NowMs() + 3600000, {Dress01});
    const PostDraftData draft = SaveRentalDraft("rent-9");
    auto applying = Scene()->ApplyDraft(draft, true);
    // Pumped without frames, so the frame number read next is still the one in which the reload
    // was asked for.
    ASSERT_TRUE(clock.PumpUntil([&] { return applying.IsCompleted(); }));
    const int asked = Engine::Time::frameCount();
    // The scene that asked is left while the toast waits. A busy machine may take more than a
    // second of frames to switch, so the frame the toast comes up is noted as it happens.
    op->SceneEntity().LoadScene(Tamsine::SceneType::Home);
    // -1 means not seen yet. The loop below goes on until the toast has been seen and the switch
    // is over, whichever comes last.
    int shownAfter = -1;
    std::string text;
    float closeSeconds = 0;
    const auto switched = [&] {
        return op->SceneEntity().CurrentType() == Tamsine::SceneType::Home && !op->SceneEntity().TransitionRunning();
    };
    for (int i = 0; i < 600 && (shownAfter < 0 || !switched()); ++i) {
        Frames();
        if (shownAfter < 0 && Toast()) {
            shownAfter = Engine::Time::frameCount() - asked;
            // Text and duration are copied the moment the toast is seen, since it may have closed
            // by the time the scene switch ends.
            text = Toast()->messageText->text();
            closeSeconds = Toast()->CloseSeconds();
        }
    }
    ASSERT_TRUE(switched());
    EXPECT_EQ(Scene(), nullptr);
    // A second at 60 frames a second.
    EXPECT_GE(shownAfter, 59);
    // One second is 60 frames; the two bounds leave one frame below that and two above.
    EXPECT_LE(shownAfter, 62);
    EXPECT_EQ(text, CoordSceneDialogs::RentedItemsToast);
    EXPECT_FLOAT_EQ(closeSeconds, 1.5f);
}

// A second pick while the first still waits for the server switches the scene once.
TEST_F(CoordSceneDraftsTest, APickRepeatedWhileTheSourceIsReadReloadsOnce) {
    CoordScene& scene = OpenFromHome(NewPostType::Draft);
    const PostDraftData draft = SaveCollabDraft(true, "src-1");
    LocalServer::RpcOutcome held;
    // A held outcome keeps the server's reply back until Release is called, which leaves the first
    // pick waiting for as long as the test needs.
    held.hold = true;
    server->rpcScript().Enqueue(GetPostPath, held);
    // Queued twice, so the second pick's call is held too should it reach the server.
    server->rpcScript().Enqueue(GetPostPath, held);
    auto first = scene.ApplyDraft(draft, true);
    // Picked to be finished, where the first was picked to be adjusted. The start mode after the
    // reload, AvatarOrRoom or Deco, thus tells which pick was carried out.
    auto second = scene.ApplyDraft(draft, false);
    ASSERT_TRUE(RunUntil([&] { return server->rpcScript().HeldCount(GetPostPath) >= 1; }));
    EXPECT_TRUE(op->Layer()->ExistLoading());
    // The client may send the second only after the first has answered.
    ASSERT_TRUE(RunUntil([&] {
        // Released again on each pass, because a second call may arrive only after the first was
        // let go; a single release could leave it held.
        server->rpcScript().Release(GetPostPath);
        return first.IsCompleted() && second.IsCompleted();
    }));
    ASSERT_TRUE(Reloaded());
    // Time for a second reload to show up, were one on its way.
    Frames(60);
    EXPECT_EQ(script->ids.size(), 2u) << "one reload";
    EXPECT_EQ(Outfit().StartEditMode(), EditMode::AvatarOrRoom) << "the first pick's";
    EXPECT_FALSE(op->Layer()->ExistLoading());
}

// Leaving while the shop is asked: the answer finds the scene gone and shows nothing.
TEST_F(CoordSceneDraftsTest, LeavingWhileTheShopIsAskedShowsNothingAfterwards) {
    CoordScene& scene = OpenFromHome(NewPostType::Draft);
    // The shop is not seeded. With the scene still there, an unknown shop brings up the
    // unavailable dialog, so its absence below has a meaning.
    const PostDraftData draft = SaveRentalDraft("shop-4");
    LocalServer::RpcOutcome held;
    held.hold = true;
    server->rpcScript().Enqueue(GetShopDetailPath, held);
    auto applying = scene.ApplyDraft(draft, true);
    // Makes sure the request has reached the server before the scene is left; otherwise the test
    // could leave before anything was asked.
    ASSERT_TRUE(RunUntil([&] { return server->rpcScript().HeldCount(GetShopDetailPath) == 1; }));
    GoTo(Tamsine::SceneType::Home);
    // Let go only after home has been reached, so the reply has no scene to come back to.
    server->rpcScript().Release(GetShopDetailPath);
    RunUntil([&] { return applying.IsCompleted(); });
    Frames(90);
    EXPECT_TRUE(applying.IsCompleted());
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_FALSE(op->Layer()->ExistLoading());
    EXPECT_EQ(op->SceneEntity().CurrentType(), Tamsine::SceneType::Home);
    // Nobody pressed OK, so the draft is kept.
    EXPECT_TRUE(DraftExists(draft.Id));
}

// ---- the drafts screen over the scene

// Opened on the draft menu the screen comes at once; from the editor's menu only once the user
// let the edit go.
TEST_F(CoordSceneDraftsTest, TheDraftListEventOpensTheDraftsScreenAndItsBackLeavesWithoutTheWorkingDrafts) {
    for (const bool initialized : {true, false}) {
        SCOPED_TRACE(initialized ? "opened on the draft menu" : "from the editor's menu");
        log.Clear();
        CoordScene& scene = OpenFromHome(NewPostType::Draft);
        SaveDrafts(1);
        AddWorkingDraft();
        // Emptied so that the "closemenu" looked for below belongs to this event.
        script->calls.clear();
        script->events.OnNext({UiEvent::DraftList, initialized});
        if (!initialized) {
            // Any dialog will do here; its wording is not compared.
            ASSERT_NE(WaitDialog(), "");
            EXPECT_EQ(scene.DraftPresenter().DraftListView(), nullptr) << "not before the answer";
            Press(CoordSceneDialogs::EditEndDiscard);
        }
        ASSERT_TRUE(RunUntil([&] { return scene.DraftPresenter().DraftListView() != nullptr; }));
        EXPECT_NE(std::find(script->calls.begin(), script->calls.end(), "closemenu"), script->calls.end());
        Frames(30);
        // A working draft is put in place again, so that the count of none below is due to leaving
        // by the back key and not to the discard answered earlier.
        AddWorkingDraft();
        op->OnBack();
        RunUntilSettled(Tamsine::SceneType::Home);
        EXPECT_EQ(op->SceneEntity().CurrentType(), Tamsine::SceneType::Home);
        // Both ids are empty, because the scene was opened without a return post or a rental shop.
        EXPECT_EQ(HomeArguments(), "ReturnFromCoordParam returnPostId=\"\" rentalShopId=\"\"");
        EXPECT_EQ(WorkingDrafts(), 0);
        EXPECT_EQ(Db().PostDraftAccessor().GetCollectionCount(), 1) << "the saved drafts stay";
        ClearDrafts();
    }
}

TEST_F(CoordSceneDraftsTest, ADraftPickedOnTheDraftsScreenReopensTheScene) {
    CoordScene& scene = OpenFromHome(NewPostType::Draft);
    PostTempDraftData page;
    page.CurrentType = NewPostType::Multi;
    page.CoordItemDraftDataList = {Wearing(42, true)};
    page.CoordRoomDraftData.emplace();
    SaveDraft(page);
    // Sent as opened on the draft menu, so the screen comes without the question about ending the
    // edit.
    script->events.OnNext({UiEvent::DraftList, true});
    ASSERT_TRUE(RunUntil([&] { return scene.DraftPresenter().DraftListView() != nullptr; }));
    Frames(30);
    // The only row is the chosen one.
    scene.DraftPresenter().DraftListView()->PressAdjustment();
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(Outfit().DefaultMenuType(), NewPostType::Multi);
    // Adjusting on the drafts screen starts in the same mode as ApplyDraft with isCustom true.
    EXPECT_EQ(Outfit().StartEditMode(), EditMode::AvatarOrRoom);
    EXPECT_EQ(Outfit().DefaultAvatarId(), 42);
    EXPECT_EQ(WorkingDrafts(), 1) << "the pick became the working copy";
    EXPECT_FALSE(op->Layer()->Exists(Tamsine::SubLayerType::CoordDraftListView)) << "the screen closed";
}

// ---- as a user sees them

using CoordSceneDraftScreensTest = SceneScreens<CoordSceneDraftsTest>;

// Checks the drawn texts by text recognition, whereas the tests above compare what the dialogs
// hold. Both failures can be raised in one opened scene, since a failed reopening leaves it in
// place.
TEST_F(CoordSceneDraftScreensTest, TheReopeningFailuresSayWhatWentWrong) {
    Open({{std::string(Define::SceneParamNewPost), NewPost(NewPostType::Draft)}});
    Reopen(SaveCollabDraft(true, "gone-2"), true);
    EXPECT_TRUE(ScreenText::Shows(Shot("coord_draft_collab_failed"), {"再現に失敗しました", "下書きは破棄されます", "OK"}));
    // The first dialog has to be answered before the second draft is reopened; otherwise Reopen
    // would stop at once at the dialog already showing.
    Press(0);

    server->rpcScript().Enqueue(GetShopDetailPath, {grpc::StatusCode::UNAVAILABLE, "down"});
    Reopen(SaveRentalDraft("shop-7"), true);
    EXPECT_TRUE(ScreenText::Shows(Shot("coord_draft_shop_unreachable"), {"エラー", "予期せぬエラーが発生しました", "OK"}));
}

TEST_F(CoordSceneDraftScreensTest, TheExpiredRentalAndTheRentedItemsToastAreShown) {
    Open({{std::string(Define::SceneParamNewPost), NewPost(NewPostType::Draft)}});
    SeedShop("ended-1", NowMs() - 60000, {Dress01});
    Reopen(SaveRentalDraft("ended-1"), true);
    EXPECT_TRUE(ScreenText::Shows(Shot("coord_draft_rental_expired"),
                                  {"エラー", "レンタル期限が過ぎています", "この下書きは利用できません", "下書きを削除します"}));
    // Closes the expired dialog, so that it does not cover the picture of the toast or end the
    // next Reopen early.
    Press(0);

    SeedShop("rent-3", NowMs() + 3600000, {Dress01});
    Reopen(SaveRentalDraft("rent-3"), true);
    // Up to 120 frames, twice the second for which the toast waits. The result is not checked
    // here; without a toast the text recognition below fails.
    RunUntil([&] { return Toast() != nullptr; }, 120);
    // Lets the toast be drawn. Ten frames are well within the 1.5 seconds for which it stays.
    Frames(10);
    const std::filesystem::path file = ScreenText::PictureFolder() / "coord_draft_rented_items_toast.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    EXPECT_TRUE(ScreenText::Shows(file, {"レンタル済のアイテムは利用できませんでした"}));
}

}  // namespace
}  // namespace CoordSceneTests
