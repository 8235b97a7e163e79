// The finish presenter's post side over the real finish screen, post dialog and outfit model,
// the model publishing to a local server through the app's network session, under the test
// clock: the opening of the finish screen, the campaign badge, the post dialog's caption, tags
// and thumbnails, the publish with its loading view, the result messages and the way home.

#include <climits>
#include <functional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/config/ServerConfiguration.h"
#include "app/define/SceneType.h"
#include "app/define/TemporaryKey.h"
#include "app/hashtag/HashTagService.h"
#include "app/home/HomeSceneParam.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/network/AwsFileUploader.h"
#include "app/network/NetworkHandler.h"
#include "app/scenes/ISceneHandler.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordPostViews.h"
#include "app/ui/userlist/CoordHashtagSearchView.h"
#include "app/usersearch/CoordHashtagSearchPresenter.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/PostServiceRpcClient.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "tests/support/LocalServerRecord.h"
#include "localserver/SocialServiceHandlers.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"
#include "tools/RecordingFadeHandler.h"

namespace CoordPresenterTesting {
namespace {

using Tamsine::Coord::CoordFinishPresenter;
using Tamsine::UI::CoordPostDialog;
using Tamsine::UI::PostLoadingView;
using Model = Tamsine::Coord::Model;

// Both paths are keys into the server's call log, which Requests() counts. A plain post is counted
// under the first; a post whose model carries mashupInfo is counted under the second.
constexpr const char* NewPostPath = "/pb.PostService/NewPost";
constexpr const char* NewMashUpPath = "/pb.PostService/NewMashUpPost";
// The uid "poster" has to match the one SetUp asks a token for. The tags "summer" and "sun" are
// the ones the dialog tests pick later.
constexpr const char* PostSeed = R"({
  "hashtags": [{"id": 11, "tag": "summer", "count": 4}, {"id": 12, "tag": "sun", "count": 2}],
  "accounts": [{"uid": "poster", "signin": {"profile": {"mid": "poster", "name": "Poster"}},
                "tag_history": [12], "tag_recommend": [11]}],
  "ngwords": ["bad"]
})";

// Records each scene load with its arguments.
class ScenesOfPostTest final : public Tamsine::ISceneHandler {
public:
    // The scene pair is fixed, so LoadScene calls don't change what the presenter reads back as
    // the current scene.
    Tamsine::SceneType CurrentType() const override { return Tamsine::SceneType::Coord; }
    Tamsine::SceneType BeforeType() const override { return Tamsine::SceneType::Home; }
    void LoadScene(Tamsine::SceneType sceneType, Tamsine::SceneArgs args = {}) override {
        loads.emplace_back(sceneType, std::move(args));
    }
    // The load parameter is dropped. Both overloads append to the same list, so its size counts a
    // scene change whichever one was called.
    void LoadScene(Tamsine::SceneType sceneType, Tamsine::SceneLoadParam, Tamsine::SceneArgs args) override {
        loads.emplace_back(sceneType, std::move(args));
    }
    // The additive scene calls finish at once and leave no trace in `loads`, so a test that counts
    // loads counts full scene changes alone.
    Engine::Task<void> AddSceneAsync(Tamsine::SceneType, Tamsine::SceneArgs = {}) override { co_return; }
    Engine::Task<void> AddSceneAsync(std::string, Tamsine::SceneArgs) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(Tamsine::SceneType) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(std::string) override { co_return; }
    bool ExistAdditiveScene(Tamsine::SceneType) const override { return false; }
    void SchemeAction(const std::string&) override {}

    // Looks up one argument of a recorded load. The first entry with the key decides: the pointer
    // form of any_cast gives null when the stored type isn't exactly T, so null means either no
    // such key or another type. A load index past the end throws from at(). The pointer refers
    // into `loads` and is invalid once that list is cleared or grows.
    template <class T>
    const T* Argument(std::size_t load, const std::string& key) const {
        for (const auto& [name, value] : loads.at(load).second)
            if (name == key) return std::any_cast<T>(&value);
        return nullptr;
    }

    std::vector<std::pair<Tamsine::SceneType, Tamsine::SceneArgs>> loads;
};

// Campaigns a test switches on and off, counting the reads.
class CampaignsOfPostTest final : public Tamsine::Master::ITagCampaignMaster {
public:
    std::vector<Campaign> All() const override { return running; }
    // This is the one getter that counts, so `reads` tells how often the list was fetched for the
    // badge; All() and IsExistValidCampaign() leave the number alone.
    std::vector<Campaign> GetValidCampaigns() const override {
        ++reads;
        return running;
    }
    // The id is ignored: the running row is returned for whatever id is asked, or null when no
    // campaign runs.
    Campaign GetValidCampaign(std::int64_t) const override { return running.empty() ? nullptr : running.front(); }
    std::int64_t GetNextChangeValidTime() const override { return nextChange; }
    bool IsExistValidCampaign() const override { return !running.empty(); }
    void Run(bool on) {
        // Clearing first makes repeated calls harmless: Run(true) twice still leaves one row, and
        // Run(false) leaves none.
        running.clear();
        if (!on) return;
        auto row = std::make_shared<pb::TagCampaignMaster::Data>();
        row->set_campaign_id("campaign-1");
        row->set_tag_id(1);
        row->set_tag_text("glimmfes");
        running.push_back(row);
    }

