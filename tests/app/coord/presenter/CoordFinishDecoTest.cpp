// The finish presenter's decorations over the editor, the real outfit model and the finish screen,
// under the test clock: stickers and balloons under their shared limit, refused GIF addresses,
// taps, removal, clear, restore and the one undo history of decorations and avatars.

#include <cmath>
#include <cstdlib>
#include <map>

#include "app/asset/GifData.h"
#include "app/asset/GifLoader.h"
#include "app/avatar/Avatar.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/coord/DecoItem.h"
#include "app/coord/model/history/DecoHistoryData.h"
#include "app/post/PostThumbAvatarInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/coord/CoordBalloon.h"
#include "app/ui/coord/CoordConfirmMode.h"
#include "app/ui/coord/CoordConfirmModeItems.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/widget/UIFlip.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "engine/core/Settings.h"
#include "engine/core/Utf16.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/ui/NativeText.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"
#include "tools/ScreenPoint.h"

namespace CoordPresenterTesting {
namespace {

using Tamsine::Dragger;
using Tamsine::Coord::CoordFinishPresenter;
using Tamsine::Coord::DecoHistoryAction;
using Tamsine::Coord::DecoItem;
using Tamsine::Coord::DecoType;

// Both addresses use the host that SetUp puts in PLUMETTA_GIFHOSTS; change one and the other has
// to follow. There are two so that tests can tell stickers apart by value.
constexpr const char* AllowedGif = "https://media.gifs.example/media/a1/200.gif";
constexpr const char* OtherAllowedGif = "https://media.gifs.example/media/b2/200.gif";
// Compared as a whole string by ToastCount, so it has to match the toast character for character.
constexpr const char* StampLimit = "スタンプは20個まで配置できます";

// A GIF source that records what it is asked for and answers with one small frame, or with a GIF
// past the posted caps for addresses ending "/big.gif".
class DecoGifRecorder final : public Tamsine::GifLoader, public Tamsine::IGifLoader {
public:
    // The address is recorded before anything is answered, so `fetched` shows every request that
    // got past the presenter's own check. The answer is ready at once, with no real download or
    // decoding.
    Engine::Rx::Observable<std::shared_ptr<Tamsine::GifData>> LoadAsync(std::string url) override {
        fetched.push_back(url);
        auto gif = std::make_shared<Tamsine::GifData>();
        // The ending is 8 characters long, so the size test asks for at least one character in
        // front of it.
        const bool big = url.size() > 8 && url.ends_with("/big.gif");
        // One frame more than the cap is the smallest GIF that breaks it, which pins the limit
        // itself and not merely some large size.
        const int frames = big ? Tamsine::GifLoader::PostedGifMaxFrames + 1 : 1;
        for (int i = 0; i < frames; ++i) {
            gif->Frames.push_back(Engine::Texture2D::Create(8, 8));
            gif->Delays.push_back(0.1f);
        }
        return Engine::Rx::Return(gif);
    }
    void Compress() override {}
    // The same object serves as the source and as the loader it hands out, so one recorder sees
    // all the requests.
    Tamsine::GifLoader& Gif() override { return *this; }
    std::vector<std::string> fetched;
};

class CoordFinishDecoTest : public CoordPresenterTest {
protected:
    // The addresses are put in the environment before Reload, and Reload comes before the base
    // SetUp, so that the editor is built with these GIF settings. The loader is static state of
    // AnimatedImage and is replaced before any test opens the screen. The event system is needed
    // because Finger builds its pointer data on the current one.
    void SetUp() override {
        setenv("PLUMETTA_GIFBASEURL", "https://api.gifs.example", 1);
        setenv("PLUMETTA_GIFHOSTS", "media.gifs.example", 1);
        Engine::Settings::Reload();
        CoordPresenterTest::SetUp();
        Tamsine::AnimatedImage::SetLoader(&gifs);
        events = Engine::GameObject::Create("events");
        events->AddComponent<Engine::EventSystem>();
    }
    // Much of what the tests touch is static and would leak into the next test: the layer mode
    // flag, the loader, the canvas values and the settings. The loader is cleared because `gifs`
    // dies with this fixture. The variables are unset before the last Reload; in the other order
    // the settings would still hold the test hosts.
    void TearDown() override {
        finishHeard.Dispose();
        Dragger::SetIsFixSibling(false);
        CoordPresenterTest::TearDown();
        Engine::Object::DestroyImmediate(events);
        Tamsine::AnimatedImage::SetLoader(nullptr);
        Tamsine::CanvasExtension::SetStaticValues({0, 0});
        unsetenv("PLUMETTA_GIFBASEURL");
        unsetenv("PLUMETTA_GIFHOSTS");
        Engine::Settings::Reload();
    }
    // The editor on the finish screen with the user's avatars 41 and 42 (41 current); `source`
    // is a mix's or a mash-up's post given before the screen opens.
    void OpenFinish(bool twoAvatars = true, int source = 0) {
        SaveTwoAvatarDraft(twoAvatars);
        ASSERT_TRUE(Open(NewPostType::Avatar));
        // 1 makes the post a mix, 2 a mash-up, and 0 leaves it without a source. The source is set
        // after Open, since the model belongs to the opened editor, and PreparingDeco runs before
        // the confirm screen opens, so the screen finds the source's decorations already in the
        // model.
        if (source == 1) model->mixInfo = Source();
        if (source == 2) model->mashupInfo = Source();
        if (source != 0) model->PreparingDeco();
        model->Avatar().ChangeAvatar(41, false);
        Route(UiEvent::MenuConfirm);
        Frames(0.2);
        ASSERT_NE(Screen(), nullptr);
        Tamsine::CanvasExtension::SetStaticValues(layers->RealCanvasSize());
        // Subscribed after the screen is up, so `fromFinish` holds no events from the opening
        // itself.
        finishHeard = Finish().UiEventObs().Subscribe([this](const UiEventPair& pair) { fromFinish.push_back(pair); });
        // The editor's own toasts of the opening go first.
        Frames(3);
    }
    static Tamsine::Coord::ClientEquippedItem Wire(pb::ItemCategory category, std::string id, std::string text,
                                                   float x) {
        Tamsine::Coord::ClientEquippedItem item;
        item.Category = category;
        item.Id = std::move(id);
        item.Text = std::move(text);
        item.X = x;
        item.Y = 40;
        item.Scale = 1;
        return item;
    }
    // A source post with a sticker and two texts, and avatar 42's placement in it.
    static Tamsine::Coord::Define::CoordSceneParam Source() {
        // The three decorations sit at -100, 0 and 100, and their values all differ, so tests can
        // recognise each by value alone. The avatar's scale of 1.25 and turn of 20 degrees are the
        // numbers that the restore test looks for afterwards.
        auto info = std::make_shared<Tamsine::Post::PostThumbInfo>();
        info->decoItems = {Wire(pb::GIPHY, OtherAllowedGif, "", -100), Wire(pb::TEXT, "1", "source one", 0),
                           Wire(pb::TEXT, "2", "source two", 100)};
        Tamsine::Coord::ClientAvatarPosition at;
        at.X = 1.5f;
        at.Y = -0.5f;
        at.RotateZ = 20;
        at.Scale = 1.25f;
        info->postThumbAvatarInfos.emplace_back(std::vector<Tamsine::Coord::ClientEquippedItem>{}, at, 42, "host");
        Tamsine::Coord::Define::CoordSceneParam source;
        source.info = std::move(info);
        source.postId = "post-1";
        return source;
    }
    CoordFinishPresenter& Finish() { return presenter->FinishPresenter(); }
    // The finish screen's code, as its button sends it.
    void Send(UiEvent code) {
        Await(Finish().OnUiEvent(code, false));
        Frames(0.1);
    }
    Tamsine::UI::CoordConfirm* Screen() { return Finish().CoordConfirm(); }
    const std::vector<DecoItem>& Decos() { return model->DecoModel().DecoItems(); }
    // Finds the element on the screen that belongs to a record. The result is null when the record
    // has no element or the element is gone, as for the records made by AddRecords.
    Dragger* Element(const DecoItem& deco) {
        Engine::GameObject* object = deco.SceneObject.Get();
        return object ? object->GetComponent<Dragger>() : nullptr;
    }
    // An index past the end gives null instead of reading outside the list, so a wrong count shows
    // up as a failed assertion and not as a crash.
    Dragger* Element(std::size_t index) { return index < Decos().size() ? Element(Decos()[index]) : nullptr; }
    std::int32_t Count(DecoType type) { return model->DecoModel().GetCount(type); }
    // Decorations of the model without elements: only their number counts.
    void AddRecords(DecoType type, int count) {
        std::vector<DecoItem> decos;
        for (int i = 0; i < count; ++i) {
            DecoItem deco;
            deco.DecoType = type;
            deco.Value = type == DecoType::Giphy ? AllowedGif : "t";
            if (type == DecoType::Balloon) deco.BalloonKey = "simple_01";
            decos.push_back(deco);
        }
        // All the records go in with one call, so the tests can fill the model up to its limit
        // without opening a picker for each.
        model->DecoModel().Add(std::move(decos));
    }
    // For each address: the sticker button, then the picker confirms it and closes.
    void PickStickers(const std::vector<std::string>& urls) {
        // A pick closes the picker, so the button is pressed again for each address. The frames in
        // between let the closing finish before the next press.
        for (const std::string& url : urls) {
            Send(UiEvent::Sticker);
            stampPresenter->SelectGif(url);
            Frames(0.3);
        }
    }
    Tamsine::UI::CoordBalloon* BalloonPicker() {
        return layers->GetFirst<Tamsine::UI::CoordBalloon>(LayerType::Middle, SubLayerType::CoordBalloon);
    }
    // The balloon button, then the picker reports the key and closes.
    void PickBalloon(const std::string& key) {
        // The key is reported before the picker closes, as a user's choice would be. A placed
        // balloon also opens the text maker, which this helper leaves open; a test that needs it
        // gone closes it itself.
        Send(UiEvent::Balloon);
        Frames(0.3);
        Tamsine::UI::CoordBalloon* picker = BalloonPicker();
        ASSERT_NE(picker, nullptr);
        picker->selectedSubject.OnNext(key);
        picker->Close(false);
        Frames(0.5);
    }
    // The press position equals the current position, so the gesture starts with no distance
    // travelled. DragOnto then moves the same data along.
    Engine::PointerEventData Finger(Engine::Vector2 at) {
        Engine::PointerEventData data(Engine::EventSystem::current());
        data.SetPointerId(0);
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        data.SetPosition(at);
        data.SetPressPosition(at);
        return data;
    }
    // A finger drags the element onto the object (the screen reports a drag start, then the drop).
    void DragOnto(Dragger* mover, Engine::GameObject* target) {
        ASSERT_NE(mover, nullptr);
        ASSERT_NE(target, nullptr);
        // Dropping on the remover can destroy the element in the middle of the gesture. The
        // reference turns null when that happens, so it is asked again before each event instead
        // of using `mover` directly.
        Engine::ObjectRef<Dragger> alive(mover);
        // Only the selected element follows a finger.
        if (Dragger::Current() != mover) mover->ChangeCurrent(mover, false);
        const Engine::Vector2 start = Tools::ScreenPointOf(mover->transform());
        Engine::PointerEventData finger = Finger(start);
        mover->OnPointerDown(finger);
        Frames(1.0 / 60);
        if (Dragger* still = alive.Get()) still->OnBeginDrag(finger);
        // Shown only once the drag has begun.
        const Engine::Vector2 end = Tools::ScreenPointOf(target->transform());
        // The finger covers the way in six equal steps, one per frame. With start 0 and end 300
        // the positions are 50, 100 and so on up to 300, each with a delta of 50, so the last step
        // ends exactly on the target.
        Engine::Vector2 last = start;
        for (int step = 1; step <= 6; ++step) {
            Dragger* still = alive.Get();
            if (!still) return;
            const Engine::Vector2 at = Engine::Vector2::LerpUnclamped(start, end, step / 6.0f);
            finger.SetPosition(at);
            finger.SetDelta(at - last);
            last = at;
            still->OnDrag(finger);
            Frames(1.0 / 60);
        }
        if (Dragger* still = alive.Get()) still->OnEndDrag(finger);
        // Asked once more, because ending the drag may itself remove the element.
        if (Dragger* still = alive.Get()) still->OnPointerUp(finger);
        Frames(0.5);
    }
    void DropOnRemover(Dragger* mover) { DragOnto(mover, Screen()->remover.Get()); }
    // Press and release happen at one spot with no drag events between them, which is what makes
    // this a tap. The element is looked up again before the release in case the press removed it.
    void TapElement(Dragger* mover) {
        ASSERT_NE(mover, nullptr);
        Engine::ObjectRef<Dragger> alive(mover);
        Engine::PointerEventData finger = Finger(Tools::ScreenPointOf(mover->transform()));
        mover->OnPointerDown(finger);
        Frames(1.0 / 60);
        if (Dragger* still = alive.Get()) still->OnPointerUp(finger);
        Frames(0.3);
    }
    // A missing button counts as disabled, so the checks fail cleanly instead of dereferencing
    // null.
    bool ClearEnabled() {
        Tamsine::UI::ExButton* button = Screen()->decoClearBtn.Get();
        return button && button->interactable();
    }
    // Counts the toasts whose whole text matches. The count covers the toasts reported at that
    // moment, which is why tests let about two seconds pass before expecting a fresh one.
    int ToastCount(const std::string& text) {
        const std::vector<std::string> shown = Toasts();
        return static_cast<int>(std::count(shown.begin(), shown.end(), text));
    }
    // Places the element as a finished gesture would leave it.
    void Place(Dragger* mover, Engine::Vector3 at, float scale, float degrees) {
        // Init moves just the element; DecoUpdate then carries its position, scale and turn into
        // the record. No history step comes from this, so a test that wants the move to be
        // undoable calls OnDecoDragStart first.
        ASSERT_NE(mover, nullptr);
        mover->Init(at, scale, {0, 0, degrees});
        model->DecoUpdate(*mover);
    }

