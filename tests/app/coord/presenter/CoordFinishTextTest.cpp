// The finish presenter's text maker over the real finish screen, outfit model and hashtag service,
// the service answering from a local server, under the test clock: text, hashtag and balloon
// edits with their undo, the option panels and the keyboard, suggestions and their create button.

#include <climits>
#include <functional>

#include "app/hashtag/HashTagService.h"
#include "app/master/ITagCampaignMaster.h"
#include "app/savedata/db/SimpleStringAccessor.h"
#include "engine/core/Clock.h"
#include "app/ui/coord/CoordText.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/userlist/CautionItem.h"
#include "app/ui/userlist/HeaderItem.h"
#include "app/ui/userlist/UserListRows.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/ITime.h"
#include "localserver/SeedFile.h"
#include "localserver/Server.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"

namespace CoordPresenterTesting {
namespace {

using Tamsine::Dragger;
using Tamsine::Coord::CoordFinishPresenter;
using Tamsine::Coord::DecoItem;
using Tamsine::Coord::DecoType;
using Tamsine::Coord::TextSize;
using Tamsine::UI::CoordText;
using Tamsine::UI::CoordTextColor;
using Tamsine::UI::CoordTextOption;
using HAlign = Brivel::Input::NativeEditText::HAlign;
using Engine::Color;

// Given both to the server as its test token and to the client, so the calls of the hashtag
// service are accepted as coming from the seeded user.
constexpr const char* Token = "text-maker-token";
// Has to agree with the seed below, where the tag with this id is glimmfes and the account names
// it as its campaign tag. The campaign row further down carries the same id and text.
constexpr std::int64_t CampaignTagId = 6;
constexpr const char* CampaignId = "campaign-6";

// The test user's top page: a running campaign tag, one history tag and one recommended tag.
constexpr const char* Seed = R"({
  "hashtags": [
    {"id": 1, "tag": "summer", "count": 10},
    {"id": 2, "tag": "sun", "count": 40},
    {"id": 3, "tag": "winter", "count": 5},
    {"id": 6, "tag": "glimmfes", "count": 8}
  ],
  "ngwords": ["bad"],
  "accounts": [{"uid": "test-user", "tag_history": [1], "tag_recommend": [3], "tag_campaign": 6}]
})";

// Gives the network client real time, while the screens run on the test clock that moves only when
// a test advances it.
class WallTimeOfTextTest final : public Brivel::Net::ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override {
        // The ticks start before the Unix epoch, so that part is taken off first. The divisor is
        // the number of ticks in a millisecond: at 10,000,000 ticks a second it would be 10,000.
        return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
    }
};

// One running campaign, on the campaign tag.
class CampaignsOfTextTest final : public Tamsine::Master::ITagCampaignMaster {
public:
    CampaignsOfTextTest() {
        auto row = std::make_shared<pb::TagCampaignMaster::Data>();
        row->set_campaign_id(CampaignId);
        row->set_tag_id(CampaignTagId);
        row->set_tag_text("glimmfes");
        row->set_description("campaign of the week");
        // The row is filled completely before it becomes the campaign, and from then on the
        // getters hand out this one shared row.
        campaign = row;
    }
    std::vector<Campaign> All() const override { return {campaign}; }
    std::vector<Campaign> GetValidCampaigns() const override { return {campaign}; }
    // Null for other tags, so only glimmfes is treated as a campaign tag.
    Campaign GetValidCampaign(std::int64_t tagId) const override { return tagId == CampaignTagId ? campaign : nullptr; }
    // No change of the valid campaigns ever lies ahead, so nothing makes the service look for a
    // new list in the middle of a test.
    std::int64_t GetNextChangeValidTime() const override { return INT64_MAX; }
    bool IsExistValidCampaign() const override { return true; }

private:
    Campaign campaign;
};

// Uses the base fixture's editor for the model, layers and cameras, but builds its own finish
// presenter, so that it can hand in a hashtag service that talks to a local server. Two kinds of
// time meet here: screens move by frames of the test clock, while the server answers in real time.
// Frames is enough for what happens on the screen alone; anything that waits for an answer goes
// through Settle, or Drain when no particular result is expected.
class CoordFinishTextTest : public CoordPresenterTest {
protected:
    void SetUp() override {
        CoordPresenterTest::SetUp();
        LocalServer::ServerOptions options;
        options.testToken = Token;
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        LocalServer::ApplySeedText(*server, Seed);
        core = std::make_shared<Brivel::Net::GrpcClient>("http://" + server->grpcTarget(),
                                                         Brivel::Net::GrpcChannelOptions{},
                                                         std::make_shared<WallTimeOfTextTest>(), nullptr);
        // The client carries the token the server was started with. INT64_MAX / 2 leaves room for
        // adding to it without overflow. The callback ends at once with false, so it does not
        // bring in another token.
        core->UpdateToken(Token, INT64_MAX / 2, []() -> Engine::Task<bool> { co_return false; });
    }
    void TearDown() override {
        // The presenter holds plain pointers to the hashtag service, the campaigns and the
        // tutorial, so it goes before them.
        finish.reset();
        // Still empty if a test stopped before OpenFinish had built it.
        if (hashTags) hashTags->Dispose();
        hashTags.reset();
        // The shutdown is a task that needs the clock's queue to be pumped to get to its end, so
        // it is not simply awaited here. The client goes before the server it is connected to.
        auto ending = core->ShutdownAsync();
        clock.PumpUntil([&] { return ending.IsCompleted(); }, 30);
        core.reset();
        server->Shutdown();
        CoordPresenterTest::TearDown();
    }