    std::vector<Campaign> running;
    // The largest value means no change time is reached unless a test sets an earlier one.
    std::int64_t nextChange = INT64_MAX;
    // Mutable because the counting getter is const in the interface.
    mutable int reads = 0;
};

class CoordFinishPostTest : public CoordPresenterTest {
protected:
    // The order follows the dependencies: the server has to run before its record can describe it,
    // the network session is built from that record, the uploader needs the network, and the
    // hashtag picker needs the hashtag service.
    void SetUp() override {
        CoordPresenterTest::SetUp();
        Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::Android);
        LocalServer::ServerOptions options;
        // With a manual clock the server's time doesn't run on with real time, so the token expiry
        // below can be computed from the clock's default start.
        options.clock = std::make_shared<LocalServer::ManualServerClock>();
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        LocalServer::ApplySeedText(*server, PostSeed);
        const nlohmann::json record = LocalServerRecord(*server, "post");
        // The configuration is built with exactly one server entry, which is why the session below
        // can take Servers().at(0) and be sure to reach the local server.
        const nlohmann::json root{{"servers", {record}}};
        network = std::make_unique<Tamsine::NetworkHandler>(
            std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump())),
            fade, Tamsine::NetworkSessionSettings{});
        network->CreateSession(network->Servers().at(0));
        const auto issued = server->tokens().IssueToken("poster");
        // The expiry is 3600000 ms, one hour, after the server clock's default time, so the token
        // counts as current during a test. The refresh callback answers true at once without
        // asking the server.
        network->GetClientEntity()->UpdateToken(issued.token,
                                                LocalServer::ManualServerClock::DefaultUnixMilliseconds + 3600000,
                                                [] { return Engine::Tasks::FromResult(true); });
        uploader = std::make_unique<Tamsine::AwsFileUploader>(*network, Tamsine::AwsFileUploader::LoadingScopeFactory{});
        // The factory reads siteMode and the site's stores when it is called, not here, so a test
        // can still change them before opening the editor. The model gets a raw pointer to the
        // network's post service and to the uploader, which ties its lifetime to both.
        makeModel = [this] {
            return std::make_unique<Tamsine::Coord::Model>(
                nullptr, &site.master, nullptr, nullptr, &site.profile, &network->GetClientEntity()->PostService(),
                nullptr, site.avatars, site.inventory, &site.wishes, nullptr, uploader.get(), *site.db, nullptr,
                siteMode.rentalShopId, siteMode.rentalItems, Engine::DateTime(), siteMode.initShopData, nullptr);
        };
        // The client is looked up on each use through the lambda, which yields null once the
        // network is gone, rather than being captured here.
        hashTags = std::make_unique<Tamsine::HashTag::HashTagService>(
            [this] { return network ? network->GetClientEntity() : nullptr; }, campaigns,
            site.db->HideCampaignIdAccessor());
        picker = std::make_unique<Tamsine::UserSearch::CoordHashtagSearchPresenter>(Engine::Guid::NewGuid(), layers.get(),
                                                                                    hashTags.get());
    }
    // Everything is taken down in reverse order of use. The presenter and model belong to the base
    // fixture, whose members are destroyed after the ones here, so without these explicit resets
    // the model would outlive the post service and uploader it points to.
    void TearDown() override {
        finish.reset();
        presenter.reset();
        if (model) model->Dispose();
        model.reset();
        picker.reset();
        hashTags.reset();
        uploader.reset();
        if (network) {
            // The client's shutdown is a task that needs the test clock to be pumped. It is given
            // its chance to finish while the server still runs, and only then are the network and
            // the server dropped.
            if (auto core = network->GetClientEntity()) {
                auto ending = core->ShutdownAsync();
                clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
            }
        }
        network.reset();
        server->Shutdown();
        CoordPresenterTest::TearDown();
    }

    // The editor on the user's avatar 41, its publish picture a small JPEG, and a finish
    // presenter over it with the scene, hand-over store, campaigns and hashtag picker, on its
    // finish screen.
    void OpenFinish(NewPostType type = NewPostType::Avatar, const std::function<void()>& beforeConfirm = {}) {
        // The steps depend on each other: the draft is saved before the editor opens on it, the
        // picture renderer is set on the model that opening produced, and `beforeConfirm` runs
        // between that and the finish screen. Whatever the hook changes on the model, such as
        // mixInfo or extra draft pages, is therefore in place when the screen is set up.
        SaveTwoAvatarDraft(false);
        ASSERT_TRUE(Open(type));
        model->SetPublishPictureRenderer([](Engine::CancellationToken) -> Engine::Task<std::optional<Model::Bytes>> {
            auto picture = Engine::Texture2D::Create(375, 542);
            Model::Bytes bytes = picture->EncodeToJPG(75);
            // The encoded bytes are independent of the texture, so the texture can be destroyed
            // before they are returned; otherwise each publish would leave one behind.
            Engine::Object::Destroy(picture.get());
            co_return bytes;
        });
        if (beforeConfirm) beforeConfirm();
        MakeFinish();
        Await(finish->OpenConfirm(nullptr));
        Frames(0.2);
        ASSERT_NE(finish->CoordConfirm(), nullptr);
    }
    void MakeFinish() {
        // The old presenter goes before the new one is built. Assigning alone would construct the
        // new one first, and for a moment two presenters would work on the same model and layers.
        finish.reset();
        // The services are raw pointers to objects owned by the fixture, so the presenter has to
        // be reset before any of them.
        CoordFinishPresenter::Services services;
        services.avatarSelectPresenter = chooser.get();
        services.cameraManager = presenter->CameraManager();
        services.avatarRoot = avatarRoot->transform();
        services.roomRoot = roomRoot->transform();
        services.tagCampaignMaster = &campaigns;
        services.tutorialPresenter = &tutorial;
        services.stampModel = stampModel.get();
        services.sceneHandler = &scenes;
        services.temporaryData = &temporary;
        services.coordHashtagSearchPresenter = picker.get();
        services.trackEventCountAccessor = &site.db->TrackEventCountAccessor();
        services.initShopData = siteMode.initShopData;
        finish = std::make_unique<CoordFinishPresenter>(*model, *layers, std::move(services));
    }
    // Frames until `done`, letting the server's answers in between; whether it came.
    bool Settle(const std::function<bool()>& done) {
        for (int i = 0; i < 900 && !done(); ++i) {
            clock.PumpUntil(done, 0.02);
            if (!done()) clock.Advance();
        }
        return done();
    }
    CoordPostDialog* OpenDialog() {
        // The save event goes straight to the presenter instead of through a tap. Both the
        // handling task and the dialog are awaited, since one may be there before the other; the
        // result can be null, so callers assert on it.
        auto handling = finish->OnUiEvent(UiEvent::Save, false);
        EXPECT_TRUE(Settle([&] { return handling.IsCompleted() && finish->PostDialog(); })) << "no post dialog";
        Frames(0.3);
        return finish->PostDialog();
    }
    // The OK of the open dialog with the server answering `result`; waits for the publish to end.
    void Publish(int result) {
        // The result is forced for whichever create call comes, so the same helper serves solo and
        // mash-up posts. It has to be set before OK is pressed.
        server->rpcScript().ForceNextResult(LocalServer::PostServiceHandler::AnyCreateCall, result);
        CoordPostDialog* dialog = finish->PostDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->PressOk();
        ASSERT_TRUE(Settle([&] { return !finish->IsSavingCoord() || !scenes.loads.empty(); })) << "no end";
        Frames(0.5);
    }
    PostLoadingView* Loading() {
        PostLoadingView* view = layers->GetFirst<PostLoadingView>(LayerType::Front, SubLayerType::PostLoading);
        // A view that has closed but still sits in its layer counts as no loading view.
        return view && !view->Closed() ? view : nullptr;
    }
    std::string DialogText() {
        Tamsine::UI::DialogLayer* top = TopDialog();
        // The placeholder text makes a comparison fail with a readable message when there is no
        // dialog, instead of dereferencing null.
        return top && top->message ? top->message->text() : std::string("(none)");
    }
    // The log grows over the whole test, so a test with several publishes compares against an
    // earlier count.
    std::size_t Requests(const std::string& path) { return server->rpcScript().CallsOf(path).size(); }
    // The open hashtag picker once its top page is in, or null.
    Tamsine::UI::CoordHashtagSearchView* Picker() {
        const auto ready = [&] {
            Tamsine::UI::CoordHashtagSearchView* view = picker->ListView();
            // An enabled done button is taken as the sign that the top page has arrived; the view
            // alone exists earlier.
            return view && view->IsDoneButtonEnabled();
        };
        return Settle(ready) ? picker->ListView() : nullptr;
    }
    // Types the tag into the open picker and presses done once the server has answered it.
    void PickTag(const std::string& tag) {
        Tamsine::UI::CoordHashtagSearchView* view = Picker();
        ASSERT_NE(view, nullptr) << "no hashtag picker";
        view->SetInput("#" + tag);
        // Three things have to agree before done is pressed: the input has reached the view's
        // value, the service has rows to show, and the button is enabled.
        ASSERT_TRUE(Settle([&] {
            const auto& shown = hashTags->TagDataList().Value();
            return view->InputValue().Value() == "#" + tag && shown.rows && view->IsDoneButtonEnabled();
        })) << "the picker never took " << tag;
        // The flag belongs to the button class and not to one button, so it is cleared before the
        // click is raised; a process still marked from an earlier button could otherwise hold this
        // one back.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        ASSERT_NE(view->doneButton.Get(), nullptr);
        ASSERT_NE(view->doneButton->button, nullptr);
        view->doneButton->button->onClick().Invoke();
        Frames(0.2);
    }

    std::unique_ptr<LocalServer::Server> server;
    Tools::RecordingFadeHandler fade;
    std::unique_ptr<Tamsine::NetworkHandler> network;
    std::unique_ptr<Tamsine::AwsFileUploader> uploader;
    std::unique_ptr<Tamsine::HashTag::HashTagService> hashTags;
    std::unique_ptr<Tamsine::UserSearch::CoordHashtagSearchPresenter> picker;
    ScenesOfPostTest scenes;
    Tamsine::TemporaryData temporary;
    CampaignsOfPostTest campaigns;
    // Declared last, so it is also the first of these members to be destroyed, ahead of the
    // scenes, store and campaigns it points to.
    std::unique_ptr<CoordFinishPresenter> finish;
};