    // Adds one sticker to what the source brought, cancels a clear, confirms a clear and undoes
    // it. Without a source the count goes 1, 0, 1. A mix goes 4, 0, 4, since its 3 decorations are
    // cleared and restored too. A mash-up goes 4, 3, 4, because the source's 3 stay throughout.
    // The caller passes the last two counts.
    void ClearAndUndo(int source, std::size_t afterClear, std::size_t afterUndo) {
        OpenFinish(true, source);
        ASSERT_EQ(Decos().size(), source ? 3u : 0u);
        PickStickers({AllowedGif});
        stampPresenter->CloseStampView();
        Place(Element(Decos().size() - 1), {50, 60, 0}, 0.8f, -45);
        // The places are kept by value and not by id, since an undone clear makes new records with
        // new ids. This works because the sticker and the source's three decorations all have
        // different values.
        std::map<std::string, Engine::Vector3> placed;
        for (const DecoItem& deco : Decos()) placed[deco.Value.value_or("")] = Element(deco)->transform()->localPosition();

        Send(UiEvent::DecoClear);
        Frames(0.3);
        ASSERT_EQ(Dialogs(), 1);
        EXPECT_EQ(TopDialog()->message->text(), CoordFinishPresenter::DecoClearDialogBody);
        // Button 1 cancels and button 0 confirms. The cancelled round comes first, so a dialog
        // that cleared on either answer would be caught before the real clear.
        PressDialogButton(1);
        EXPECT_EQ(Decos().size(), placed.size()) << "cancel clears nothing";
        Send(UiEvent::DecoClear);
        Frames(0.3);
        PressDialogButton(0);
        EXPECT_EQ(Decos().size(), afterClear);
        EXPECT_FALSE(ClearEnabled());
        // Whatever survives the clear must have come from the source. With no source or with a mix
        // the list is empty here and the loop checks nothing.
        for (const DecoItem& deco : Decos()) EXPECT_TRUE(deco.IsInit);
        Frames(0.1);
        // Zero holds for a mash-up as well, although three of its records remain: the source's
        // elements do not sit under this parent, which holds the decorations that count as the
        // user's.
        EXPECT_EQ(Screen()->stickerParent->childCount(), 0u);

        Send(UiEvent::DecoPrev);
        ASSERT_EQ(Decos().size(), afterUndo);
        for (const DecoItem& deco : Decos()) {
            Dragger* element = Element(deco);
            ASSERT_NE(element, nullptr);
            const Engine::Vector3 was = placed[deco.Value.value_or("")];
            EXPECT_NEAR(element->transform()->localPosition().x, was.x, 1e-3f) << *deco.Value;
            EXPECT_NEAR(element->transform()->localPosition().y, was.y, 1e-3f) << *deco.Value;
            EXPECT_NEAR(deco.Position.x, was.x, 1e-3f) << "the record takes the place too";
        }
        // The flag is tested along with the value, so a decoration belonging to the source could
        // not be taken for the sticker added here.
        const auto mine = std::find_if(Decos().begin(), Decos().end(),
                                       [](const DecoItem& d) { return d.Value == AllowedGif && !d.IsInit; });
        ASSERT_NE(mine, Decos().end());
        EXPECT_NEAR(mine->Scale, 0.8f, 1e-4f);
        // The angle may be stored as -45 or as 315. The remainder by 360 brings both to -45, so
        // the check does not depend on which form is used.
        EXPECT_NEAR(std::remainder(mine->Rotate, 360.0f), -45, 1e-2f);
        EXPECT_TRUE(ClearEnabled());
    }