    // The editor on the user's avatar 41, and a finish presenter with the hashtag service over
    // it, its finish screen open.
    void OpenFinish() {
        // The service asks for the client through the lambda at each use, which reads the
        // fixture's core. It must therefore be gone before TearDown resets core. Hidden campaigns
        // come from the user's database, so a test saves them before calling this.
        hashTags = std::make_unique<Tamsine::HashTag::HashTagService>([this] { return core; }, campaigns,
                                                                       site.db->HideCampaignIdAccessor());
        SaveTwoAvatarDraft(false);
        ASSERT_TRUE(Open(NewPostType::Avatar));
        CoordFinishPresenter::Services services;
        // From here on the services are borrowed pointers. Their owners are the fixtures, and each
        // of them has to outlive finish.
        services.avatarSelectPresenter = chooser.get();
        services.cameraManager = presenter->CameraManager();
        services.avatarRoot = avatarRoot->transform();
        services.roomRoot = roomRoot->transform();
        services.hashTagService = hashTags.get();
        services.tagCampaignMaster = &campaigns;
        services.tutorialPresenter = &tutorial;
        services.stampModel = stampModel.get();
        finish = std::make_unique<CoordFinishPresenter>(*model, *layers, std::move(services));
        // No close callback is given, as these tests look at the text maker and not at the closing
        // of the finish screen.
        Await(finish->OpenConfirm(nullptr));
        Frames(0.2);
        ASSERT_NE(finish->CoordConfirm(), nullptr);
    }
    // Frames until `done`, letting the server's answers in between; whether it came.
    bool Settle(const std::function<bool()>& done) {
        // Each turn waits up to 0.02 s for an answer and then moves the test clock by a frame, so
        // a condition that never comes true gives up after about 600 * 0.02 = 12 s of waiting.
        for (int i = 0; i < 600 && !done(); ++i) {
            clock.PumpUntil(done, 0.02);
            // No further frame once the condition holds, so the caller sees the state in which it
            // came true. The condition is evaluated several times per turn and must have no side
            // effects.
            if (!done()) clock.Advance();
        }
        return done();
    }
    // A few frames with whatever the server still answers.
    void Drain() {
        for (int i = 0; i < 10; ++i) {
            // The condition is never true, so each turn uses its whole 0.02 s, about 0.2 s in all.
            // For checks that nothing happens there is no state to wait for.
            clock.PumpUntil([] { return false; }, 0.02);
            clock.Advance();
        }
    }
    void Event(UiEvent uiEvent) {
        auto handling = finish->OnUiEvent(uiEvent, false);
        // Opening a hashtag may need the server, so plain frames would not be enough to finish the
        // handler.
        ASSERT_TRUE(Settle([&] { return handling.IsCompleted(); }));
        handling.Result();
        Frames(0.2);
    }
    // Null while no maker is open, which the tests use to tell that it has closed.
    CoordText* Maker() { return finish->CoordText(); }
    CoordTextColor* ColorPanel() { return layers->GetFirst<CoordTextColor>(LayerType::Middle, SubLayerType::CoordTextColor); }
    CoordTextOption* Option(SubLayerType kind) { return layers->GetFirst<CoordTextOption>(LayerType::Middle, kind); }
    static bool Shown(Tamsine::AbstractSubLayer* panel) {
        // A panel can be hidden and still exist, so being open takes three things: there is one,
        // it is not closed, and its object is active. Null is allowed and counts as not shown.
        return panel && !panel->Closed() && panel->gameObject()->activeSelf();
    }
    // A finger on the decoration's element: the first tap selects it, the next one acts on it.
    void TapDeco(const std::string& id) {
        const DecoItem* deco = model->DecoModel().Get(id);
        ASSERT_NE(deco, nullptr);
        // The model's item only refers to its element in the scene, and that reference can be
        // empty, so it is looked up at each tap instead of being kept.
        Dragger* mover = deco->SceneObject.Get() ? deco->SceneObject.Get()->GetComponent<Dragger>() : nullptr;
        ASSERT_NE(mover, nullptr);
        mover->OnTouched();
        mover->OnReleased(false);
        Frames(0.3);
    }
    // Two taps on a stamp that is not selected: the first selects it, the second opens the maker.
    void OpenByTaps(const std::string& id) {
        // A stamp that was just added may still be selected, and then the first tap would already
        // open the maker.
        Dragger::ReleaseCurrent(nullptr);
        TapDeco(id);
        EXPECT_EQ(Maker(), nullptr) << "the first tap only selects";
        TapDeco(id);
        ASSERT_NE(Maker(), nullptr);
    }
    std::string AddBalloon(const std::string& text, TextSize size, HAlign align) {
        // The tap on the balloon's field is wired to this fixture's presenter, so its text opens
        // in the maker under test and not in the editor's own.
        Dragger* mover = finish->CoordConfirm()->AddBalloon(
            [this](const std::string& id) { finish->OnTapTextField(id); }, "simple_01", text, Color(0, 0, 0, 0), size,
            align, 0, 0, 1, 0, false, false, false, false);
        EXPECT_NE(mover, nullptr);
        Frames(0.2);
        // The mover's id is also the decoration's id in the model, which is why tests can pass it
        // to DecoModel().Get.
        return mover ? mover->Id() : std::string();
    }
    std::string AddTextStamp(std::int32_t type, const std::string& text, Color textColor, Color bgColor) {
        Dragger* mover =
            finish->CoordConfirm()->AddText(type, text, textColor, bgColor, 0, 0, 1, 0, false, false, false);
        EXPECT_NE(mover, nullptr);
        Frames(0.2);
        return mover ? mover->Id() : std::string();
    }
    // The rows the maker shows, as "#tag", "[header]" or "!caution".
    std::vector<std::string> ShownRows() {
        std::vector<std::string> shown;
        // No maker and a maker without rows look the same here, so waiting for a filled list also
        // covers the time before the maker appears.
        if (!Maker()) return shown;
        for (const auto& row : Maker()->ListRows()) {
            // The row's kind is known only from its type at run time. A kind not listed here
            // becomes a question mark, so an unexpected row breaks a comparison instead of being
            // passed over.
            if (const auto* tag = dynamic_cast<const Tamsine::UI::UserListHashTagItemData*>(row.get()))
                shown.push_back("#" + tag->tagName);
            else if (const auto* header = dynamic_cast<const Tamsine::UI::HeaderItem::Data*>(row.get()))
                shown.push_back("[" + header->text + "]");
            else if (const auto* caution = dynamic_cast<const Tamsine::UI::CautionItem::Data*>(row.get()))
                shown.push_back("!" + caution->text);
            else
                shown.push_back("?");
        }
        return shown;
    }
    // Returns a shared pointer, so the row stays usable after the maker and its list have gone.
    // The Dispose test needs this to press a row late.
    std::shared_ptr<Tamsine::UI::UserListHashTagItemData> ShownTag(const std::string& name) {
        if (!Maker()) return nullptr;
        for (const auto& row : Maker()->ListRows())
            if (auto tag = std::dynamic_pointer_cast<Tamsine::UI::UserListHashTagItemData>(row))
                if (tag->tagName == name) return tag;
        return nullptr;
    }
    // Opens a new hashtag and waits for its top page.
    void OpenHashTag() {
        Event(UiEvent::HashTag);
        ASSERT_NE(Maker(), nullptr);
        // The top page comes from the server after the maker is already open, so an open maker
        // alone does not mean there are rows to look at.
        ASSERT_TRUE(Settle([&] { return !ShownRows().empty(); })) << "no top page";
    }