// ---- the finish screen

TEST_F(CoordFinishPostTest, OpeningTheFinishScreenAgainChangesNothing) {
    OpenFinish();
    Tamsine::UI::CoordConfirm* screen = finish->CoordConfirm();
    EXPECT_EQ(model->CurrentEditMode(), EditMode::Deco) << "the screen decorates";
    EXPECT_EQ(tutorial.Calls(), std::vector<std::string>{"SetupPostConfirmTutorial"});
    // The mode is moved off Deco on purpose. If a later opening ran the setup again it would
    // switch back to Deco, and the last mode check would catch it.
    model->UpdateEditMode(EditMode::AvatarOrRoom);
    const auto setups = screen->CallCount("Setup");
    // Asked twice at once and once more after: the same screen, set up once, the mode untouched.
    auto again = finish->OpenConfirm(nullptr);
    // Both tasks are started before either is awaited, so the second request arrives while the
    // first may still be under way.
    auto third = finish->OpenConfirm(nullptr);
    Await(again);
    Await(third);
    Frames(0.2);
    EXPECT_EQ(finish->CoordConfirm(), screen);
    EXPECT_EQ(layers->GetAll<Tamsine::UI::CoordConfirm>(LayerType::Middle, SubLayerType::CoordConfirm).size(), 1u);
    EXPECT_EQ(screen->CallCount("Setup"), setups);
    EXPECT_EQ(model->CurrentEditMode(), EditMode::AvatarOrRoom);
    EXPECT_EQ(tutorial.Calls().size(), 1u);
}