    DecoGifRecorder gifs;
    Engine::GameObject* events = nullptr;
    Engine::Disposable finishHeard;
    std::vector<UiEventPair> fromFinish;
};

// Brings an angle into the range from -180 to 180 so that it can be compared directly. 340 becomes
// -20, -200 becomes 160, and 725 first drops to 5 and stays there; 180 itself is unchanged.
float DecoDegrees(float angle) {
    float r = std::fmod(angle, 360.0f);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    return r;
}

// ---- the shared limit

TEST_F(CoordFinishDecoTest, StickersAndBalloonsShareTheLimitOfTwenty) {
    OpenFinish();
    struct Case {
        const char* name;
        int stickers;
        int balloons;
        bool refused;
    };
    // The first two rows both add up to 20, once mixed and once from balloons alone, so a limit
    // kept separately for each type would let them through. The last row adds up to 19 and must
    // admit exactly one more.
    const Case cases[] = {
        {"19 stickers and a balloon refuse both buttons", 19, 1, true},
        {"20 balloons refuse both buttons", 0, 20, true},
        {"19 in all admit a 20th", 18, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty model; otherwise the counts of the case before would add
        // to its own.
        model->DecoModel().Clear(false);
        AddRecords(DecoType::Giphy, c.stickers);
        AddRecords(DecoType::Balloon, c.balloons);
        // Text stamps count apart.
        AddRecords(DecoType::Text, 3);
        // Lets the toasts of the previous case disappear, so that the counts below belong to this
        // case's presses.
        Frames(2);
        Send(UiEvent::Sticker);
        EXPECT_EQ(stampPresenter->IsOpen(), !c.refused);
        EXPECT_EQ(ToastCount(StampLimit), c.refused ? 1 : 0);
        if (!c.refused) {
            stampPresenter->SelectGif(AllowedGif);
            EXPECT_EQ(Count(DecoType::Giphy) + Count(DecoType::Balloon), 20) << "the 20th is placed";
            Frames(0.3);
            // The pick closed the picker; the button now refuses.
            EXPECT_FALSE(stampPresenter->IsOpen());
            Send(UiEvent::Sticker);
            EXPECT_FALSE(stampPresenter->IsOpen());
            EXPECT_EQ(Count(DecoType::Giphy) + Count(DecoType::Balloon), 20);
            EXPECT_EQ(ToastCount(StampLimit), 1);
            // Takes the 20th sticker out again, so that the balloon button is tried from 19 as the
            // sticker button was. The sticker was added last and is therefore at the back.
            model->DecoModel().Remove(Decos().back().Id);
        }
        // The refusal toast for the sticker button has the same text as the one for balloons. It
        // must be gone before the balloon button is pressed, or the count could not tell the two
        // apart.
        Frames(2);
        Send(UiEvent::Balloon);
        Frames(0.3);
        EXPECT_EQ(BalloonPicker() != nullptr, !c.refused);
        EXPECT_EQ(ToastCount(StampLimit), c.refused ? 1 : 0);
        if (Tamsine::UI::CoordBalloon* picker = BalloonPicker()) {
            picker->selectedSubject.OnNext("simple_01");
            picker->Close(false);
            Frames(0.5);
            EXPECT_EQ(Count(DecoType::Balloon), c.balloons + 1);
            // The new balloon's text is asked for at once, the gestures off meanwhile.
            ASSERT_NE(Finish().CoordText(), nullptr);
            EXPECT_FALSE(Tamsine::Input::ScreenInput::Enable);
            // The open text maker keeps the screen gestures off; it is closed here so that the
            // check below finds them on again and the next case starts on the plain finish screen.
            Finish().CloseTextMaker(false);
            Frames(0.5);
        }
        EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
    }
}

// ---- the sticker picker

TEST_F(CoordFinishDecoTest, TheStickerPickerTurnsGesturesOffAndEachConfirmedGifBecomesOneSticker) {
    OpenFinish();
    Send(UiEvent::Sticker);
    EXPECT_TRUE(stampPresenter->IsOpen());
    EXPECT_FALSE(Tamsine::Input::ScreenInput::Enable) << "no screen gestures under the picker";
    // A second press while the picker is up must not make a pick count twice.
    Send(UiEvent::Sticker);
    EXPECT_EQ(layers->GetAll<Tamsine::UI::StampView::StampView>(LayerType::Front, SubLayerType::StampView).size(), 1u);
    stampPresenter->SelectGif(AllowedGif);
    Frames(0.3);
    ASSERT_EQ(Decos().size(), 1u);
    EXPECT_FALSE(stampPresenter->IsOpen()) << "a pick closes the picker";
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
    PickStickers({OtherAllowedGif, AllowedGif});
    EXPECT_EQ(Decos().size(), 3u);
    for (const DecoItem& deco : Decos()) {
        EXPECT_EQ(deco.DecoType, DecoType::Giphy);
        ASSERT_NE(Element(deco), nullptr);
        EXPECT_EQ(Element(deco)->Id(), deco.Id);
    }
    // Three picks of two addresses leave two entries: picking an address again does not list it
    // twice.
    EXPECT_EQ(stampModel->StickerHistory(), (std::vector<std::string>{AllowedGif, OtherAllowedGif}));
    Send(UiEvent::Sticker);
    ASSERT_TRUE(stampPresenter->IsOpen());
    stampPresenter->CloseStampView();
    Frames(0.3);
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
    // A pick after closing reaches nobody.
    stampPresenter->SelectGif(AllowedGif);
    EXPECT_EQ(Decos().size(), 3u);
    // Each addition is its own undo step.
    for (std::size_t left : {2u, 1u, 0u}) {
        Send(UiEvent::DecoPrev);
        EXPECT_EQ(Decos().size(), left);
    }
}

TEST_F(CoordFinishDecoTest, TheEditorGoingWhileThePickersAreOpenClosesThemAndGivesTheGesturesBack) {
    OpenFinish();
    Send(UiEvent::Balloon);
    Frames(0.3);
    Engine::ObjectRef<Tamsine::UI::CoordBalloon> balloons(BalloonPicker());
    ASSERT_TRUE(balloons);
    Send(UiEvent::Sticker);
    ASSERT_TRUE(stampPresenter->IsOpen());
    ASSERT_FALSE(Tamsine::Input::ScreenInput::Enable);
    // Destroys the presenter while both pickers are still open. The gesture switch is static, so
    // if it were not turned back on here, it would stay off for whatever screen comes next.
    presenter.reset();
    Frames(0.5);
    EXPECT_TRUE(Tamsine::Input::ScreenInput::Enable);
    EXPECT_FALSE(stampPresenter->IsOpen());
    // Either outcome is accepted: the picker has been destroyed, or it still exists and reports
    // itself closed.
    EXPECT_TRUE(!balloons || balloons->Closed());
    // Late picks reach nobody.
    stampPresenter->SelectGif(AllowedGif);
    if (Tamsine::UI::CoordBalloon* open = balloons.Get()) open->selectedSubject.OnNext("simple_01");
    Frames(0.1);
    EXPECT_TRUE(model->DecoModel().DecoItems().empty());
}

TEST_F(CoordFinishDecoTest, APickedAddressOutsideTheGifHostsIsRefusedWithAToastAndNeverFetched) {
    OpenFinish();
    // Each entry breaks the rule in one way: a different scheme, a local file, a foreign host, the
    // allowed name as the mere beginning of a longer host, an added port, and text that is no
    // address at all. A check on how the address begins would pass the fourth.
    const char* refused[] = {
        "http://media.gifs.example/media/a1/200.gif",  // not the service's scheme
        "file:///etc/passwd",
        "https://elsewhere.example/media/a1/200.gif",
        "https://media.gifs.example.elsewhere.example/a.gif",
        "https://media.gifs.example:8443/media/a1/200.gif",
        "not an address",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        // The same toast is expected for each address, so the one from the round before has to be
        // gone first.
        Frames(2);
        PickStickers({url});
        EXPECT_TRUE(Decos().empty());
        EXPECT_EQ(ToastCount(CoordFinishPresenter::StickerRefusedToast), 1);
    }
    // Checked after all the refusals and before the allowed pick, so it shows that an address is
    // judged before any request is made for it.
    EXPECT_TRUE(gifs.fetched.empty());
    PickStickers({AllowedGif});
    ASSERT_EQ(Decos().size(), 1u);
    EXPECT_EQ(gifs.fetched, std::vector<std::string>{AllowedGif});
    auto* image = Element(0)->GetComponentInChildren<Tamsine::AnimatedImage>(true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->frames().size(), 1u);
}

TEST_F(CoordFinishDecoTest, ASourcePostsStickerOutsideTheRuleStaysAsDataDrawnEmptyAndUnfetched) {
    // From the working draft: the addresses come from another user's post.
    const std::string outside = "http://tracker.example/pixel.gif";
    // The host is allowed, so this address passes the check on its form. The recorder answers it
    // with too many frames, and it has to be turned down on its content instead.
    const std::string big = "https://media.gifs.example/media/c3/big.gif";
    Tamsine::SaveData::PostTempDraftData draft;
    for (const std::string& url : {outside, big, std::string(AllowedGif)}) {
        Tamsine::SaveData::DecoDraftData deco;
        deco.DecoType = DecoType::Giphy;
        deco.Value = url;
        deco.Scale = 1;
        draft.DecoDraftDataList.push_back(deco);
    }
    // Writes the draft that is then read back. Just its decoration list is replaced, so the two
    // avatars stay as saved. The changed draft has to be stored before Open, since the editor
    // takes its decorations from it.
    SaveTwoAvatarDraft();
    auto stored = site.db->PostTempDraftAccessor().GetOrDefault(0);
    ASSERT_TRUE(stored);
    stored->DecoDraftDataList = draft.DecoDraftDataList;
    site.db->PostTempDraftAccessor().Save(*stored);
    ASSERT_TRUE(Open(NewPostType::Avatar));
    Route(UiEvent::MenuConfirm);
    // The editor's own toasts of the opening go first.
    Frames(3);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_EQ(Decos().size(), 3u);
    std::map<std::string, std::size_t> shown;
    for (const DecoItem& deco : Decos()) {
        ASSERT_NE(Element(deco), nullptr) << *deco.Value << " keeps its element";
        auto* image = Element(deco)->GetComponentInChildren<Tamsine::AnimatedImage>(true);
        ASSERT_NE(image, nullptr);
        // Maps each address to the number of frames it draws. The element has to exist even when
        // that number is 0, which is how a refused sticker differs from a lost one.
        shown[*deco.Value] = image->frames().size();
    }
    EXPECT_EQ(shown[outside], 0u);
    EXPECT_EQ(shown[big], 0u) << "over the posted caps: drawn empty";
    EXPECT_EQ(shown[AllowedGif], 1u);
    // Counts this one address instead of expecting an empty list, since the allowed sticker in the
    // same draft is fetched.
    EXPECT_EQ(std::count(gifs.fetched.begin(), gifs.fetched.end(), outside), 0);
    // The used-items list's tap keeps such an address out of the picker's history too.
    Finish().OnSelectGiphy(outside);
    Frames(0.1);
    EXPECT_EQ(ToastCount(CoordFinishPresenter::StickerRefusedToast), 1);
    EXPECT_TRUE(stampModel->StickerHistory().empty());
    Frames(2);
    Finish().OnSelectGiphy(AllowedGif);
    Frames(0.1);
    EXPECT_EQ(stampModel->StickerHistory(), std::vector<std::string>{AllowedGif});
    EXPECT_EQ(ToastCount(CoordFinishPresenter::GiphyHistoryToast), 1);
}

// ---- balloons

TEST_F(CoordFinishDecoTest, AChosenBalloonIsPlacedEmptyAndTheScreenComesBackWhenThePickerCloses) {
    OpenFinish();
    Send(UiEvent::Balloon);
    Frames(0.3);
    ASSERT_NE(BalloonPicker(), nullptr);
    EXPECT_FALSE(Screen()->header->activeSelf()) << "the screen's controls hide under the picker";
    // A second press while it is open opens no second picker and places nothing twice.
    Send(UiEvent::Balloon);
    Frames(0.3);
    EXPECT_EQ(layers->GetAll<Tamsine::UI::CoordBalloon>(LayerType::Middle, SubLayerType::CoordBalloon).size(), 1u);
    BalloonPicker()->selectedSubject.OnNext("simple_01");
    BalloonPicker()->Close(false);
    Frames(0.5);
    EXPECT_TRUE(Screen()->header->activeSelf());
    ASSERT_EQ(Decos().size(), 1u);
    const DecoItem& balloon = Decos()[0];
    EXPECT_EQ(balloon.DecoType, DecoType::Balloon);
    EXPECT_EQ(balloon.BalloonKey, "simple_01");
    // The fallback of "?" separates a value that is present and empty from one that is absent; the
    // second would fail here.
    EXPECT_EQ(balloon.Value.value_or("?"), "");
    EXPECT_EQ(balloon.TextSize, Tamsine::Coord::TextSize::S);
    EXPECT_EQ(balloon.TextAlign, Brivel::Input::NativeEditText::HAlign::Center);
    EXPECT_FALSE(balloon.IsFlip);
    // A key the table does not hold places nothing.
    PickBalloon("no_such_balloon");
    EXPECT_EQ(Decos().size(), 1u);
    EXPECT_TRUE(Screen()->header->activeSelf());
}

// ---- removal and the clear button

TEST_F(CoordFinishDecoTest, ARemovedStickerComesBackOnUndoWhereItWasBeforeTheDragUnderANewId) {
    OpenFinish();
    PickStickers({AllowedGif, OtherAllowedGif});
    stampPresenter->CloseStampView();
    ASSERT_EQ(Decos().size(), 2u);
    // A copy, not a reference: the removal below takes this record out of the list, while its id
    // is still needed for the comparison afterwards.
    const DecoItem before = Decos()[0];
    Place(Element(0), {120, -80, 0}, 1.5f, 30);
    EXPECT_TRUE(ClearEnabled());
    DropOnRemover(Element(before));
    ASSERT_EQ(Decos().size(), 1u);
    EXPECT_EQ(Decos()[0].Value, OtherAllowedGif);
    EXPECT_TRUE(ClearEnabled()) << "another of the user's decorations remains";

    Send(UiEvent::DecoPrev);
    ASSERT_EQ(Decos().size(), 2u);
    // The restored decoration is appended, so the list is now the other sticker followed by this
    // one, the reverse of the order in which they were picked.
    const DecoItem& back = Decos().back();
    EXPECT_NE(back.Id, before.Id);
    EXPECT_EQ(back.Value, AllowedGif);
    Dragger* element = Element(back);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->Id(), back.Id);
    const Engine::Vector3 at = element->transform()->localPosition();
    EXPECT_NEAR(at.x, 120, 1e-3f);
    EXPECT_NEAR(at.y, -80, 1e-3f);
    EXPECT_NEAR(element->transform()->localScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(DecoDegrees(element->transform()->localEulerAngles().z), 30, 1e-2f);
    EXPECT_NEAR(back.Position.x, 120, 1e-3f) << "the record follows the element";
    EXPECT_NEAR(back.Scale, 1.5f, 1e-4f);
    EXPECT_NEAR(DecoDegrees(back.Rotate), 30, 1e-2f);
    EXPECT_FALSE(back.IsInit);
    // The older steps follow the new element: undoing the sticker's addition takes it away.
    Send(UiEvent::DecoPrev);
    // The history held two additions and the removal. The first undo reversed the removal, and
    // this one reverses the addition of the second sticker, so the re-created first one is left.
    ASSERT_EQ(Decos().size(), 1u);
    EXPECT_EQ(Decos()[0].Value, AllowedGif);
    Frames(0.1);
    EXPECT_EQ(Screen()->stickerParent->childCount(), 1u);
}

TEST_F(CoordFinishDecoTest, RemovingTheUsersLastDecorationDisablesTheClearButton) {
    OpenFinish();
    PickStickers({AllowedGif, OtherAllowedGif});
    stampPresenter->CloseStampView();
    DropOnRemover(Element(0));
    EXPECT_TRUE(ClearEnabled());
    // Index 0 again: after the first removal the remaining sticker has moved to the front of the
    // list.
    DropOnRemover(Element(0));
    EXPECT_TRUE(Decos().empty());
    EXPECT_FALSE(ClearEnabled());
    // A removal naming a decoration no longer held changes nothing, and records no step.
    Finish().OnDecoRemove("gone");
    // If the unknown id had recorded a step, this undo would be spent on it and the list would
    // stay empty instead of growing to 1.
    Send(UiEvent::DecoPrev);
    EXPECT_EQ(Decos().size(), 1u) << "the last removal is undone, nothing else";
    EXPECT_TRUE(ClearEnabled());
}

// ---- clear and its undo

TEST_F(CoordFinishDecoTest, ClearingAsksFirstAndItsUndoBringsEveryDecorationBack) { ClearAndUndo(0, 0, 1); }

// A mix's decorations are the user's own.
TEST_F(CoordFinishDecoTest, ClearingAMixClearsTheSourcesToo) { ClearAndUndo(1, 0, 4); }

// A mash-up keeps the source post's, and the undo re-creates only the user's own.
TEST_F(CoordFinishDecoTest, ClearingAMashupKeepsTheSourcesAndTheUndoRemakesOnlyTheUsersOwn) { ClearAndUndo(2, 3, 4); }

// ---- taps

TEST_F(CoordFinishDecoTest, TheFirstTapSelectsAndBringsToTheFrontAndASecondOnABalloonMirrorsIt) {
    OpenFinish();
    Screen()->AddText(0, "first", {}, {}, -100, 0, 1, 0, false, false, false);
    PickBalloon("simple_01");
    ASSERT_EQ(Decos().size(), 2u);
    const std::string text = Decos()[0].Id;
    const std::string balloon = Decos()[1].Id;
    // The balloon, placed last, is current: a tap on the text selects it and brings it forward.
    TapElement(Element(0));
    // The list order is the stacking order, with the frontmost decoration last. Selecting
    // therefore moves the record to the back of the list, and both tests on taps read the result
    // from there.
    EXPECT_EQ(Decos().back().Id, text);
    EXPECT_EQ(Dragger::Current(), Element(Decos().back()));
    // A first tap on the balloon selects it; it is not mirrored.
    TapElement(Element(Decos()[0]));
    EXPECT_EQ(Decos().back().Id, balloon);
    EXPECT_FALSE(Decos().back().IsFlip);
    auto* flip = Element(Decos().back())->GetComponentInChildren<Tamsine::UI::UIFlip>(true);
    ASSERT_NE(flip, nullptr);
    EXPECT_FALSE(flip->Horizontal());
    // The second mirrors it, and the working draft has it at once.
    TapElement(Element(Decos().back()));
    EXPECT_TRUE(Decos().back().IsFlip);
    EXPECT_TRUE(flip->Horizontal());
    // Reads the stored draft and not the model, so the check fails if the mirroring waited for
    // some later save.
    const auto stored = model->GetDecoTempDraftData(model->CurrentPostIndex());
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_TRUE(stored->back().IsFlip);
    // One undo mirrors it back.
    Send(UiEvent::DecoPrev);
    EXPECT_FALSE(Decos().back().IsFlip);
    EXPECT_FALSE(flip->Horizontal());
    EXPECT_EQ(Decos().size(), 2u);
}

TEST_F(CoordFinishDecoTest, InLayerModeATapLeavesOnlyThatMoverEnabledAndTheOrderAsItWas) {
    OpenFinish();
    PickStickers({AllowedGif, OtherAllowedGif});
    stampPresenter->CloseStampView();
    Screen()->AddText(0, "words", {}, {}, 0, 0, 1, 0, false, false, false);
    std::vector<std::string> order;
    for (const DecoItem& deco : Decos()) order.push_back(deco.Id);
    // This flag is static and stands for layer mode here; TearDown turns it off again. The tap is
    // handed straight to the presenter, without pointer events.
    Dragger::SetIsFixSibling(true);
    Await(Finish().OnTapDeco(Element(0)));
    std::vector<std::string> after;
    for (const DecoItem& deco : Decos()) after.push_back(deco.Id);
    EXPECT_EQ(after, order);
    // Every decoration is compared with the tapped one, so the loop catches both another mover
    // left enabled and the tapped one disabled by mistake.
    for (const DecoItem& deco : Decos()) EXPECT_EQ(Element(deco)->isEnable(), deco.Id == order[0]) << *deco.Value;
}

TEST_F(CoordFinishDecoTest, ALayerRowStillLocksAndSelectsItsDecorationAfterTheModelGrewPastItsRoom) {
    OpenFinish();
    Tamsine::UI::CoordConfirmMode* mode = Screen()->coordConfirmMode.Get();
    ASSERT_NE(mode, nullptr);
    Tap(mode->layerModeBtn.Get());
    Tap(mode->layerCustomModeBtn.Get());
    ASSERT_TRUE(mode->IsLayerMode());
    Screen()->AddText(0, "kept", {}, {}, 0, 0, 1, 0, false, false, false);
    ASSERT_EQ(Decos().size(), 1u);
    const std::string id = Decos()[0].Id;
    Dragger* element = Element(0);
    Tamsine::UI::CoordConfirmDecoItem* row = mode->FindDecoItem(id);
    ASSERT_NE(row, nullptr);
    // Enough later additions that the model's storage moves.
    const DecoItem* before = model->DecoModel().Get(id);
    AddRecords(DecoType::Text, 40);
    // The whole test rests on this: if the record had stayed at its old address, a row that kept a
    // plain pointer would pass too. When the list moves, such a pointer is left aimed at freed
    // memory, so the row has to look its record up by id.
    ASSERT_NE(model->DecoModel().Get(id), before);
    EXPECT_EQ(row->CurrentItem(), model->DecoModel().Get(id));

    // The lock is pressed twice, and both times the model, the icon or the mover has to agree,
    // which shows that the press reaches the live record and not an old copy.
    Tap(row->lockBtn.Get());
    EXPECT_TRUE(model->DecoModel().Get(id)->IsLocked);
    EXPECT_TRUE(row->lockIcon->activeSelf());
    EXPECT_FALSE(element->isEnable());
    Tap(row->lockBtn.Get());
    EXPECT_FALSE(model->DecoModel().Get(id)->IsLocked);
    EXPECT_TRUE(element->isEnable());

    // Clears the selection so that the row's button has something to change. The list is then
    // grown once more, so selecting is tried after a possible move just as locking was.
    Dragger::ReleaseCurrent(nullptr);
    AddRecords(DecoType::Text, 40);
    Tap(row->selectBtn.Get());
    EXPECT_EQ(Dragger::Current(), element);
    EXPECT_TRUE(row->IsSelected());
}

// ---- avatars in the same history

TEST_F(CoordFinishDecoTest, UndoingAnAvatarsRemovalPutsItBackWhereItWasBeforeTheDrag) {
    OpenFinish();
    Dragger* mover = Finish().CoordConfirm()->GetDragger(42);
    ASSERT_NE(mover, nullptr);
    // An earlier drag left it here.
    Finish().OnAvatarDragStart(model->Avatar().GetAvatar(42), mover);
    mover->Init({90, 30, 0}, 1, {0, 0, 0});
    Finish().OnAvatarDrag(model->Avatar().GetAvatar(42), {90, 30, 0});
    Finish().OnAvatarDragEnd(model->Avatar().GetAvatar(42), mover);
    // The mover and the avatar keep positions of their own. The mover's is compared with 90 and
    // 30, while the avatar's is read here and compared with itself after the undo, so no
    // conversion between the two has to be known.
    const Engine::Vector3 placed = model->Avatar().GetAvatar(42)->Avatar()->GetLocalPosition();
    DragOnto(mover, Screen()->avatarRemover.Get());
    ASSERT_FALSE(model->Avatar().GetAvatar(42)->IsShow) << "dropped on the avatar remover";

    Send(UiEvent::DecoPrev);
    const auto avatar = model->Avatar().GetAvatar(42);
    ASSERT_TRUE(avatar->IsShow);
    // Asked for again because the mover from before the removal may no longer be the one on the
    // screen.
    Dragger* back = Screen()->GetDragger(42);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->transform()->localPosition().x, 90, 1e-3f);
    EXPECT_NEAR(back->transform()->localPosition().y, 30, 1e-3f);
    const Engine::Vector3 now = avatar->Avatar()->GetLocalPosition();
    EXPECT_NEAR(now.x, placed.x, 1e-3f);
    EXPECT_NEAR(now.y, placed.y, 1e-3f);
    EXPECT_NEAR(avatar->Avatar()->GetScale(), 1, 1e-4f) << "the remover's shrink is not kept";
    // The earlier drag is the next step.
    Send(UiEvent::DecoPrev);
    // Back at 0, where the avatar stood before the first drag. The removal and that drag are thus
    // two separate steps, undone in reverse order.
    EXPECT_NEAR(Screen()->GetDragger(42)->transform()->localPosition().x, 0, 1e-3f);
}

TEST_F(CoordFinishDecoTest, AMirroredAvatarDraggedAndTiltedGoesBackOnUndoAndStaysMirrored) {
    OpenFinish();
    const auto avatar = model->Avatar().GetAvatar(41);
    Dragger* mover = Screen()->GetDragger(41);
    ASSERT_NE(mover, nullptr);
    // Sets the starting place without reporting a drag start, so it forms no step. The undo below
    // must return here, to -60 and 20, and not to where the avatar first stood.
    mover->Init({-60, 20, 0}, 1.2f, {0, 0, 0});
    Finish().OnAvatarDrag(avatar, {-60, 20, 0});
    Finish().OnAvatarScale(avatar, mover, {1.2f, 1.2f, 1});
    const Engine::Vector3 before = avatar->Avatar()->GetLocalPosition();
    // Mirrored by a second tap.
    avatar->Avatar()->SetFlipY();
    // The mirroring shows as a half turn about the vertical axis. Tilt is kept on another axis, so
    // the undo can restore the one and leave the other.
    ASSERT_NEAR(DecoDegrees(avatar->Avatar()->GetRotateVec().y), 180, 1e-2f);
    // Then dragged and tilted.
    Finish().OnAvatarDragStart(avatar, mover);
    mover->Init({100, -40, 0}, 1.2f, {0, 0, 25});
    Finish().OnAvatarDrag(avatar, {100, -40, 0});
    Finish().OnAvatarRotation(avatar, {0, 0, 25});
    Finish().OnAvatarDragEnd(avatar, mover);
    // A mirrored avatar could easily end up at -25, since the half turn reverses how a tilt looks.
    // The stored angle has to keep the sign of the gesture.
    ASSERT_NEAR(DecoDegrees(avatar->Avatar()->GetRotateVec().z), 25, 1e-2f) << "mirrored: the angle itself";

    Send(UiEvent::DecoPrev);
    EXPECT_NEAR(mover->transform()->localPosition().x, -60, 1e-3f);
    EXPECT_NEAR(DecoDegrees(mover->transform()->localEulerAngles().z), 0, 1e-2f);
    EXPECT_NEAR(DecoDegrees(avatar->Avatar()->GetRotateVec().z), 0, 1e-2f);
    EXPECT_NEAR(DecoDegrees(avatar->Avatar()->GetRotateVec().y), 180, 1e-2f) << "still mirrored";
    EXPECT_NEAR(avatar->Avatar()->GetScale(), 1.2f, 1e-4f);
    const Engine::Vector3 now = avatar->Avatar()->GetLocalPosition();
    EXPECT_NEAR(now.x, before.x, 1e-3f);
    EXPECT_NEAR(now.y, before.y, 1e-3f);
    const auto stored = model->GetMoverTempDraftData(model->CurrentPostIndex());
    ASSERT_TRUE(stored);
}

// ---- across the screen's closing

TEST_F(CoordFinishDecoTest, AnAdditionIsUndoneAfterTheFinishScreenClosedAndOpenedAgain) {
    OpenFinish();
    PickStickers({AllowedGif});
    stampPresenter->CloseStampView();
    Screen()->AddText(0, "kept", {}, {}, 0, 0, 1, 0, false, false, false);
    ASSERT_EQ(Decos().size(), 2u);
    // The text is dragged from the centre to its place.
    Finish().OnDecoDragStart(Element(1));
    Place(Element(1), {-150, 200, 0}, 1, 0);
    Finish().CloseConfirmLayer();
    Frames(0.5);
    Route(UiEvent::MenuConfirm);
    Frames(0.5);
    ASSERT_NE(Screen(), nullptr);
    ASSERT_EQ(Decos().size(), 2u);
    // Closing the screen took the old elements with it. The records outlive them and are joined to
    // new ones, so a history step that held on to an element would now act on nothing.
    for (const DecoItem& deco : Decos()) ASSERT_NE(Element(deco), nullptr) << "re-made with the screen";
    EXPECT_NEAR(Element(1)->transform()->localPosition().x, -150, 1e-3f);
    Send(UiEvent::DecoPrev);
    ASSERT_EQ(Decos().size(), 2u);
    EXPECT_NEAR(Element(1)->transform()->localPosition().x, 0, 1e-3f) << "the drag is undone on the new element";
    EXPECT_NEAR(Decos()[1].Position.x, 0, 1e-3f);
    Send(UiEvent::DecoPrev);
    ASSERT_EQ(Decos().size(), 1u);
    EXPECT_EQ(Decos()[0].Value, AllowedGif);
    Frames(0.1);
    EXPECT_EQ(Screen()->stickerParent->childCount(), 1u) << "the text's new element went too";
    Send(UiEvent::DecoPrev);
    EXPECT_TRUE(Decos().empty());
    Frames(0.1);
    EXPECT_EQ(Screen()->stickerParent->childCount(), 0u);
}

// Each undo step works on the elements of the screen open now, however often it was reopened.
TEST_F(CoordFinishDecoTest, ARemovalBetweenReopeningsIsUndoneStepByStepOnTheNewElements) {
    OpenFinish();
    PickStickers({AllowedGif});
    stampPresenter->CloseStampView();
    // A first drag takes it from the centre to its place.
    Finish().OnDecoDragStart(Element(0));
    Place(Element(0), {120, -80, 0}, 1.5f, 30);
    // Closes the finish screen and opens it again, which replaces every element. An assertion
    // failing inside ends just this lambda, not the test that calls it.
    const auto reopen = [this] {
        Finish().CloseConfirmLayer();
        Frames(0.5);
        Route(UiEvent::MenuConfirm);
        Frames(0.5);
        ASSERT_NE(Screen(), nullptr);
    };
    reopen();
    ASSERT_EQ(Decos().size(), 1u);
    // With the addition and the first drag this makes three steps, recorded on two different
    // openings of the screen. Undoing them gives 1, 1 and 0 decorations, the second changing just
    // the place.
    DropOnRemover(Element(0));
    ASSERT_TRUE(Decos().empty());
    reopen();
    ASSERT_TRUE(Decos().empty());

    Send(UiEvent::DecoPrev);
    ASSERT_EQ(Decos().size(), 1u);
    Dragger* back = Element(0);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->transform()->localPosition().x, 120, 1e-3f) << "where it was before the drag to the remover";
    EXPECT_NEAR(back->transform()->localScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(ClearEnabled());
    Send(UiEvent::DecoPrev);
    ASSERT_EQ(Decos().size(), 1u);
    // The removed sticker came back as a new record, and the drag step was recorded on the old
    // one. The step has to be carried over to the new record, or it would find nothing to move.
    EXPECT_NEAR(Element(0)->transform()->localPosition().x, 0, 1e-3f) << "the first drag is the next step";
    EXPECT_NEAR(Decos()[0].Position.x, 0, 1e-3f);
    Send(UiEvent::DecoPrev);
    EXPECT_TRUE(Decos().empty());
    Frames(0.1);
    EXPECT_EQ(Screen()->stickerParent->childCount(), 0u) << "the re-made element went with its addition";
}

TEST_F(CoordFinishDecoTest, AMashupsClearIsUndoneAfterReopeningAndTheAdditionBeforeItStillFollows) {
    OpenFinish(true, 2);
    PickStickers({AllowedGif});
    stampPresenter->CloseStampView();
    // The source's decorations take the indices 0 to 2, so the user's sticker is at 3, and it
    // returns to 3 when the clear is undone.
    Place(Element(3), {50, 60, 0}, 0.8f, 0);
    Send(UiEvent::DecoClear);
    Frames(0.3);
    PressDialogButton(0);
    ASSERT_EQ(Decos().size(), 3u);
    Finish().CloseConfirmLayer();
    Frames(0.5);
    Route(UiEvent::MenuConfirm);
    Frames(0.5);
    ASSERT_NE(Screen(), nullptr);
    Send(UiEvent::DecoPrev);
    ASSERT_EQ(Decos().size(), 4u);
    EXPECT_EQ(Decos().back().Value, AllowedGif);
    EXPECT_NEAR(Element(3)->transform()->localPosition().x, 50, 1e-3f);
    Send(UiEvent::DecoPrev);
    // The second undo reverses the sticker's addition, which was recorded before the clear. It has
    // to find the re-made sticker, and the count of 3 shows that it took away that one and none of
    // the source's.
    ASSERT_EQ(Decos().size(), 3u) << "the source's stay";
    for (const DecoItem& deco : Decos()) {
        EXPECT_TRUE(deco.IsInit);
        EXPECT_NE(Element(deco), nullptr);
    }
    Frames(0.1);
    EXPECT_EQ(Screen()->stickerParent->childCount(), 0u) << "the user's re-made sticker went with its addition";
}

TEST_F(CoordFinishDecoTest, TheBalloonPickerClosedWithTheScreenLeavesNothingAndOpensAgainAfterReopening) {
    OpenFinish();
    Send(UiEvent::Balloon);
    Frames(0.3);
    // Held by reference, because closing the screen may destroy the picker. The key is sent below
    // only if the object still exists.
    Engine::ObjectRef<Tamsine::UI::CoordBalloon> first(BalloonPicker());
    ASSERT_TRUE(first);
    Finish().CloseConfirmLayer();
    Frames(0.5);
    EXPECT_TRUE(!first || first->Closed());
    // A tap landing as it goes places nothing.
    if (Tamsine::UI::CoordBalloon* open = first.Get()) open->selectedSubject.OnNext("simple_01");
    Frames(0.5);
    EXPECT_TRUE(Decos().empty());
    Route(UiEvent::MenuConfirm);
    Frames(0.5);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Screen()->header->activeSelf());
    PickBalloon("simple_01");
    ASSERT_EQ(Decos().size(), 1u);
    EXPECT_TRUE(Screen()->header->activeSelf());
    // Placing the balloon opened the text maker; it is closed first so that the undo acts on the
    // plain finish screen.
    Finish().CloseTextMaker(false);
    Frames(0.5);
    Send(UiEvent::DecoPrev);
    EXPECT_TRUE(Decos().empty());
}

// ---- restore

TEST_F(CoordFinishDecoTest, RestoreOffersNothingOutsideAMix) {
    OpenFinish(true, 2);
    // The same source as in the next test but given as a mash-up, so the absence of a dialog comes
    // from the kind of post and not from missing decorations.
    Send(UiEvent::DecoRestore);
    Frames(0.3);
    EXPECT_EQ(Dialogs(), 0);
    EXPECT_EQ(Decos().size(), 3u);
}

TEST_F(CoordFinishDecoTest, RestoreInAMixResetsTheSourcesLayoutAndTheHistory) {
    OpenFinish(true, 1);
    // Avatar 42 stands for the source post's avatar.
    model->Avatar().GetAvatar(42)->IsMyAvatar = false;
    const Engine::Vector3 mine = model->Avatar().GetAvatar(41)->Avatar()->GetLocalPosition();
    // One source decoration is removed and one text is added, so the count is 3 again while the
    // content differs. The list of values after the restore is what tells the two states apart,
    // and it also fixes the order.
    DropOnRemover(Element(0));
    Screen()->AddText(0, "mine", {}, {}, 0, 0, 1, 0, false, false, false);
    ASSERT_EQ(Decos().size(), 3u);
    Send(UiEvent::DecoRestore);
    Frames(0.3);
    ASSERT_EQ(Dialogs(), 1);
    EXPECT_EQ(TopDialog()->message->text(), CoordFinishPresenter::DecoRestoreDialogBody);
    PressDialogButton(1);
    EXPECT_EQ(Decos().size(), 3u) << "cancelled";
    Send(UiEvent::DecoRestore);
    Frames(0.3);
    PressDialogButton(0);
    std::vector<std::string> values;
    for (const DecoItem& deco : Decos()) {
        values.push_back(deco.Value.value_or(""));
        EXPECT_NE(Element(deco), nullptr);
    }
    EXPECT_EQ(values, (std::vector<std::string>{OtherAllowedGif, "source one", "source two"}));
    EXPECT_TRUE(ClearEnabled());
    Frames(0.1);
    EXPECT_EQ(Screen()->stickerParent->childCount(), 3u) << "the old elements went";
    // The history is gone: an undo changes nothing.
    Send(UiEvent::DecoPrev);
    EXPECT_EQ(Decos().size(), 3u);
    const Tamsine::Avatar* host = model->Avatar().GetAvatar(42)->Avatar();
    // The two numbers are the ones Source gave avatar 42, which the editor's own layout had not
    // used as such.
    EXPECT_NEAR(host->GetScale(), 1.25f, 1e-4f);
    EXPECT_NEAR(DecoDegrees(host->GetRotateVec().z), 20, 1e-2f);
    const Engine::Vector3 still = model->Avatar().GetAvatar(41)->Avatar()->GetLocalPosition();
    EXPECT_NEAR(still.x, mine.x, 1e-4f) << "the user's own avatar stays";
    EXPECT_NEAR(still.y, mine.y, 1e-4f);
}

// ---- texts drawn from outside

TEST_F(CoordFinishDecoTest, TextsOfDecorationsAreDrawnAsPlainTextCutToAThousandUnits) {
    OpenFinish();
    // The tags take 14 UTF-16 units and each repeat adds 3: one for the kana and two for the
    // emoji. After 328 repeats the text is 998 units long. The next kana makes 999, and the emoji
    // would need 1000 and 1001, so the cut falls before it.
    std::string hostile = "<color=red><b>";
    while (Engine::Length16(hostile) < 1500) hostile += "あ😀";
    Screen()->AddText(0, hostile, {}, {}, 0, 0, 1, 0, false, false, false);
    PickBalloon("simple_01");
    ASSERT_EQ(Decos().size(), 2u);
    auto* stamp = Element(0)->GetComponentInChildren<Tamsine::TextStamp>(true);
    ASSERT_NE(stamp, nullptr);
    const std::string drawn = stamp->text->text();
    EXPECT_EQ(Engine::Length16(drawn), 999) << "a surrogate pair is not split";
    EXPECT_EQ(drawn.rfind("<color=red><b>", 0), 0u) << "tags are text";
    // With rich text on, the tags would be read as formatting and would vanish from view, letting
    // a post's text restyle itself.
    EXPECT_FALSE(stamp->text->supportRichText());
    EXPECT_EQ(Decos()[0].Value, hostile) << "the record keeps the whole text";
    auto* balloon = Element(1)->GetComponentInChildren<Tamsine::Balloon>(true);
    ASSERT_NE(balloon, nullptr);
    // A balloon takes its text by another path than a stamp does, so the cut and the plain display
    // are checked again here.
    balloon->UpdateText(hostile, {}, Tamsine::Coord::TextSize::S, Brivel::Input::NativeEditText::HAlign::Left, false);
    EXPECT_LE(Engine::Length16(balloon->text->text()), 1000);
    EXPECT_FALSE(balloon->text->supportRichText());
}

}  // namespace
}  // namespace CoordPresenterTesting