    std::unique_ptr<LocalServer::Server> server;
    std::shared_ptr<Brivel::Net::GrpcClient> core;
    CampaignsOfTextTest campaigns;
    std::unique_ptr<Tamsine::HashTag::HashTagService> hashTags;
    std::unique_ptr<CoordFinishPresenter> finish;
};

// Follows from the seed: tag 6 is the campaign, tag 1 the history and tag 3 the recommendation.
// The tag sun is in none of the account's lists, so it shows up only in a search.
const std::vector<std::string> TopPage = {"[キャンペーン中]", "#glimmfes", "[履歴]", "#summer", "[おすすめのタグ]", "#winter"};

// ---- text stamps and their undo

TEST_F(CoordFinishTextTest, ASecondTapReopensATextStampAsItIsAndOnlyAChangedEditRecordsAStep) {
    OpenFinish();
    Event(UiEvent::Text);
    ASSERT_NE(Maker(), nullptr);
    EXPECT_FALSE(Tamsine::Input::ScreenInput::Enable) << "gestures are off while the maker is open";
    EXPECT_FALSE(Maker()->IsHashTagMode());
    EXPECT_EQ(Maker()->Text(), "");
    Maker()->SetText("hello");
    // Red on blue with style 0: colours that cannot be mistaken for a default when the maker is
    // opened again.
    Maker()->ChangeTextColor(Color(1, 0, 0, 1), Color(0, 0, 1, 1), 0);
    Maker()->PressCreate();
    Frames(0.3);
    EXPECT_EQ(Maker(), nullptr);
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
    ASSERT_EQ(model->DecoModel().DecoItems().size(), 1u);
    // Kept as the key for the rest of the test, since edits are expected to change the item under
    // the same id.
    const std::string id = model->DecoModel().DecoItems().back().Id;

    OpenByTaps(id);
    ASSERT_NE(Maker(), nullptr);
    EXPECT_EQ(Maker()->Text(), "hello");
    EXPECT_EQ(Maker()->SelectTextType(), 0);
    EXPECT_EQ(Maker()->SelectedTextColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(Maker()->SelectedTextBgColor(), Color(0, 0, 1, 1));
    // Creates without having changed anything. This must leave the stamp alone and, as the undo at
    // the end shows, must not add a step.
    Maker()->PressCreate();
    Frames(0.3);
    EXPECT_EQ(Maker(), nullptr);
    ASSERT_EQ(model->DecoModel().DecoItems().size(), 1u) << "an edit makes no second stamp";
    EXPECT_EQ(model->DecoModel().Get(id)->Value, "hello");

    OpenByTaps(id);
    ASSERT_NE(Maker(), nullptr);
    Maker()->SetText("bye");
    Maker()->PressCreate();
    Frames(0.3);
    ASSERT_EQ(model->DecoModel().DecoItems().size(), 1u);
    EXPECT_EQ(model->DecoModel().DecoItems().back().Id, id) << "an edit keeps the decoration's id";
    EXPECT_EQ(model->DecoModel().Get(id)->Value, "bye");

    // One undo takes the change back; the next one the stamp: the unchanged edit left no step.
    finish->OnDecoPrev();
    Frames(0.2);
    ASSERT_NE(model->DecoModel().Get(id), nullptr);
    EXPECT_EQ(model->DecoModel().Get(id)->Value, "hello");
    // Two steps exist, the adding and the change to bye, so the second undo empties the list. Had
    // the unchanged edit been recorded, the stamp would still be here with hello.
    finish->OnDecoPrev();
    Frames(0.2);
    EXPECT_TRUE(model->DecoModel().DecoItems().empty());
}

TEST_F(CoordFinishTextTest, AnEmptyTextMakesNoStampAndTheMakerStillCloses) {
    OpenFinish();
    Event(UiEvent::Text);
    ASSERT_NE(Maker(), nullptr);
    // Pressing create with no text has to go through the whole closing, including turning the
    // gestures back on, and merely skip the stamp.
    Maker()->PressCreate();
    Frames(0.3);
    EXPECT_EQ(Maker(), nullptr);
    EXPECT_TRUE(model->DecoModel().DecoItems().empty());
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
}

TEST_F(CoordFinishTextTest, TwoOpeningsInARowShareOneMakerAndAnOpenMakerIsReusedForTheNextEdit) {
    OpenFinish();
    // Both are started before either is awaited, so the second request arrives while the first may
    // still be loading the maker. Awaiting them one by one would test something else.
    auto first = finish->OnUiEvent(UiEvent::Text, false);
    auto second = finish->OnUiEvent(UiEvent::Text, false);
    ASSERT_TRUE(Settle([&] { return first.IsCompleted() && second.IsCompleted(); }));
    Frames(0.2);
    EXPECT_EQ(layers->GetAll<CoordText>(LayerType::Middle, SubLayerType::CoordText).size(), 1u);
    ASSERT_NE(Maker(), nullptr);

    // A balloon's field tapped while the maker is open: the same maker now edits the balloon.
    const std::string id = AddBalloon("inside", TextSize::LL, HAlign::Left);
    // Remembered to show by comparison that the maker was reused and not closed and opened again.
    CoordText* open = Maker();
    Maker()->PressColor();
    Frames(0.3);
    ASSERT_TRUE(Shown(ColorPanel()));
    finish->OnTapTextField(id);
    Frames(0.3);
    EXPECT_EQ(Maker(), open);
    EXPECT_EQ(Maker()->Text(), "inside");
    EXPECT_EQ(ColorPanel(), nullptr) << "the last edit's panel went with it";
    EXPECT_FALSE(Maker()->IsIgnoreKeyboardHeightObs());
    EXPECT_TRUE(Maker()->IsEditTextFocused()) << "the keyboard is back for the new edit";
    // The new edit starts without the height the panel had taken at the bottom; the height follows
    // again once the keyboard reports one.
    EXPECT_EQ(Maker()->BottomHeight(), 0);
    // Moving from one edit to the next must not pass through a closing that turns the gestures on,
    // because the maker still covers the picture.
    EXPECT_FALSE(Tamsine::Input::ScreenInput::Enable);
    Maker()->SetText("changed");
    Maker()->PressCreate();
    Frames(0.3);
    // The text that was being made was never created, so only the balloon is there, holding the
    // new text.
    ASSERT_EQ(model->DecoModel().DecoItems().size(), 1u) << "one create, one edit";
    EXPECT_EQ(model->DecoModel().Get(id)->Value, "changed");
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
}

// ---- balloons

TEST_F(CoordFinishTextTest, ABalloonTextEditIsOneChangeStepThatOneUndoTakesBack) {
    OpenFinish();
    const std::string id = AddBalloon("old", TextSize::L, HAlign::Left);
    ASSERT_NE(model->DecoModel().Get(id), nullptr);
    finish->OnTapTextField(id);
    Frames(0.3);
    ASSERT_NE(Maker(), nullptr);
    EXPECT_EQ(Maker()->Text(), "old");
    EXPECT_EQ(Maker()->SelectedTextSize(), TextSize::L);
    EXPECT_EQ(Maker()->SelectedTextAlign(), HAlign::Left);
    Maker()->SetText("new");
    Maker()->PressCreate();
    Frames(0.3);
    ASSERT_EQ(model->DecoModel().DecoItems().size(), 1u);
    const DecoItem* edited = model->DecoModel().Get(id);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->Value, "new");
    // Size and alignment were not touched, so they have to come through the edit as they were. L
    // and Left are used so that a fall back to other values would show.
    EXPECT_EQ(edited->TextSize, TextSize::L);
    EXPECT_EQ(edited->TextAlign, HAlign::Left);

    // Text, size and alignment are written by one create and must come back with one undo.
    finish->OnDecoPrev();
    Frames(0.2);
    ASSERT_NE(model->DecoModel().Get(id), nullptr);
    EXPECT_EQ(model->DecoModel().Get(id)->Value, "old");
    // An unknown mover records nothing and changes nothing.
    finish->OnTextChange(nullptr, 0, "x", Color(), Color(), TextSize::S, HAlign::Center, false);
    // The call above names no mover at all. It has to be ignored, so the balloon keeps the text
    // the undo gave it.
    EXPECT_EQ(model->DecoModel().Get(id)->Value, "old");
}