TEST_F(CoordFinishPostTest, TheCampaignBadgeIsReadAtOnceThenOnlyAfterTheNextChangeTime) {
    const std::int64_t start = 1'800'000'000'000;
    // Time, campaign and change time are all set before the screen opens, because opening does the
    // first read.
    Tamsine::TimeUtility::UpdateServerTime(start);
    campaigns.Run(true);
    // The change lies 150 s after the start. At 61 s a minute has turned but 61000 < 150000, so
    // the stored answer stands and the count stays 1; at 181 s the change has passed and the
    // second read finds no campaign.
    campaigns.nextChange = start + 150'000;
    OpenFinish();
    Tamsine::UI::CoordConfirm* screen = finish->CoordConfirm();
    EXPECT_EQ(campaigns.reads, 1) << "read when the screen opens";
    EXPECT_TRUE(finish->IsCampaign());
    ASSERT_TRUE(screen->tagCampaignBadge);
    EXPECT_TRUE(screen->tagCampaignBadge->activeSelf());
    // The campaign ends, but the stored change time has not passed at the next minute.
    campaigns.Run(false);
    Tamsine::TimeUtility::UpdateServerTime(start + 61'000);
    Tamsine::TimeUtility::Update();
    EXPECT_EQ(campaigns.reads, 1);
    EXPECT_TRUE(finish->IsCampaign());
    Tamsine::TimeUtility::UpdateServerTime(start + 181'000);
    // Setting the server time and calling Update() belong together: the checks that follow look at
    // what the update set off.
    Tamsine::TimeUtility::Update();
    EXPECT_EQ(campaigns.reads, 2);
    EXPECT_FALSE(finish->IsCampaign());
    EXPECT_FALSE(screen->tagCampaignBadge->activeSelf());
    // The post dialog asks for the badge as it is now.
    CoordPostDialog* dialog = OpenDialog();
    // The badge is off here although it was on when the finish screen opened, so the dialog can't
    // be using a value kept from that moment.
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsCampaignBadgeShown());
}

TEST_F(CoordFinishPostTest, AMixOrMashUpGetsNoTutorialAndThePreviewNamesItsKind) {
    struct Case {
        int source;  // 0 solo, 1 mix, 2 mash-up
        std::int32_t postType;
        std::size_t tutorials;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{1, 2, 0}, Case{2, 3, 0}}) {
        SCOPED_TRACE(c.source);
        // Each round starts from a fresh model, since mixInfo or mashupInfo from the round before
        // would change the kind. The presenters go first because they work on the model.
        finish.reset();
        presenter.reset();
        model.reset();
        // The tutorial recorder is not reset between rounds, so each round looks at the
        // difference: one new call for a solo post, none for a mix or mash-up.
        const std::size_t before = tutorial.Calls().size();
        OpenFinish(NewPostType::Avatar, [&] {
            // An empty parameter is enough, as its mere presence makes the post a mix or a
            // mash-up.
            if (c.source == 1) model->mixInfo = Tamsine::Coord::Define::CoordSceneParam{};
            if (c.source == 2) model->mashupInfo = Tamsine::Coord::Define::CoordSceneParam{};
        });
        EXPECT_EQ(tutorial.Calls().size() - before, c.tutorials);
        auto previewing = finish->OpenPostPreviewAsync();
        ASSERT_TRUE(Settle([&] { return previewing.IsCompleted(); }));
        auto* preview = layers->GetFirst<Tamsine::UI::CoordPostPreview>(LayerType::Middle, SubLayerType::CoordPostPreview);
        ASSERT_NE(preview, nullptr);
        // The decoration count is read from the model, so the expected call stays right if the
        // draft's contents change. For a mix the text has post type 2 after that count.
        const std::size_t decorations = model->DecoModel().GetUserDecoItemAll().size();
        EXPECT_EQ(preview->LastCall("Setup"), "Setup(true, " + std::to_string(decorations) + ", " +
                                                  std::to_string(c.postType) + ", false, false)");
        // The preview goes as the finish screen starts to close.
        finish->CloseConfirmLayer();
        Frames(0.5);
        EXPECT_TRUE(preview == nullptr || !layers->GetFirst<Tamsine::UI::CoordPostPreview>(LayerType::Middle,
                                                                                         SubLayerType::CoordPostPreview));
    }
}