TEST_F(CoordFinishTextTest, ABalloonsColourPanelHasNoBackgroundTabAndItsSizeAndAlignPanelsSetTheMaker) {
    OpenFinish();
    const std::string id = AddBalloon("hi", TextSize::M, HAlign::Right);
    finish->OnTapTextField(id);
    Frames(0.3);
    ASSERT_NE(Maker(), nullptr);
    Maker()->PressColor();
    Frames(0.3);
    ASSERT_TRUE(Shown(ColorPanel()));
    // For balloons only the text colour can be chosen, so the tab that switches to the background
    // colours is hidden. The text stamps in the next test do have it.
    EXPECT_TRUE(ColorPanel()->IsTabHidden());

    Maker()->PressSize();
    Frames(0.3);
    CoordTextOption* size = Option(SubLayerType::CoordTextSize);
    ASSERT_TRUE(Shown(size));
    // The entries are S, M, L and LL at 0 to 3, so M is the one checked at 1.
    EXPECT_EQ(size->CheckedIndex(), 1) << "the balloon's size M";
    // The taps end on L, which is not the balloon's starting size, so the out of range tap that
    // follows would show both a change and a reset.
    for (const auto& [index, expected] : {std::pair{3, TextSize::LL}, std::pair{0, TextSize::S}, std::pair{2, TextSize::L}}) {
        size->Tap(index);
        EXPECT_EQ(Maker()->SelectedTextSize(), expected) << index;
    }
    // A size the panel does not have changes nothing.
    size->Tap(7);
    EXPECT_EQ(Maker()->SelectedTextSize(), TextSize::L);

    Maker()->PressAlign();
    Frames(0.3);
    CoordTextOption* align = Option(SubLayerType::CoordTextAlign);
    ASSERT_TRUE(Shown(align));
    EXPECT_EQ(align->CheckedIndex(), 2) << "the balloon's right alignment";
    // The entries are Left, Center and Right at 0 to 2. The order matters for the last pair: index
    // 5 does not exist and has to leave the Center set just before it.
    for (const auto& [index, expected] :
         {std::pair{0, HAlign::Left}, std::pair{2, HAlign::Right}, std::pair{1, HAlign::Center}, std::pair{5, HAlign::Center}}) {
        align->Tap(index);
        EXPECT_EQ(Maker()->SelectedTextAlign(), expected) << index;
    }
    // Opening the next panel hides the others without closing them, so these pointers are still
    // valid here. After the create below they are not, and the panels are looked up afresh.
    EXPECT_FALSE(Shown(size)) << "one panel at a time";
    EXPECT_FALSE(Shown(ColorPanel()));

    Maker()->PressCreate();
    Frames(0.3);
    const DecoItem* edited = model->DecoModel().Get(id);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->TextSize, TextSize::L);
    // Ends as Center, though the balloon was made with Right: the maker's choices reach the
    // decoration only when create is pressed.
    EXPECT_EQ(edited->TextAlign, HAlign::Center);
    EXPECT_EQ(ColorPanel(), nullptr) << "the panels close with the maker";
    EXPECT_EQ(Option(SubLayerType::CoordTextSize), nullptr);
    EXPECT_EQ(Option(SubLayerType::CoordTextAlign), nullptr);
}

// ---- colours

TEST_F(CoordFinishTextTest, TheColourPanelStartsFromTheStylesColoursAndAnyChoiceSetsTheStyleWhite) {
    OpenFinish();
    struct Case {
        std::int32_t style;
        Color text, bg;
        Color presetText, presetBg;
    };
    // A text and a background with no alpha mean that no colours were given, and the panel then
    // starts from the style: 1 is black on nothing, 2 black on white, 3 white on black. The last
    // row gives its colours, and those are what the panel has to start from.
    const Case cases[] = {
        {1, Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 1), Color(1, 1, 1, 0)},
        {2, Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 1), Color(1, 1, 1, 1)},
        {3, Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(1, 1, 1, 1), Color(0, 0, 0, 1)},
        // Explicit colours are the preset, not the style's white on nothing.
        {0, Color(0, 0, 0, 1), Color(1, 1, 1, 1), Color(0, 0, 0, 1), Color(1, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The stamps pile up over the rounds, so each round works with the id it was given and not
        // with the last item of the list.
        const std::string id = AddTextStamp(c.style, "x", c.text, c.bg);
        OpenByTaps(id);
        ASSERT_NE(Maker(), nullptr);
        EXPECT_EQ(Maker()->SelectTextType(), c.style);
        Maker()->PressColor();
        Frames(0.3);
        CoordTextColor* panel = ColorPanel();
        ASSERT_TRUE(Shown(panel));
        EXPECT_FALSE(panel->IsTabHidden());
        EXPECT_EQ(panel->TextColorRp(), c.presetText);
        // The lists show only their own colours: a preset they lack selects none of them.
        const auto bgs = panel->BgColors();
        // The white without alpha of style 1, for example, has a value that a list of solid
        // colours would lack, so the selected background is compared only where the list holds the
        // preset.
        if (std::find(bgs.begin(), bgs.end(), c.presetBg) != bgs.end()) {
            EXPECT_EQ(panel->TextBgColorRp(), c.presetBg);
        }
        const auto texts = panel->TextColors();
        // Looks for the first colour that differs from the preset, so that the tap is a real
        // change whichever colour the style starts with.
        const auto other = std::find_if(texts.begin(), texts.end(), [&](Color color) { return !(color == c.presetText); });
        ASSERT_NE(other, texts.end());
        panel->TapTextColor(static_cast<std::size_t>(other - texts.begin()));
        EXPECT_EQ(Maker()->SelectTextType(), 0);
        EXPECT_EQ(Maker()->SelectedTextColor(), *other);
        // Tapping a text colour passes on the background too, because the style that supplied it
        // is given up for style 0. Without it the stamp would lose its background.
        EXPECT_EQ(Maker()->SelectedTextBgColor(), panel->TextBgColorRp());
        Maker()->PressCreate();
        Frames(0.3);
        const DecoItem* edited = model->DecoModel().Get(id);
        ASSERT_NE(edited, nullptr);
        // The stored style is White for all four rounds, including the ones that began as style 1,
        // 2 or 3. From here on the explicit colours decide how the stamp looks.
        EXPECT_EQ(edited->TextStampType, Tamsine::TextStampType::White);
        EXPECT_EQ(edited->TextColor, *other);
    }
}