// ---- the post dialog

TEST_F(CoordFinishPostTest, TheSameTagAddedTwiceIsKeptTwiceAndADeleteTakesOne) {
    OpenFinish();
    CoordPostDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // The same tag is picked twice to show that neither the model nor the dialog merges
    // duplicates.
    for (int i = 0; i < 2; ++i) {
        dialog->PressAddTag();
        PickTag("summer");
    }
    // A pick closed without a tag adds nothing, and the next pick works again.
    dialog->PressAddTag();
    ASSERT_NE(Picker(), nullptr);
    // Clearing the picker from outside ends the pick without a choice. The presenter has to notice
    // this, or the next press on add would find a pick still pending.
    picker->Clear();
    Frames(0.2);
    // Done on "#" alone closes the picker without a tag.
    dialog->PressAddTag();
    ASSERT_NE(Picker(), nullptr);
    Tamsine::UI::ExButton::SetAnyProcess(false);
    picker->ListView()->doneButton->button->onClick().Invoke();
    Frames(0.2);
    EXPECT_EQ(picker->ListView(), nullptr);
    dialog->PressAddTag();
    PickTag("sun");
    // The draft keeps the bare tag and the dialog adds the "#", so both are compared, each in its
    // own form.
    EXPECT_EQ(model->GetCaptionTempDraftData().second, (std::vector<std::string>{"summer", "summer", "sun"}));
    EXPECT_EQ(dialog->TagTexts(), (std::vector<std::string>{"#summer", "#summer", "#sun"}));
    // Deleting index 0 of summer, summer, sun has to leave summer, sun. A delete that removed by
    // text would take both and leave sun alone.
    dialog->PressDeleteTag(0);
    Frames(0.2);
    EXPECT_EQ(model->GetCaptionTempDraftData().second, (std::vector<std::string>{"summer", "sun"}));
    EXPECT_EQ(dialog->TagTexts(), (std::vector<std::string>{"#summer", "#sun"}));
    // A tag chosen after the dialog went is dropped.
    dialog->PressAddTag();
    ASSERT_NE(Picker(), nullptr);
    dialog->Close(true);
    Frames(0.2);
    // The picker may have closed along with the dialog. If it is still open a tag is chosen after
    // all; in both cases the draft must be unchanged.
    if (picker->ListView()) PickTag("late");
    EXPECT_EQ(model->GetCaptionTempDraftData().second, (std::vector<std::string>{"summer", "sun"}));
}

TEST_F(CoordFinishPostTest, AnEditedCaptionIsStoredInTheDraftAndShownAgainOnReopening) {
    OpenFinish();
    CoordPostDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->PressEditCaption();
    auto* editor = layers->GetFirst<Tamsine::UI::CoordCaptionBodyEditView>(LayerType::Front,
                                                                          SubLayerType::CoordPostCaptionBodyEditView);
    ASSERT_TRUE(Settle([&] {
        // The editor is looked up again on each round, as it may appear some frames after the
        // press and the first lookup may have found null.
        editor = layers->GetFirst<Tamsine::UI::CoordCaptionBodyEditView>(LayerType::Front,
                                                                         SubLayerType::CoordPostCaptionBodyEditView);
        return editor != nullptr;
    }));
    Frames(0.3);
    editor->TypeText("夏のコーデ");
    editor->PressDone();
    Frames(0.5);
    // The same text is checked in the draft and in the dialog, since storing it and refreshing the
    // label are separate effects of pressing done.
    EXPECT_EQ(model->GetCaptionTempDraftData().first, "夏のコーデ");
    EXPECT_EQ(dialog->CaptionText(), "夏のコーデ");
    EXPECT_EQ(layers->GetFirst<Tamsine::UI::CoordCaptionBodyEditView>(LayerType::Front,
                                                                      SubLayerType::CoordPostCaptionBodyEditView),
              nullptr);
    dialog->Close(true);
    Frames(0.3);
    // The second dialog is a new one, so its caption can only have come from the stored draft.
    CoordPostDialog* reopened = OpenDialog();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->CaptionText(), "夏のコーデ");
}