// ---- the panels and the keyboard

TEST_F(CoordFinishTextTest, APanelTakesTheKeyboardsPlaceAndTheKeyboardComesBackAtItsLastHeight) {
    OpenFinish();
    const std::string id = AddBalloon("hi", TextSize::S, HAlign::Center);
    finish->OnTapTextField(id);
    Frames(0.3);
    CoordText* maker = Maker();
    ASSERT_NE(maker, nullptr);
    // No native keyboard exists in the test, so its height is reported by hand. The maker keeps
    // its lower edge at that height.
    maker->ReportKeyboardHeight(600);
    EXPECT_EQ(maker->BottomHeight(), 600);

    maker->PressColor();
    Frames(0.3);
    CoordTextColor* colors = ColorPanel();
    ASSERT_TRUE(Shown(colors));
    EXPECT_FALSE(maker->IsEditTextFocused()) << "the keyboard closes";
    // While a panel holds the keyboard's place, the maker stops following reported heights. The
    // closing keyboard reports 0, which would otherwise pull the maker down behind the panel.
    EXPECT_TRUE(maker->IsIgnoreKeyboardHeightObs());
    EXPECT_EQ(maker->BottomHeight(), colors->RootScreenHeight());

    // The size panel over the colour panel hides it and keeps the turn.
    maker->PressSize();
    Frames(0.3);
    CoordTextOption* size = Option(SubLayerType::CoordTextSize);
    ASSERT_TRUE(Shown(size));
    EXPECT_FALSE(Shown(colors));
    EXPECT_EQ(maker->BottomHeight(), size->RootScreenHeight());
    maker->ReportKeyboardHeight(0);
    // Not followed now, but remembered: 550 is the height the maker takes when the keyboard comes
    // back below. The 0 before it is overwritten.
    maker->ReportKeyboardHeight(550);
    EXPECT_EQ(maker->BottomHeight(), size->RootScreenHeight()) << "heights are not followed during the turn";

    // A tap on the field.
    maker->ReportKeyboardOpen();
    Frames(0.3);
    EXPECT_FALSE(Shown(size));
    // A hidden panel is kept for the next press, which the colour panel shows further down by
    // coming back as the same object.
    EXPECT_FALSE(size->Closed()) << "hidden, not closed";
    EXPECT_TRUE(maker->IsEditTextFocused());
    EXPECT_FALSE(maker->IsIgnoreKeyboardHeightObs());
    EXPECT_EQ(maker->ShownOptionFrame(), "");
    EXPECT_EQ(maker->BottomHeight(), 550);
    // With the turn over, reports are followed directly again.
    maker->ReportKeyboardHeight(610);
    EXPECT_EQ(maker->BottomHeight(), 610);

    // The colour option switched off ends its turn too; the panel opened again is the same one.
    maker->PressColor();
    Frames(0.3);
    // The pointer from the first press still matches, so opening a panel again makes no new one.
    EXPECT_EQ(ColorPanel(), colors);
    ASSERT_TRUE(Shown(colors));
    EXPECT_FALSE(Shown(size));
    // Reported during the colour panel's turn, so it is only noted. It becomes the maker's height
    // once the second press of the same button has switched the panel off.
    maker->ReportKeyboardHeight(480);
    maker->PressColor();
    Frames(0.3);
    EXPECT_FALSE(Shown(colors));
    EXPECT_TRUE(maker->IsEditTextFocused());
    EXPECT_FALSE(maker->IsIgnoreKeyboardHeightObs());
    EXPECT_EQ(maker->BottomHeight(), 480);
    // The size option switched off as well.
    maker->PressSize();
    Frames(0.3);
    ASSERT_TRUE(Shown(size));
    maker->PressSize();
    Frames(0.3);
    EXPECT_FALSE(Shown(size));
    EXPECT_FALSE(maker->IsIgnoreKeyboardHeightObs());
    EXPECT_TRUE(maker->IsEditTextFocused());

    // A panel closed on its own (its back key) gives the keyboard back as well.
    maker->PressAlign();
    Frames(0.3);
    CoordTextOption* align = Option(SubLayerType::CoordTextAlign);
    ASSERT_TRUE(Shown(align));
    maker->ReportKeyboardHeight(590);
    // Closed from the panel's side, without the maker's button being pressed. The maker must learn
    // of it, or it would go on ignoring the keyboard with nothing in its place.
    align->Close(false);
    Frames(0.3);
    // Closed and not hidden, so unlike the colour and size panels above it is gone from the layer,
    // and the next press has to make a new one.
    EXPECT_EQ(Option(SubLayerType::CoordTextAlign), nullptr);
    EXPECT_FALSE(maker->IsIgnoreKeyboardHeightObs());
    EXPECT_TRUE(maker->IsEditTextFocused());
    EXPECT_EQ(maker->BottomHeight(), 590);
    // The next press opens a new panel.
    maker->PressAlign();
    Frames(0.3);
    EXPECT_TRUE(Shown(Option(SubLayerType::CoordTextAlign)));
}

// ---- hashtags

TEST_F(CoordFinishTextTest, ANewHashtagStartsWithTheTopPageAndAChosenSuggestionReplacesTheText) {
    OpenFinish();
    OpenHashTag();
    EXPECT_TRUE(Maker()->IsHashTagMode());
    // The maker puts in the sign itself, and the chosen suggestions keep it in front of the tag.
    EXPECT_EQ(Maker()->Text(), "#");
    EXPECT_EQ(ShownRows(), TopPage) << "the campaign's banner row is left out";
    EXPECT_TRUE(Maker()->IsCreateEnabled());
    EXPECT_TRUE(Maker()->IsCreateInteractable());

    auto summer = ShownTag("summer");
    ASSERT_NE(summer, nullptr);
    // Fires what a tap on the row would fire.
    summer->OnSelectSubject.OnNext({});
    EXPECT_EQ(Maker()->Text(), "#summer");
    // Each change of the text starts a new search, and create stays off until its answer is in,
    // since only the answer tells whether the tag is allowed.
    EXPECT_FALSE(Maker()->IsCreateEnabled()) << "no answer yet";
    // The answer replaces the top page as a whole, headers included.
    ASSERT_TRUE(Settle([&] { return ShownRows() == std::vector<std::string>{"#summer"}; })) << ::testing::PrintToString(ShownRows());
    EXPECT_TRUE(Maker()->IsCreateEnabled());
    Maker()->PressCreate();
    Frames(0.3);
    EXPECT_EQ(Maker(), nullptr);
    ASSERT_EQ(model->DecoModel().DecoItems().size(), 1u);
    EXPECT_EQ(model->DecoModel().DecoItems().back().DecoType, DecoType::HashTag);
    EXPECT_EQ(model->DecoModel().DecoItems().back().Value, "#summer");
}

TEST_F(CoordFinishTextTest, CreateCannotBePressedWhileTheLastSearchAnsweredNgWord) {
    OpenFinish();
    OpenHashTag();
    // The seed bans bad, and the word is found inside sobad too. The service answers with a single
    // caution row in place of suggestions.
    Maker()->SetText("#sobad");
    ASSERT_TRUE(Settle([&] { return ShownRows().size() == 1 && ShownRows()[0].starts_with("!"); }))
        << ::testing::PrintToString(ShownRows());
    EXPECT_FALSE(Maker()->IsCreateEnabled());
    EXPECT_FALSE(Maker()->IsCreateInteractable());
    // Pressed all the same: the press itself has to be refused, not only the button drawn as
    // disabled, so the maker stays open and nothing is made.
    Maker()->PressCreate();
    Frames(0.3);
    ASSERT_NE(Maker(), nullptr);
    EXPECT_TRUE(model->DecoModel().DecoItems().empty());

    Maker()->SetText("#sun");
    // Waits for the button and not for the rows, as the change of text has to bring it back
    // without the maker being opened again.
    ASSERT_TRUE(Settle([&] { return Maker()->IsCreateEnabled(); }));
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"#sun"}));
    Maker()->PressCreate();
    Frames(0.3);
    ASSERT_EQ(model->DecoModel().DecoItems().size(), 1u);
    EXPECT_EQ(model->DecoModel().DecoItems().back().Value, "#sun");
}

TEST_F(CoordFinishTextTest, AHiddenCampaignRowAndItsHeaderAreLeftOut) {
    // Saved before the presenter and its service exist, as if the user had hidden the campaign in
    // an earlier session.
    site.db->HideCampaignIdAccessor().Save(CampaignId);
    OpenFinish();
    OpenHashTag();
    // The header goes with its only row; a header with nothing under it would be left otherwise.
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"[履歴]", "#summer", "[おすすめのタグ]", "#winter"}));
    // Two headers and two tags. The presenter's own list is filtered too, not just what the maker
    // shows.
    EXPECT_EQ(finish->HashTagList().size(), 4u);
}