TEST_F(CoordFinishPostTest, AMultiPicturePostShowsOneThumbnailPerPageAndAtLeastOne) {
    // One page needs no extra draft and still has to give one thumbnail. For three pages the loop
    // saves drafts with PostIndex 1 and 2, which with the page already open makes three.
    for (const std::size_t pages : {1u, 3u}) {
        SCOPED_TRACE(pages);
        finish.reset();
        presenter.reset();
        model.reset();
        OpenFinish(NewPostType::Multi, [&] {
            for (std::size_t page = 1; page < pages; ++page) {
                Tamsine::SaveData::PostTempDraftData draft;
                draft.PostIndex = static_cast<std::int32_t>(page);
                Tamsine::SaveData::CoordItemDraftData entry;
                entry.AvatarId = 41;
                entry.IsShow = true;
                entry.AvatarItemIdList = {Dress1};
                draft.CoordItemDraftDataList.push_back(entry);
                site.db->PostTempDraftAccessor().Save(draft);
            }
            // Init() comes after the drafts are saved so that the multi-picture model takes them
            // up before the finish screen opens.
            model->MultiCoordModel().Init();
        });
        CoordPostDialog* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        // The thumbnails arrive some time after the dialog, so the count is compared once the
        // first is there.
        ASSERT_TRUE(Settle([&] { return dialog->ThumbnailCount() > 0; }));
        EXPECT_EQ(dialog->ThumbnailCount(), pages);
        EXPECT_FALSE(dialog->IsAvatarSaveShown()) << "a multi-picture post saves no outfit";
        dialog->Close(true);
        Frames(0.3);
    }
}

// ---- publishing

TEST_F(CoordFinishPostTest, EachResultShowsItsTextAndStaysOrGoesHome) {
    struct Case {
        int result;
        std::string text;  // "" for none
        bool home;
    };
    const std::string failed = "投稿に失敗しました";
    // Results 0, 2 and 6 share the plain failure text, and so does 99, which lies far beyond the
    // other rows. Result 1 is the one row without a text. Results 7 and 8 show a message and still
    // go home, so a text alone doesn't mean that the user stays.
    const Case cases[] = {
        {0, failed, false},
        {1, "", true},
        {2, failed, false},
        {3, "mixが許可されていません", false},
        {4, "NGワードが含まれています", false},
        {5, "レンタルできる期間が切れました", false},
        {6, failed, false},
        {7, "初回チュートリアルで獲得済みです", true},
        {8, "期間が終了しているショップです", true},
        {9, "switchが許可されていません", false},
        // A solo post has no source: the heading alone.
        {10, "switchの投稿に失敗しました\n", false},
        {11, "mixの投稿に失敗しました\n", false},
        {12, "投稿に失敗しました\n投稿制限がかかっています\nしばらく時間が経ってから再度お試しください", false},
        {13, "オリジナルコーデが削除されています", false},
        {14, "投稿に失敗しました\n新しいバージョンにアップデートが必要です", false},
        {15, "キャプションの最大文字数を超えています", false},
        {16, "ハッシュタグを付けられる個数を超えています", false},
        {99, failed, false},
    };
    OpenFinish();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // One model serves all rows, so each round removes what the last one left: dialogs and
        // loading view from the front layer, the recorded scene load that would end Publish()
        // early, and the saving flag, which stays true after a way home.
        layers->Clear(LayerType::Front);
        Frames(0.2);
        scenes.loads.clear();
        model->isSavingPost = false;
        MakeFinish();
        Await(finish->OpenConfirm(nullptr));
        Frames(0.2);
        ASSERT_NE(OpenDialog(), nullptr);
        // Taken just before the publish, as the log still holds the requests of the earlier rows.
        const std::size_t sent = Requests(NewPostPath);
        Publish(c.result);
        EXPECT_EQ(Requests(NewPostPath), sent + 1);
        if (c.text.empty()) {
            EXPECT_EQ(Dialogs(), 0);
        } else {
            EXPECT_EQ(DialogText(), c.text);
        }
        EXPECT_EQ(scenes.loads.size(), c.home ? 1u : 0u);
        // The loading view stays over a publish the server took, until the scene changes.
        EXPECT_EQ(Loading() != nullptr, c.result == 1);
        if (c.home) {
            ASSERT_EQ(scenes.loads.size(), 1u);
            EXPECT_EQ(scenes.loads[0].first, Tamsine::SceneType::Home);
            // The new post is expected for 7 and 8 as well as for 1, because each row marked home
            // goes through the same checks.
            const auto* solo = scenes.Argument<Tamsine::Home::SoloPostFinishedParam>(
                0, Tamsine::Home::HomeSceneParam::SoloPostFinishedParamKey);
            ASSERT_NE(solo, nullptr);
            ASSERT_NE(solo->newPostInfo, nullptr) << "the new post goes home";
            EXPECT_FALSE(solo->newPostInfo->post_id().empty());
            EXPECT_FALSE(model->HasTempDraft()) << "the working drafts are gone";
            // On the way home the flag stays set, unlike after a refusal, where it has to drop so
            // that editing is saved again.
            EXPECT_TRUE(model->isSavingPost);
        } else {
            EXPECT_NE(finish->PostDialog(), nullptr) << "back on the dialog";
            EXPECT_FALSE(finish->IsSavingCoord());
            EXPECT_FALSE(model->isSavingPost) << "moves reach the draft again";
        }
    }
}