TEST_F(CoordFinishTextTest, DeletingACampaignRowAsksFirstAndHidesItWhileAHistoryRowGoesAtOnce) {
    OpenFinish();
    OpenHashTag();
    ASSERT_EQ(ShownRows(), TopPage);
    auto campaign = ShownTag("glimmfes");
    ASSERT_NE(campaign, nullptr);
    campaign->OnDeleteSubject.OnNext({});
    Frames(0.3);
    // Hiding a campaign is remembered for good, so it is confirmed first. Removing a history row
    // further down is not.
    ASSERT_EQ(Dialogs(), 1);
    EXPECT_FALSE(Maker()->IsEditTextShown()) << "native fields would draw over the dialog";
    EXPECT_EQ(ShownRows(), TopPage) << "nothing goes before the answer";
    // Button 1 cancels and button 0 confirms.
    PressDialogButton(1);
    EXPECT_EQ(Dialogs(), 0);
    EXPECT_TRUE(Maker()->IsEditTextShown());
    EXPECT_EQ(ShownRows(), TopPage) << "cancelled";

    // The same row is used again after the cancel, so cancelling must leave it connected.
    campaign->OnDeleteSubject.OnNext({});
    Frames(0.3);
    ASSERT_EQ(Dialogs(), 1);
    PressDialogButton(0);
    EXPECT_TRUE(Maker()->IsEditTextShown());
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"[履歴]", "#summer", "[おすすめのタグ]", "#winter"}));
    // The campaign's id is stored, not the tag's, so a later campaign on the same tag would not be
    // hidden by it.
    EXPECT_EQ(site.db->HideCampaignIdAccessor().GetAll(), std::vector<std::string>{CampaignId});

    auto history = ShownTag("summer");
    ASSERT_NE(history, nullptr);
    history->OnDeleteSubject.OnNext({});
    // Checked without advancing a frame: no dialog was asked for and the rows are already changed.
    EXPECT_EQ(Dialogs(), 0);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"[おすすめのタグ]", "#winter"}));
}

// ---- closing

TEST_F(CoordFinishTextTest, ANetworkErrorClosesTheMakerAndItsPanelsAndGesturesComeBack) {
    OpenFinish();
    const std::string id = AddBalloon("hi", TextSize::S, HAlign::Center);
    finish->OnTapTextField(id);
    Frames(0.3);
    ASSERT_NE(Maker(), nullptr);
    Maker()->PressSize();
    Frames(0.3);
    ASSERT_TRUE(Shown(Option(SubLayerType::CoordTextSize)));
    EXPECT_FALSE(Tamsine::Input::ScreenInput::Enable);
    // Closes from outside the maker. It has to undo the same things as an ordinary closing: the
    // panel goes, the gestures return, and the text in progress is dropped.
    finish->OnNetworkError();
    Frames(0.3);
    EXPECT_EQ(Maker(), nullptr);
    EXPECT_EQ(layers->GetFirst<CoordText>(LayerType::Middle, SubLayerType::CoordText), nullptr);
    EXPECT_EQ(Option(SubLayerType::CoordTextSize), nullptr);
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
    EXPECT_EQ(model->DecoModel().Get(id)->Value, "hi") << "nothing is made of a closed maker";
    // Without a maker a network error leaves the gestures as they are.
    Tamsine::Input::ScreenInput::Enable = false;
    finish->OnNetworkError();
    // The flag was set by hand above with no maker open. Turning it on here would override whoever
    // else had switched the gestures off.
    EXPECT_FALSE(Tamsine::Input::ScreenInput::Enable);
}

TEST_F(CoordFinishTextTest, ClosingTheMakerByBackTurnsGesturesOnAndClosesItsPanel) {
    OpenFinish();
    Event(UiEvent::Text);
    CoordText* maker = Maker();
    ASSERT_NE(maker, nullptr);
    maker->PressColor();
    Frames(0.3);
    ASSERT_TRUE(Shown(ColorPanel()));
    // Closes the maker directly, without create, as the back key does. The presenter must notice
    // this by itself to close the colour panel and turn the gestures on.
    maker->Close(false);
    Frames(0.5);
    EXPECT_EQ(Maker(), nullptr);
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
    EXPECT_EQ(ColorPanel(), nullptr);
    EXPECT_TRUE(model->DecoModel().DecoItems().empty());
    // The maker opens again afresh.
    Event(UiEvent::Text);
    ASSERT_NE(Maker(), nullptr);
    // Starts without text, so nothing of the closed maker is carried over into the new one.
    EXPECT_EQ(Maker()->Text(), "");
}

TEST_F(CoordFinishTextTest, DisposeWithTheMakerAndAPanelOpenClosesThemAndLaterReportsAreIgnored) {
    OpenFinish();
    OpenHashTag();
    // A reference that reads as null once the object is destroyed. A plain pointer could not be
    // checked after Dispose.
    Engine::ObjectRef<CoordText> maker(Maker());
    auto summer = ShownTag("summer");
    ASSERT_NE(summer, nullptr);
    Maker()->PressColor();
    Frames(0.3);
    ASSERT_TRUE(Shown(ColorPanel()));
    // A search still on its way when the presenter goes.
    Maker()->SetText("#su");
    // Called right after the text changed and without a frame in between, so the search is still
    // open and its answer arrives at a disposed presenter.
    finish->Dispose();
    Frames(0.5);
    // Asked on the presenter itself, which still exists after Dispose and has to answer with no
    // maker.
    EXPECT_EQ(finish->CoordText(), nullptr);
    EXPECT_EQ(maker.Get(), nullptr);
    EXPECT_EQ(ColorPanel(), nullptr);
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
    // The row outlives the maker through the test's shared pointer. Its events must no longer set
    // a text, open a dialog or make a decoration.
    summer->OnSelectSubject.OnNext({});
    summer->OnDeleteSubject.OnNext({});
    // Gives the server time to answer the open search before the checks.
    Drain();
    EXPECT_EQ(Dialogs(), 0);
    EXPECT_TRUE(model->DecoModel().DecoItems().empty());
    // Destroying a presenter that was already disposed has to work without doing the closing a
    // second time. TearDown then finds finish empty.
    finish.reset();
    Frames(0.2);
}

}  // namespace
}  // namespace CoordPresenterTesting