TEST_F(CoordFinishPostTest, ARefusedMashUpNamesWhoMayUseTheSource) {
    OpenFinish(NewPostType::Avatar, [&] {
        Tamsine::Coord::Define::CoordSceneParam source;
        source.postId = "source-1";
        source.targetMid = "owner";
        // This option allows two groups, so the message has to use the "any of the following" line
        // and list both. The rule comes from the source held in the model, not from the server's
        // answer.
        source.targetMashupOption = pb::MixMashUpPublishOption::FRIEND_WITH_FANCLUB;
        model->mashupInfo = source;
    });
    ASSERT_NE(OpenDialog(), nullptr);
    Publish(pb::NewPostResponse::NOT_ALLOWED_PUBLISH_OPTION_MASH_UP);
    EXPECT_EQ(Requests(NewMashUpPath), 1u);
    EXPECT_EQ(DialogText(), "switchの投稿に失敗しました\n以下のいずれかの条件で利用できます\n・相互フォロー\n・ファンクラブのメンバー\n");
}

TEST_F(CoordFinishPostTest, ThePermissionTextsNameTheSourcesRule) {
    using Option = pb::MixMashUpPublishOption;
    struct Case {
        Option::Enum option;
        std::vector<std::string> lines;  // after the heading
    };
    // NONE, ALL and the undefined value 42 give the heading alone. "@" stands for the kind's name,
    // so one table covers both kinds.
    const Case cases[] = {
        {Option::NONE, {}},
        {Option::ALL, {}},
        {Option::FOLLOWER, {"以下の条件で利用できます", "・フォロー"}},
        {Option::FRIEND, {"以下の条件で利用できます", "・相互フォロー"}},
        {Option::FRIEND_WITH_FANCLUB, {"以下のいずれかの条件で利用できます", "・相互フォロー", "・ファンクラブのメンバー"}},
        {Option::FANCLUB, {"以下の条件で利用できます", "・ファンクラブのメンバー"}},
        {Option::DISABLE, {"@の投稿が許可されていません"}},
        {static_cast<Option::Enum>(42), {}},
    };
    for (const bool isMashup : {true, false}) {
        const std::string name = isMashup ? "switch" : "mix";
        for (const Case& c : cases) {
            // Every line ends with a line break, the last one too. For a mix with FOLLOWER the
            // whole text is "mixの投稿に失敗しました\n以下の条件で利用できます\n・フォロー\n".
            std::string expected = name + "の投稿に失敗しました\n";
            for (std::string line : c.lines) {
                // For DISABLE the "@" becomes "mix" or "switch", giving for example
                // "mixの投稿が許可されていません".
                if (line.starts_with("@")) line = name + line.substr(1);
                expected += line + "\n";
            }
            EXPECT_EQ(CoordFinishPresenter::NotAllowedPublishOptionText(isMashup, c.option), expected)
                << name << " " << static_cast<int>(c.option);
        }
    }
}

TEST_F(CoordFinishPostTest, ASecondOkWhileOnePublishesSendsNothing) {
    OpenFinish();
    CoordPostDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    auto& script = server->rpcScript();
    script.ForceNextResult(LocalServer::PostServiceHandler::AnyCreateCall, pb::NewPostResponse::NG_WORD);
    // The first publish is held at the server, so the second tap surely comes while it runs.
    LocalServer::RpcOutcome held;
    held.hold = true;
    script.Enqueue(NewPostPath, held);
    dialog->PressOk();
    // Waiting for the held call proves that the first publish has reached the server before the
    // second tap is made.
    ASSERT_TRUE(Settle([&] { return script.HeldCount(NewPostPath) == 1; }));
    // The second tap slips in under the loading view.
    dialog->PressOk();
    // This call skips the dialog, so the presenter itself has to refuse a second publish and can't
    // rely on the dialog's button.
    finish->SaveCoord(false, "again", {});
    Frames(0.1);
    ASSERT_TRUE(script.Release(NewPostPath));
    ASSERT_TRUE(Settle([&] { return !finish->IsSavingCoord(); }));
    Frames(0.5);
    EXPECT_EQ(Requests(NewPostPath), 1u);
    // One dialog is the refusal of the first publish; the two ignored attempts must not add a
    // message of their own.
    EXPECT_EQ(Dialogs(), 1);
    EXPECT_EQ(Loading(), nullptr);
    // Once it ended, OK publishes again.
    Publish(pb::NewPostResponse::NOT_VALID);
    // The total is 2, the held request and this one, which shows that the guard was released when
    // the first publish ended.
    EXPECT_EQ(Requests(NewPostPath), 2u);
}

TEST_F(CoordFinishPostTest, AThrowingRenderClosesTheLoadingViewAndShowsTheFailure) {
    OpenFinish();
    model->SetPublishPictureRenderer([](Engine::CancellationToken) -> Engine::Task<std::optional<Model::Bytes>> {
        throw std::runtime_error("the renderer broke");
        // Not reached, but the co_return makes the lambda a coroutine. The exception is therefore
        // kept in the task and appears when it is awaited; without it the lambda would be a plain
        // function throwing at the call.
        co_return std::nullopt;
    });
    ASSERT_NE(OpenDialog(), nullptr);
    // The server is set to answer success, so the failure text can't have come from it. The
    // request count of 0 below shows that the picture is rendered before anything is sent.
    Publish(pb::NewPostResponse::SUCCESS);
    EXPECT_EQ(Requests(NewPostPath), 0u);
    EXPECT_EQ(Loading(), nullptr);
    EXPECT_EQ(DialogText(), "投稿に失敗しました");
    EXPECT_TRUE(scenes.loads.empty());
    EXPECT_FALSE(model->isSavingPost);
    EXPECT_NE(finish->PostDialog(), nullptr);
}

TEST_F(CoordFinishPostTest, TheWayHomeHandsOverTheSecondAvatarAndTheCollabsSource) {
    OpenFinish();
    struct Case {
        std::int64_t addAvatarNumber;
        bool hasPost;
        bool mix;
    };
    // The cases cover an added avatar with a post, neither of the two, and an added avatar on a
    // mix. The mix comes last because mixInfo is not cleared again and would turn a later solo
    // round into a collab.
    for (const Case& c : {Case{1, true, false}, Case{0, false, false}, Case{2, true, true}}) {
        SCOPED_TRACE(c.addAvatarNumber);
        scenes.loads.clear();
        // The store is emptied each round; otherwise the entry of the first case would still be
        // there when the second checks that none was written.
        temporary.Dispose();
        if (c.mix) {
            Tamsine::Coord::Define::CoordSceneParam source;
            source.postId = "source-9";
            source.targetMid = "owner";
            model->mixInfo = source;
        }
        pb::NewPostResponse response;
        response.set_result(pb::NewPostResponse::SUCCESS);
        if (c.hasPost) response.mutable_new_post_info()->set_post_id("made-1");
        // The avatar message is set even for 0, so the number decides whether something is handed
        // over, not the presence of the message.
        response.mutable_add_avatar_info()->set_add_avatar_number(c.addAvatarNumber);
        finish->ReturnHome(response);
        ASSERT_EQ(scenes.loads.size(), 1u);
        if (c.addAvatarNumber > 0) {
            // The avatar part of the response is handed over as serialized bytes in a string, so
            // the comparison serializes the same part again.
            ASSERT_TRUE(temporary.ContainsKey(Tamsine::TemporaryKey::SecondTrialPostData));
            EXPECT_EQ(temporary.Get<std::string>(Tamsine::TemporaryKey::SecondTrialPostData),
                      response.add_avatar_info().SerializeAsString());
        } else {
            EXPECT_FALSE(temporary.ContainsKey(Tamsine::TemporaryKey::SecondTrialPostData));
        }
        if (c.mix) {
            const auto* collab = scenes.Argument<Tamsine::Home::CollabFinishedParam>(
                0, Tamsine::Home::HomeSceneParam::CollabFinishedParamKey);
            ASSERT_NE(collab, nullptr);
            EXPECT_EQ(collab->targetPostId, "source-9");
            EXPECT_EQ(collab->targetMid, "owner");
            EXPECT_FALSE(collab->isMashup);
            ASSERT_NE(collab->newPostInfo, nullptr);
        } else {
            const auto* solo = scenes.Argument<Tamsine::Home::SoloPostFinishedParam>(
                0, Tamsine::Home::HomeSceneParam::SoloPostFinishedParamKey);
            ASSERT_NE(solo, nullptr);
            // In the case without a post the response has no new_post_info, and the argument is
            // still passed, with a null post inside.
            EXPECT_EQ(solo->newPostInfo != nullptr, c.hasPost) << "home accepts an absent post";
        }
    }
}

// ---- pictures

class CoordFinishPostPictureTest : public ScreenText::WithDrawnNativeTexts<CoordFinishPostTest> {};

TEST_F(CoordFinishPostPictureTest, TheRefusalOfANgWordReadsOnThePicture) {
    OpenFinish();
    ASSERT_NE(OpenDialog(), nullptr);
    Publish(pb::NewPostResponse::NG_WORD);
    // The text is checked on the dialog first, so a failure further down points to the drawing and
    // not to the message.
    ASSERT_EQ(DialogText(), "NGワードが含まれています");
    Frames(1);
    const auto file = ScreenText::PictureFolder() / "coord_finish_post_ng_word.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    // The words are read back from the written picture, which covers the drawn text that
    // DialogText() can't see.
    EXPECT_TRUE(ScreenText::Shows(file, {"NGワードが含まれています", "OK"}));
}

}  // namespace
}  // namespace CoordPresenterTesting
