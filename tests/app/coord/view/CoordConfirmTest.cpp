// The finish screen opened as the finish presenter opens it, under the test clock with touches:
// the post button's first second, the mash-up case, edit targets and layer mode, re-editing,
// drops, balloons, reordering, the hide scopes, the back key and the picture it draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/DecoItem.h"
#include "app/coord/UiEvent.h"
#include "app/post/PostCameraManager.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordConfirmMode.h"
#include "app/ui/coord/CoordConfirmModeItems.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/EnumInfo.h"
#include "engine/input/EnhancedTouch.h"
#include "engine/input/InputSimulator.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/figma/FillColorSetter.h"
#include "framework/ui/NativeText.h"
#include "framework/ui/NativeTextService.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordConfirmTesting {
namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Tamsine::Dragger;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::DecoItem;
using Tamsine::Coord::DecoMode;
using Tamsine::Coord::UiEvent;
using Tamsine::UI::CoordConfirm;
using Tamsine::UI::CoordConfirmDecoItem;
using Tamsine::UI::CoordConfirmMode;
using Tamsine::UI::ExButton;
using HAlign = Brivel::Input::NativeEditText::HAlign;
using Strings = std::vector<std::string>;

// The all-zero colour, passed where a test has no colour of its own to give. A balloon swaps it
// for the default colour of its entry, while any other colour is kept as given.
constexpr Color Clear{0, 0, 0, 0};

// The process flag belongs to the button class and not to one button, so it is cleared before each
// click. Otherwise a click could be judged by what an earlier one left behind and not by the state
// of the button under test.
void Click(Engine::Button* button) {
    ExButton::SetAnyProcess(false);
    UiKitTest::Click(button);
}

// The screen under a canvas whose units are screen pixels, with an event system, the screen-wide
// gestures and a touch simulator; the callbacks keep records the way the presenter's model does.
class CoordConfirmTest : public UiKitTest::UiKitFixture {
protected:
    // The old canvas size is read in the initialiser list, before the body overwrites the static
    // value. Moving this read into the body below SetStaticValues would make the destructor put
    // back the test's size.
    CoordConfirmTest() : previousCanvas(Tamsine::CanvasExtension::CanvasSize()) {
        // With a 750 by 1334 canvas one canvas unit is one screen pixel, which is why tests can
        // write touch points such as {375, 60} directly and read an element's position as a screen
        // point.
        Tamsine::CanvasExtension::SetStaticValues({750, 1334});
        // The touch list is static, so a list left by an earlier test is dropped before this one
        // simulates its own fingers.
        Engine::EnhancedTouch::ReplaceActiveTouches(std::nullopt);
        Engine::GameObject* system = Engine::GameObject::Create("EventSystem");
        system->AddComponent<Engine::EventSystem>();
        system->AddComponent<Engine::StandaloneInputModule>();
        Engine::GameObject::Create("Screen Input")->AddComponent<Tamsine::Input::ScreenInput>();
        // The templates have to be registered before the layer is asked for the screen in the next
        // statement.
        Tamsine::UI::CoordScreenTemplates::Register();
        view = Keep(Await(layers->AddAsync<CoordConfirm>(LayerType::Middle, SubLayerType::CoordConfirm)));
        // This time passes before Setup runs. It also shows that the post button's waiting second
        // counts from Setup: a click 0.9 seconds after Open comes at least 1.2 seconds after the
        // screen was made and is still ignored.
        clock.AdvanceSeconds(0.3);
        // Touches reach the screen's own graphics.
        if (!view->gameObject()->GetComponent<Engine::Canvas>()) view->gameObject()->AddComponent<Engine::Canvas>();
        // The raycaster works through the canvas on its own object, so it is added only after the
        // check above has made sure there is one.
        view->gameObject()->AddComponent<Engine::GraphicRaycaster>();
        // The handler captures this fixture, so the subscription goes into the disposable that the
        // destructor empties first.
        subscriptions.Add(view->UiEventObservable().Subscribe([this](const UiEvent& code) { codes.push_back(code); }));
    }
    // The handlers hold a pointer to the fixture and are cut off first. The rest restores static
    // state that tests change: layer mode turns sibling fixing on, two tests switch the
    // screen-wide gestures off, and the constructor replaced the canvas size. Any new static
    // setting a test changes needs its reset here too.
    ~CoordConfirmTest() override {
        subscriptions.Dispose();
        Dragger::SetIsFixSibling(false);
        Tamsine::Input::ScreenInput::Enable = true;
        Tamsine::CanvasExtension::SetStaticValues(previousCanvas);
    }

    // Setup and the mode panel's set-up, as the presenter does them.
    void Open(bool isMix, bool isMashup, bool isMulti = false) {
        // Open may run several times on one screen. Each call hands over fresh callbacks, but
        // records, log and codes carry on from before, so a test that compares them exactly clears
        // them itself.
        Tamsine::UI::CoordConfirmCallbacks callbacks;
        callbacks.onAddDeco = [this](const DecoItem& item) {
            log.push_back("add " + item.Value.value_or(""));
            // The item arrives by reference and is copied, so later changes by onTextChange act on
            // the test's own record. The id is copied with it, which lets Find lead from a dragger
            // to its record.
            records.push_back(std::make_unique<DecoItem>(item));
        };
        callbacks.onDragStart = [this](Dragger* d) { log.push_back("dragstart " + ValueOf(d)); };
        callbacks.onTapDeco = [this](Dragger* d) { log.push_back("tap " + ValueOf(d)); };
        // The type is logged as a number after the value. A text of style 2 gives "remove gone 2",
        // and a balloon, having no stamp style, gives "remove bye -1".
        callbacks.onRemove = [this](const std::string&, const std::string& value, std::int32_t type, Color, Color) {
            log.push_back("remove " + value + " " + std::to_string(type));
        };
        // Positions are rounded to whole units so that a log entry can be compared as an exact
        // string, as in "update away 0 0".
        callbacks.onDecoUpdate = [this](Dragger* d) {
            const Vector3 p = d->transform()->localPosition();
            log.push_back("update " + ValueOf(d) + " " + std::to_string(static_cast<int>(std::lround(p.x))) + " " +
                          std::to_string(static_cast<int>(std::lround(p.y))));
        };
        callbacks.onDecoReorder = [this](std::int32_t from, std::int32_t to) {
            log.push_back("reorder " + std::to_string(from) + " " + std::to_string(to));
        };
        callbacks.onTextChange = [this](Dragger* d, std::int32_t type, const std::string& value, Color color,
                                        Color bgColor, Tamsine::Coord::TextSize, HAlign, bool) {
            log.push_back("textchange " + value + " " + std::to_string(type));
            // The model takes the new text over.
            if (DecoItem* record = Find(d->Id())) {
                // The re-edit test depends on these four assignments: its last case repeats the
                // style, text and colour of the case before it and expects no report, which holds
                // only if the record has taken those values over.
                record->Value = value;
                record->TextStampType = static_cast<Tamsine::TextStampType>(type);
                record->TextColor = color;
                record->TextBgColor = bgColor;
            }
        };
        callbacks.getDecoItem = [this](const std::string& id) { return Find(id); };
        // The null argument is the camera rig. Only the test of the rig's texture passes a real
        // one, and it calls Setup itself instead of Open.
        view->Setup(isMix, isMashup, false, isMulti, nullptr, std::move(callbacks));
        view->SetCustomModeTab([this](bool isDeco) { log.push_back(std::string("cancel ") + (isDeco ? "deco" : "avatar")); });
    }

    // Returns null for an id without a record, which is the normal answer for avatar frames, since
    // those are never put into records. The pointer stays owned by records.
    DecoItem* Find(const std::string& id) {
        for (auto& record : records)
            if (record->Id == id) return record.get();
        return nullptr;
    }
    // Accepts null. It gives "?" for a missing dragger, for one without a record and for a record
    // without a value, so a "?" in a log or an order check means the link from dragger to record
    // is broken.
    std::string ValueOf(Dragger* d) {
        const DecoItem* record = d ? Find(d->Id()) : nullptr;
        return record ? record->Value.value_or("?") : "?";
    }

    // Adds a plain text of style 0 at scale 1 without rotation. The record comes through
    // onAddDeco, so Open must have run before. An empty text would return null.
    Dragger* Text(const std::string& text, float x = 0, float y = 0) {
        return view->AddText(0, text, Clear, Clear, x, y, 1, 0, false, false, false);
    }
    // A decoration taken over from the source post, re-created as the presenter does it.
    Dragger* TakenOver(const std::string& text) {
        auto record = std::make_unique<DecoItem>();
        record->DecoType = Tamsine::Coord::DecoType::Text;
        record->Value = text;
        record->IsInit = true;
        Dragger* d = view->AddText(0, text, Clear, Clear, 0, -200, 1, 0, true, true, true);
        // Giving the dragger the record's id is what ties the two together. From here on Find and
        // ValueOf work for a decoration that did not get its record from onAddDeco.
        d->SetId(record->Id);
        record->SceneObject = Engine::ObjectRef<Engine::GameObject>(d->gameObject());
        // The move empties the local pointer, so the id and the scene object have to be used and
        // set before this line.
        records.push_back(std::move(record));
        return d;
    }
    // The order matters: the frame must exist before SetAvatarFrame can place it by id, and the
    // row is given the frame it stands for. Passing false for mine makes it another user's avatar.
    Dragger* Avatar(std::int64_t id, bool mine = true) {
        Dragger* frame = view->AddAvatarDragger(mine, id);
        view->SetAvatarFrame(id, {0, 0, 0}, {0, 0, 0}, 1);
        view->AddAvatarItem(id, mine, frame);
        return frame;
    }
    CoordConfirmMode* Mode() const { return view->coordConfirmMode.Get(); }
    // The decoration rows, top of the list first, by their text.
    Strings Rows() {
        // Children without a row component and rows that are switched off are left out, so the
        // result holds just what a user would see in the list.
        Strings rows;
        for (Engine::Transform* child : Mode()->decoListParent->children())
            if (auto* row = child->gameObject()->GetComponent<CoordConfirmDecoItem>())
                if (child->gameObject()->activeSelf()) rows.push_back(ValueOfId(row->Id()));
        return rows;
    }
    std::string ValueOfId(const std::string& id) {
        const DecoItem* record = Find(id);
        return record ? record->Value.value_or("?") : "?";
    }
    // The editable layer bottom to top, by text.
    Strings Layer() {
        // Later children are drawn over earlier ones, so this order runs opposite to Rows: texts
        // added as a, b, c read a, b, c here and c, b, a in the list.
        Strings order;
        for (Engine::Transform* child : view->stickerParent->children())
            order.push_back(ValueOf(child->gameObject()->GetComponent<Dragger>()));
        return order;
    }
    // The screen point (y up) of an element's centre.
    static Vector2 ScreenOf(Dragger* d) {
        // The world position can stand as a screen point only because the constructor made canvas
        // units and pixels equal.
        const Vector3 p = d->transform()->position();
        return {p.x, p.y};
    }
    // An object of the screen by name, at any depth.
    Engine::GameObject* Named(const char* name) const {
        // The true argument includes inactive objects, so a hidden control is still found and can
        // be told apart from a missing one. With several objects of one name the first in the walk
        // wins.
        for (Engine::Transform* t : view->gameObject()->GetComponentsInChildren<Engine::Transform>(true))
            if (t->gameObject()->name() == name) return t->gameObject();
        return nullptr;
    }
    // An unknown name fails the test here. If it merely returned false, a misspelt name would
    // satisfy every check that something is hidden. The answer is also false when the object
    // itself is on but a parent is off.
    bool Shown(const char* name) const {
        Engine::GameObject* found = Named(name);
        EXPECT_NE(found, nullptr) << name;
        return found && found->activeInHierarchy();
    }

    Vector2 previousCanvas;
    Engine::InputSimulator input{clock};
    CoordConfirm* view = nullptr;
    // Each record has its own allocation, so pointers handed out by Find stay valid when the
    // vector grows. The screen is given such pointers through getDecoItem and SetModifiedDecoItem.
    std::vector<std::unique_ptr<DecoItem>> records;
    Strings log;
    std::vector<UiEvent> codes;
    Engine::CompositeDisposable subscriptions;
};

// Both kinds run on the same screen, so the second round also shows that another Setup swaps the
// buttons and starts the waiting second afresh.
TEST_F(CoordConfirmTest, ThePostOrOkButtonShowsForThePostKindAndIgnoresTapsForTheFirstSecond) {
    for (const bool isMulti : {false, true}) {
        Open(false, false, isMulti);
        // Drops the Save code of the first round, which would otherwise make the check for an
        // empty list fail in the second.
        codes.clear();
        ExButton* shown = isMulti ? view->okButton.Get() : view->postButton.Get();
        ExButton* other = isMulti ? view->postButton.Get() : view->okButton.Get();
        EXPECT_TRUE(shown->gameObject()->activeSelf()) << isMulti;
        EXPECT_FALSE(other->gameObject()->activeSelf()) << isMulti;
        // The two advances stand on either side of the limit: at 0.9 seconds after Open the tap is
        // ignored, at 0.9 + 0.2 = 1.1 seconds it is taken.
        clock.AdvanceSeconds(0.9);
        Click(shown);
        Click(other);
        EXPECT_TRUE(codes.empty()) << isMulti;
        clock.AdvanceSeconds(0.2);
        Click(shown);
        EXPECT_EQ(codes, std::vector<UiEvent>{isMulti ? UiEvent::SaveMulti : UiEvent::Save}) << isMulti;
    }
}

TEST_F(CoordConfirmTest, InAMashupNothingIsTouchableInAnyEditTargetAndOnlyTheReplaceButtonShows) {
    Open(false, true);
    Dragger* mine = Avatar(1);
    Text("own");
    TakenOver("theirs");
    for (const char* name : {"presetBtn", "filterBtn", "addAvatarBtn"}) EXPECT_FALSE(Shown(name)) << name;
    EXPECT_TRUE(Shown("replaceAvatarBtn"));
    EXPECT_TRUE(Shown("mashupCaution"));
    for (const DecoMode mode : {DecoMode::Avatar, DecoMode::Deco, DecoMode::AvatarAndDeco}) {
        Mode()->OnSelectMode(mode);
        EXPECT_FALSE(mine->isEnable()) << Engine::Enums::ToString(mode);
        // Own decorations and taken-over ones can sit under different parents, so both are walked.
        // The loop body relies on each child being a dragger and would dereference null if another
        // object were placed there.
        for (Engine::RectTransform* layer : {view->stickerParent.Get(), view->fixStickerParent.Get()})
            for (Engine::Transform* child : layer->children())
                EXPECT_FALSE(child->gameObject()->GetComponent<Dragger>()->isEnable())
                    << Engine::Enums::ToString(mode) << " " << ValueOf(child->gameObject()->GetComponent<Dragger>());
    }
    view->EnableAvatarDragger(1);
    EXPECT_FALSE(mine->isEnable()) << "a row tap does not free an avatar of a mash-up";
}

TEST_F(CoordConfirmTest, TheDecorationTargetSelectsTheTopmostAndFlashesEveryFrame) {
    Open(false, false);
    Dragger* avatar = Avatar(1);
    Mode()->OnSelectMode(DecoMode::Deco);
    EXPECT_EQ(Dragger::Current(), nullptr) << "no decoration, nothing selected";
    EXPECT_FALSE(avatar->isEnable());

    // Elements of a braced list are evaluated from left to right, so "a" is added first and lowest
    // and "c" last and topmost. That is why back() is the expected selection below.
    std::vector<Dragger*> decos{Text("a", -200), Text("b"), Text("c", 200)};
    // Clears the selection and the frame objects that adding the texts may have left on, so that
    // what is checked next comes from OnSelectMode alone.
    Dragger::ReleaseCurrent(nullptr);
    for (Dragger* d : decos) d->inActiveObj->SetActive(false);
    Mode()->OnSelectMode(DecoMode::Deco);
    EXPECT_EQ(Dragger::Current(), decos.back());
    EXPECT_TRUE(Mode()->FindDecoItem(decos.back()->Id())->IsSelected());
    EXPECT_FALSE(Mode()->FindDecoItem(decos.front()->Id())->IsSelected());
    for (Dragger* d : decos) {
        EXPECT_TRUE(d->isEnable()) << ValueOf(d);
        EXPECT_TRUE(d->GetSelectFrameEnable()) << ValueOf(d);
    }
    // The fade runs on the test clock, and 1.1 seconds is enough for the frames of the unselected
    // decorations to reach alpha 0.
    clock.AdvanceSeconds(1.1);
    // The others' frames fade out; the current one's stays.
    EXPECT_FLOAT_EQ(decos.front()->inActiveObj->GetComponent<Engine::CanvasGroup>()->alpha(), 0);
    EXPECT_FALSE(avatar->isEnable());

    // Switching the target has to work both ways: the avatar becomes touchable and current while
    // every decoration loses its touch.
    Mode()->OnSelectMode(DecoMode::Avatar);
    EXPECT_TRUE(avatar->isEnable());
    EXPECT_EQ(Dragger::Current(), avatar) << "the first own avatar becomes current";
    for (Dragger* d : decos) EXPECT_FALSE(d->isEnable()) << ValueOf(d);
}

TEST_F(CoordConfirmTest, LayerModeListsTheOwnDecorationsTopmostFirstAndKeepsTakenOverOnesUntouchable) {
    // Opened as a mash-up on purpose. The edit targets leave nothing touchable there, but layer
    // mode does free the own decorations, as the assertion on the first text shows.
    Open(false, true);
    Text("first");
    Dragger* theirs = TakenOver("theirs");
    Text("second");
    EXPECT_FALSE(theirs->isEnable());
    Mode()->OnLayerModeChange(true);
    // Three decorations exist but only two rows: the taken-over one gets none, and the own ones
    // appear in reverse order of adding.
    EXPECT_EQ(Rows(), (Strings{"second", "first"}));
    EXPECT_EQ(Mode()->DecoListCount(), 2);
    EXPECT_FALSE(theirs->isEnable());
    // This flag is static and is still set when the test ends. The fixture's destructor clears it
    // for the next test.
    EXPECT_TRUE(Dragger::IsFixSibling());

    // A locked row ignores taps and its decoration; unlocking frees it again.
    Dragger* first = view->stickerParent->GetChild(0)->gameObject()->GetComponent<Dragger>();
    ASSERT_TRUE(first->isEnable());
    CoordConfirmDecoItem* row = Mode()->FindDecoItem(first->Id());
    // The same button locks and unlocks. The lock must reach both places, the record's IsLocked
    // and the dragger's touch, because the first is data and the second is what the user feels.
    Click(row->lockBtn.Get());
    EXPECT_TRUE(Find(first->Id())->IsLocked);
    EXPECT_FALSE(first->isEnable());
    // Emptied so that the next check sees only the tap on the locked row, which must not reach
    // onTapDeco.
    log.clear();
    Click(row->selectBtn.Get());
    EXPECT_TRUE(log.empty());
    Click(row->lockBtn.Get());
    EXPECT_TRUE(first->isEnable());
    Click(row->selectBtn.Get());
    EXPECT_EQ(log, Strings{"tap first"});
    EXPECT_EQ(Dragger::Current(), first);
}

TEST_F(CoordConfirmTest, ReEditingReportsOnlyARealChange) {
    Open(false, false);
    Dragger* d = Text("hello");
    ASSERT_NE(d, nullptr);
    struct Case {
        const char* name;
        std::int32_t type;
        std::string text;
        Color color;
        Strings reported;
    };
    // The cases run in order on one decoration, and each starts from what the one before left in
    // the record. The third returns from style 2 to 0 and also changes the text, and the fifth
    // equals the fourth and so reports nothing. Reordering them changes the expected reports.
    const Case cases[] = {
        {"unchanged", 0, "hello", Clear, {}},
        {"another stamp style", 2, "hello", Clear, {"textchange hello 2"}},
        {"new text", 0, "hello!", Clear, {"textchange hello! 0"}},
        {"new colour", 1, "hello", {1, 0, 0, 1}, {"textchange hello 1"}},
        {"as it now stands", 1, "hello", {1, 0, 0, 1}, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        // Marks the record as the one being edited, which turns the next AddText into a change of
        // that decoration. The mark lasts for one add, so it is set again in every round.
        view->SetModifiedDecoItem(Find(d->Id()));
        Dragger* again = view->AddText(c.type, c.text, c.color, Clear, 0, 0, 1, 0, false, false, false);
        // The same dragger must come back, and the layer must still hold one child, so a re-edit
        // never leaves a second copy behind.
        EXPECT_EQ(again, d) << c.name;
        EXPECT_EQ(log, c.reported) << c.name;
        EXPECT_EQ(view->stickerParent->childCount(), 1u) << c.name;
    }
    // Five re-edits went through AddText, but onAddDeco ran only for the first text.
    EXPECT_EQ(records.size(), 1u);
    // The next add after a re-edit is a new decoration again.
    EXPECT_NE(Text("next"), d);
    EXPECT_EQ(records.size(), 2u);
    // An empty text and a hash tag that is only the "#" sign create nothing: both return null and
    // leave the record count at 2.
    EXPECT_EQ(view->AddText(0, "", Clear, Clear, 0, 0, 1, 0, false, false, false), nullptr);
    EXPECT_EQ(view->AddHashTag(0, "#", Clear, Clear, 0, 0, 1, 0, false, false, false), nullptr);
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(CoordConfirmTest, ADecorationDroppedOutsideThePictureComesBackToTheCentreAndIsStoredThere) {
    Open(false, false);
    Dragger* d = Text("away", 0, 300);
    // Taken before the drag, as the element's position is where the finger has to go down.
    const Vector2 at = ScreenOf(d);
    log.clear();
    // Over the header, above the picture.
    input.Drag(at, {at.x + 20, 1320}, 12);
    EXPECT_FALSE(Shown("remover")) << "the drop area goes with the last drag";
    EXPECT_EQ(d->transform()->localPosition(), Vector3(0, 0, 0));
    ASSERT_FALSE(log.empty());
    // Only the first and last entries are fixed, so the drag may log more in between. The last one
    // carries the centre, which proves that the position was reported after the element came back
    // and not where it was dropped.
    EXPECT_EQ(log.front(), "dragstart away");
    EXPECT_EQ(log.back(), "update away 0 0");

    // A drop inside stays where it was let go.
    log.clear();
    const Vector2 centre = ScreenOf(d);
    // The element starts from the centre again, so moving the finger by 100 and -100 should leave
    // it near (100, -100). The margin of 15 allows for finger travel that the element does not
    // follow.
    input.Drag(centre, {centre.x + 100, centre.y - 100}, 12);
    const Vector3 kept = d->transform()->localPosition();
    EXPECT_NEAR(kept.x, 100, 15);
    EXPECT_NEAR(kept.y, -100, 15);
}

// The colour is checked in two places, on the drawn text and in the record. If the record kept the
// transparent value, it would no longer describe what is on the screen.
TEST_F(CoordConfirmTest, ABalloonWithTransparentBlackTextTakesItsDefaultColour) {
    Open(false, false);
    const Tamsine::BalloonData* entry = view->spriteHolder->Get("simple_01");
    ASSERT_NE(entry, nullptr);
    for (const auto& [given, expected] : std::vector<std::pair<Color, Color>>{{Clear, entry->DefaultColor},
                                                                              {{1, 0, 0, 1}, {1, 0, 0, 1}}}) {
        Dragger* d = view->AddBalloon({}, "simple_01", "hi", given, Tamsine::Coord::TextSize::M, HAlign::Center, 0, 0, 1,
                                      0, false, false, false, false);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->gameObject()->GetComponent<Tamsine::Balloon>()->text->color(), expected);
        EXPECT_EQ(Find(d->Id())->TextColor, expected);
        EXPECT_EQ(Find(d->Id())->BalloonKey, "simple_01");
    }
    // An unknown key gives null and adds no record, so the count below stays at the two balloons
    // made in the loop.
    EXPECT_EQ(view->AddBalloon({}, "no_such_key", "hi", Clear, Tamsine::Coord::TextSize::M, HAlign::Center, 0, 0, 1, 0,
                               false, false, false, false),
              nullptr);
    EXPECT_EQ(records.size(), 2u);
}

// The list counts rows from the top while the layer counts children from the bottom, so with three
// decorations row r is child 2 - r. Moving row 0 to row 2 therefore takes "c" from child 2 to
// child 0 and gives c, a, b.
TEST_F(CoordConfirmTest, MovingTheTopRowToTheBottomDrawsItLowestAndReportsTheRows) {
    Open(false, false);
    Text("a");
    Text("b");
    Text("c");
    ASSERT_EQ(Layer(), (Strings{"a", "b", "c"}));
    log.clear();
    view->OnDecoListMove(0, 2);
    EXPECT_EQ(Layer(), (Strings{"c", "a", "b"}));
    // The report uses row numbers as they were passed in, not child indices.
    EXPECT_EQ(log, Strings{"reorder 0 2"});
    // Row 2 (the lowest, "c") to row 1.
    view->OnDecoListMove(2, 1);
    // After the first move the rows read b, a, c. Moving row 2 to row 1 makes them b, c, a, which
    // is a, c, b from the bottom up.
    EXPECT_EQ(Layer(), (Strings{"a", "c", "b"}));
    // A row that does not exist moves nothing.
    view->OnDecoListMove(5, 0);
    EXPECT_EQ(Layer(), (Strings{"a", "c", "b"}));
}

// A second finger does not bring the controls back while the first one drags; a drag ends when
// its element stops being the current one, even though its finger lifts on the stamp's button.
// A stamp with a clear plate draws only its text, yet its plate still takes the tap.
TEST_F(CoordConfirmTest, AClearStampPlateIsNotDrawnButStillTakesTheTap) {
    // With the screen-wide gestures off, the tap below can select the stamp only through the event
    // system, that is, by the raycast hitting one of its graphics.
    Tamsine::Input::ScreenInput::Enable = false;
    Open(false, false);
    Dragger* a = Text("a", -200, 200);
    Dragger* b = Text("b", 200, -200);
    ASSERT_NE(a, nullptr);
    auto* plate = a->GetComponentInChildren<Tamsine::TextStamp>()->background.Get();
    ASSERT_NE(plate, nullptr);
    // Collects the draw commands of the whole canvas and looks for one that belongs to the given
    // graphic. This tells whether it is really drawn, which an active or enabled flag alone would
    // not.
    const auto drawn = [&](const Engine::Graphic* graphic) {
        Engine::UIDrawList list;
        graphic->canvas()->drawingCanvas()->CollectGraphics(list);
        return std::any_of(list.commands.begin(), list.commands.end(),
                           [&](const Engine::UIDrawCommand& c) { return c.graphic == graphic; });
    };
    EXPECT_FALSE(drawn(plate));
    input.Tap(ScreenOf(a));
    EXPECT_EQ(Dragger::Current(), a);
    // A style with a plate colour draws it.
    Dragger* c = view->AddText(static_cast<std::int32_t>(Tamsine::TextStampType::BlackWithBg), "c", Clear, Clear,
                               0, -400, 1, 0, false, false, false);
    ASSERT_NE(c, nullptr);
    // Gives the new stamp two frames before its draw commands are collected.
    input.Frames(2);
    EXPECT_TRUE(drawn(c->GetComponentInChildren<Tamsine::TextStamp>()->background.Get()));
    EXPECT_FALSE(drawn(b->GetComponentInChildren<Tamsine::TextStamp>()->background.Get()));
}

TEST_F(CoordConfirmTest, TheControlsStayHiddenWhileADragRunsAndComeBackWhenItEnds) {
    // The second finger taps here, rather than pinching the dragged element.
    Tamsine::Input::ScreenInput::Enable = false;
    Open(false, false);
    Dragger* a = Text("a", -200, 200);
    Dragger* b = Text("b", 200, -200);
    // Nothing is selected at the start, so it is the tap on the next line that makes "a" current
    // and lets the following drag move it.
    Dragger::ReleaseCurrent(nullptr);
    input.Tap(ScreenOf(a));
    const Vector2 pa = ScreenOf(a);
    // The finger goes 15 and then 30 pixels to the right with frames in between, so the movement
    // is seen as a drag and not as a jump or a tap.
    input.Down(0, pa);
    input.Frames(2);
    input.MoveTo(0, {pa.x + 15, pa.y});
    input.Frames(2);
    input.MoveTo(0, {pa.x + 30, pa.y});
    input.Frames(2);
    EXPECT_EQ(view->DraggingCount(), 1);
    EXPECT_FALSE(Shown("header"));
    EXPECT_FALSE(Shown("decoButtonGroup"));
    EXPECT_TRUE(Shown("remover"));
    EXPECT_TRUE(Mode()->IsCancellerLocked());

    // A tap of the second finger on the background keeps everything as it is.
    ExButton::SetAnyProcess(false);
    // The second argument is the finger. Finger 0 is still down on "a", so this tap has to use
    // finger 1.
    input.Tap({375, 300}, 1);
    EXPECT_FALSE(Shown("header"));
    EXPECT_EQ(Dragger::Current(), a);

    // A tap on b makes b current: a can no longer follow its finger, so its drag is over.
    log.clear();
    ExButton::SetAnyProcess(false);
    input.Tap(ScreenOf(b), 1);
    EXPECT_EQ(Dragger::Current(), b);
    EXPECT_EQ(view->DraggingCount(), 0);
    EXPECT_TRUE(Shown("header"));
    EXPECT_TRUE(Shown("decoButtonGroup"));
    EXPECT_FALSE(Shown("remover"));
    // Read from the element instead of being assumed to be -170, since it need not have followed
    // the full 30 pixels. The expected log entry is then built from the same rounded value.
    const float ax = a->transform()->localPosition().x;
    EXPECT_GT(ax, -200) << "a followed its finger";
    // The order is part of the check: the tap comes first, then b's unchanged position, and last
    // the final position of "a" as its drag is closed.
    EXPECT_EQ(log, (Strings{"tap b", "update b 200 -200",
                            "update a " + std::to_string(static_cast<int>(std::lround(ax))) + " 200"}));
    // Lifting the first finger after its drag has already been ended must not end it a second
    // time: the count stays at 0 and does not go below it.
    input.Up(0);
    input.Frames(2);
    EXPECT_EQ(view->DraggingCount(), 0);
    EXPECT_TRUE(Shown("header"));
    EXPECT_FALSE(Mode()->IsCancellerLocked()) << "unlocked a frame after the drag ended";
}

TEST_F(CoordConfirmTest, TheHideScopeHidesFramesAndControlsAndGivesBackWhatWasShown) {
    Open(false, false);
    Dragger* one = Avatar(1);
    Dragger* two = Avatar(2);
    Dragger* deco = Text("deco");
    // Sets up a mixture, with the frames of "one" and the text on and that of "two" off. Only with
    // both kinds present can the test tell restoring the earlier state from simply switching
    // everything on.
    one->ChangeCurrent(one, false);
    deco->SetSelectFrameEnable(true);
    ASSERT_TRUE(one->GetSelectFrameEnable());
    ASSERT_FALSE(two->GetSelectFrameEnable());
    Engine::Disposable scope = view->UiHideScope();
    EXPECT_FALSE(Shown("header"));
    EXPECT_FALSE(one->GetSelectFrameEnable());
    EXPECT_FALSE(deco->GetSelectFrameEnable());
    EXPECT_TRUE(one->isIgnoreScreenInput());
    EXPECT_TRUE(deco->isIgnoreScreenInput());
    // Added while the scope is open, so the scope has no earlier state for it.
    Dragger* three = Avatar(3);
    // Ending the scope undoes all three effects: the controls return, the frames go back to what
    // they were, and the draggers listen to screen input again.
    scope.Dispose();
    EXPECT_TRUE(Shown("header"));
    EXPECT_TRUE(one->GetSelectFrameEnable());
    EXPECT_FALSE(two->GetSelectFrameEnable());
    EXPECT_FALSE(three->GetSelectFrameEnable()) << "a frame added meanwhile stays hidden";
    EXPECT_TRUE(deco->GetSelectFrameEnable());
    EXPECT_FALSE(one->isIgnoreScreenInput());
    EXPECT_FALSE(deco->isIgnoreScreenInput());

    // A scope ended after the screen went does nothing.
    Engine::Disposable late = view->UiHideScope();
    // The advance lets the disposal of the screen take effect before the scope ends. From here on
    // the view pointer must not be used, so nothing may be added below that touches it.
    view->Dispose();
    clock.Advance();
    late.Dispose();
}

TEST_F(CoordConfirmTest, TheBackKeyAsksForAvatarEditingAndLeavesTheScreenOpen) {
    Open(false, false);
    // The key goes in through the layers and not the screen, so this covers the routing too. True
    // means that something handled it.
    EXPECT_TRUE(layers->OnBack());
    EXPECT_EQ(codes, std::vector<UiEvent>{UiEvent::MenuCustomAvatar});
    EXPECT_FALSE(view->Closed());
}

TEST_F(CoordConfirmTest, AvatarFramesTurnAboutTheirFeetAndCountAsOutsideOnceOffThePicture) {
    // Opened as a mix because avatar 2 belongs to another user, and such a frame is shown only
    // there.
    Open(true, false);
    Avatar(1);
    Avatar(2, false);
    struct Case {
        Vector3 pos;
        bool outside;
    };
    // Half of the 750 wide canvas is 375, yet a frame at x 500 or -520 still counts as inside,
    // because its centre may pass the edge while part of it is in the picture. At 600 it has left.
    // The last case is a position far beyond any real one.
    for (const Case& c : {Case{{0, 0, 0}, false}, Case{{500, 0, 0}, false}, Case{{-520, 300, 0}, false},
                          Case{{600, 0, 0}, true}, Case{{0, -900, 0}, true}, Case{{1e9f, 0, 0}, true}}) {
        view->SetAvatarFrame(1, c.pos, {0, 0, 0}, 1);
        EXPECT_EQ(view->IsOutsideScreen(1), c.outside) << c.pos.x << " " << c.pos.y;
    }
    // An id without a frame counts as not outside.
    EXPECT_FALSE(view->IsOutsideScreen(99));
    // Facing forward the frame turns the other way than the avatar's z angle; mirrored the same way.
    for (const auto& [rotateY, expected] : {std::pair{0.0f, -30.0f}, std::pair{180.0f, 30.0f}}) {
        view->SetAvatarFrame(1, {0, 0, 0}, {0, rotateY, 30}, 2);
        Dragger* frame = view->GetDragger(1);
        // Euler angles are read back in the range 0 to 360, so a turn of -30 arrives as 330.
        // Subtracting 360 from values over 180 makes it comparable with the signed expectation.
        float z = frame->transform()->localEulerAngles().z;
        if (z > 180) z -= 360;
        EXPECT_NEAR(z, expected, 0.01) << rotateY;
        EXPECT_FLOAT_EQ(frame->transform()->localScale().x, 2);
    }
    // A scale of 50 is cut to the dragger's maximum and not refused.
    view->SetAvatarFrame(1, {0, 0, 0}, {0, 0, 0}, 50);
    EXPECT_FLOAT_EQ(view->GetDragger(1)->transform()->localScale().x, Dragger::MaxSize);

    // Another user's frame shows only in a mix; removing a frame drops its row too.
    EXPECT_TRUE(view->GetDragger(2)->gameObject()->activeSelf());
    view->OnRemoveAvatar(2);
    EXPECT_EQ(view->GetDragger(2), nullptr);
    EXPECT_EQ(Mode()->AvatarItem(2), nullptr);
    EXPECT_EQ(view->AvatarDraggerInfoList().size(), 1u);

    // A frame that destroyed itself (a drop on a remover the presenter ignored) is skipped by
    // every later pass over the frames.
    Engine::Object::Destroy(view->GetDragger(1)->gameObject());
    input.Frames(1);
    EXPECT_EQ(view->GetDragger(1), nullptr);
    // The calls from here to the end have no checks of their own. They pass by getting through
    // their loops over the frames without touching the destroyed one.
    view->OnLayerModeChange(true);
    view->OnLayerModeChange(false);
    view->EnableAvatarDragger(1);
    view->UiHideScope().Dispose();
}

TEST_F(CoordConfirmTest, ThePictureShowsTheRigsTextureMadeAtThePicturesSize) {
    Engine::GameObject* rigObject = Engine::GameObject::Create("Rig");
    auto* rig = rigObject->AddComponent<Tamsine::Post::PostCameraManager>();
    // The rig starts with an 8 by 8 texture, so the 750 by 1084 found later can only come from
    // Setup.
    rig->Init(rigObject->transform(), [] { return Engine::RenderTexture::GetTemporary(8, 8, 32); });
    // A fractional picture size is cut to whole pixels.
    static_cast<Engine::RectTransform*>(view->rawAvatarRender->transform())->SetSizeDelta({750.6f, 1084.9f});
    Tamsine::UI::CoordConfirmCallbacks callbacks;
    // The callbacks are left empty, as this test adds no decorations and makes no touches.
    view->Setup(false, false, false, false, rig, std::move(callbacks));
    ASSERT_NE(rig->MainRenderTexture(), nullptr);
    EXPECT_EQ(rig->MainRenderTexture()->width(), 750);
    EXPECT_EQ(rig->MainRenderTexture()->height(), 1084);
    EXPECT_EQ(rig->MainRenderTexture()->depth(), 32);
    // The picture must show the very texture object the rig renders into, not another one of equal
    // size.
    EXPECT_EQ(view->rawAvatarRender->texture(), rig->MainRenderTexture().get());
    // Once the screen is gone the rig's next texture is the standard picture again.
    view->Dispose();
    clock.Advance();
    // Runs with the screen already destroyed, so the rig must get through a texture change without
    // it.
    rig->ChangeRenderTexture([] { return Engine::RenderTexture::GetTemporary(8, 8, 32); });
    Engine::Object::DestroyImmediate(rigObject);
}

TEST_F(CoordConfirmTest, ADecorationDroppedOnTheDropAreaIsRemovedAndReported) {
    Open(false, false);
    // The sticker stays on the screen during both removals.
    Dragger* sticker = view->AddSticker("https://gif.example/cat.gif", 0, 0, 1, 0, false, false, false);
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(Find(sticker->Id())->DecoType, Tamsine::Coord::DecoType::Giphy);
    // Objects without a text stamp report no stamp style; a stamp reports its own.
    struct Case {
        Dragger* deco;
        std::string reported;
    };
    // Both cases are built before the loop body first runs, so the balloon and the text stand on
    // the screen together while the first one is dragged away. They are placed apart so that each
    // press hits its own element.
    for (const Case& c : {Case{view->AddBalloon({}, "simple_01", "bye", Clear, Tamsine::Coord::TextSize::M,
                                                HAlign::Center, -200, 200, 1, 0, false, false, false, false),
                               "remove bye -1"},
                          Case{view->AddText(2, "gone", Clear, Clear, 100, -200, 1, 0, false, false, false), "remove gone 2"}}) {
        ASSERT_NE(c.deco, nullptr);
        // Layer mode is switched on just long enough to show that the decoration has a row.
        // Without this the later check that the row is gone would prove little.
        Mode()->OnLayerModeChange(true);
        // Copied, because the dragger is destroyed before the id is used again for the row check.
        const std::string id = c.deco->Id();
        ASSERT_NE(Mode()->FindDecoItem(id), nullptr);
        Mode()->OnLayerModeChange(false);
        // A tracked reference turns false once its object is destroyed. The plain pointer in the
        // case would only dangle.
        Engine::ObjectRef<Dragger> ref(c.deco);
        c.deco->ChangeCurrent(c.deco, false);
        log.clear();
        const Vector2 at = ScreenOf(c.deco);
        // The small steps of 20 pixels start the drag and bring up the drop area. Only then does
        // the finger move onto it, as the area is not shown before a drag.
        input.Press(at);
        input.Frames(2);
        input.MoveTo(0, {at.x, at.y - 20});
        input.Frames(2);
        input.MoveTo(0, {at.x, at.y - 40});
        input.Frames(2);
        EXPECT_TRUE(Shown("remover")) << c.reported;
        // Over the drop area along the bottom.
        input.MoveTo(0, {375, 60});
        input.Frames(3);
        input.Release();
        // Gives the destruction of the dropped element one more step before the reference is
        // checked.
        clock.Advance();
        EXPECT_FALSE(ref) << c.reported;
        ASSERT_FALSE(log.empty()) << c.reported;
        EXPECT_EQ(log.back(), c.reported);
        EXPECT_EQ(Mode()->FindDecoItem(id), nullptr) << c.reported;
        EXPECT_FALSE(Shown("remover")) << c.reported;
        EXPECT_TRUE(Shown("header")) << c.reported;
    }
}

TEST_F(CoordConfirmTest, EnabledButtonsTakeTheOnColourAndDisabledOnesTheOffColour) {
    Open(false, false);
    struct Case {
        const char* name;
        // A pointer to the member function lets one loop drive three different switches on the
        // same screen.
        void (CoordConfirm::*enable)(bool);
        ExButton* button;
    };
    for (const Case& c : {Case{"clear", &CoordConfirm::EnableDecoClearBtn, view->decoClearBtn.Get()},
                          Case{"undo", &CoordConfirm::EnableDecoPrevButton, view->decoPrevBtn.Get()},
                          Case{"add avatar", &CoordConfirm::EnableAddAvatarButton, view->addAvatarBtn.Get()}})
        for (const bool on : {true, false}) {
            (view->*c.enable)(on);
            EXPECT_EQ(c.button->IsInteractable(), on) << c.name;
            // Compares palette ids and not colours, so the check does not depend on which palette
            // is active.
            EXPECT_EQ(c.button->gameObject()->GetComponent<Brivel::Figma::FillColorSetter>()->paletteId(),
                      on ? view->onColor.id : view->offColor.id)
                << c.name;
        }
    // Setup leaves clear and undo off; only a mix shows the restore button.
    Open(true, false);
    EXPECT_FALSE(view->decoClearBtn->IsInteractable());
    EXPECT_FALSE(view->decoPrevBtn->IsInteractable());
    EXPECT_TRUE(Shown("decoRestoreBtn"));
    Open(false, false);
    EXPECT_FALSE(Shown("decoRestoreBtn"));
}

TEST_F(CoordConfirmTest, TheAvatarTabFreesTheUnlockedAvatarsAndTheDecorationTabTheDecorations) {
    Open(false, false);
    Dragger* one = Avatar(1);
    Dragger* two = Avatar(2);
    Dragger* deco = Text("deco");
    Mode()->OnLayerModeChange(true);
    std::vector<std::optional<Engine::Rect>> anchors;
    subscriptions.Add(view->TutorialDecoListSubject().Subscribe(
        [&anchors](const std::optional<Engine::Rect>& rect) { anchors.push_back(rect); }));
    Mode()->OnCustomModeChange(false);
    EXPECT_TRUE(one->isEnable());
    // Locks the first avatar through its row button, while that avatar is still free.
    Click(Mode()->AvatarItem(1)->lockBtn.Get());
    ASSERT_TRUE(view->IsAvatarLocked(1));
    // Goes to the decoration tab and back, so that the avatar tab decides again which avatars to
    // free, this time with one of them locked.
    Mode()->OnCustomModeChange(true);
    Mode()->OnCustomModeChange(false);
    EXPECT_FALSE(one->isEnable()) << "locked";
    EXPECT_TRUE(two->isEnable());
    EXPECT_EQ(Dragger::Current(), two) << "the last own avatar";
    EXPECT_FALSE(deco->isEnable());
    ASSERT_FALSE(anchors.empty());
    // The avatar tab sends an empty anchor, since the decoration list is not on show there.
    EXPECT_FALSE(anchors.back().has_value());
    Mode()->OnCustomModeChange(true);
    EXPECT_FALSE(two->isEnable());
    EXPECT_TRUE(deco->isEnable());
    // A row tap in layer mode frees only that avatar.
    view->EnableAvatarDragger(2);
    EXPECT_TRUE(two->isEnable());
    EXPECT_FALSE(one->isEnable());
    // The call is not simply ignored for a locked avatar: it frees nothing, but it still takes the
    // touch away from the second one.
    view->EnableAvatarDragger(1);
    EXPECT_FALSE(one->isEnable()) << "a locked avatar stays untouchable";
    EXPECT_FALSE(two->isEnable());
}

TEST_F(CoordConfirmTest, TheDecorationListsAnchorStandsWhileTheCustomModeShowsDecorations) {
    Open(false, false);
    std::vector<std::optional<Engine::Rect>> anchors;
    subscriptions.Add(view->TutorialDecoListSubject().Subscribe(
        [&anchors](const std::optional<Engine::Rect>& rect) { anchors.push_back(rect); }));
    // Three outcomes are kept apart: an empty optional means nothing was sent, true means the last
    // message held a rectangle, and false means the last message cleared it.
    const auto last = [&anchors] { return anchors.empty() ? std::optional<bool>{} : anchors.back().has_value(); };
    // Without decorations the custom mode has no list to point at.
    Mode()->OnLayerModeChange(true);
    // Either sending nothing or sending an empty anchor is accepted here. Only a rectangle would
    // be wrong.
    EXPECT_NE(last(), std::optional<bool>(true));
    Mode()->OnLayerModeChange(false);
    // Forgets the messages so far, so that the next check sees only what adding the text sends.
    anchors.clear();
    Text("deco");
    EXPECT_EQ(last(), std::optional<bool>{}) << "a decoration added outside the custom mode changes no mode";
    // Entering the custom mode ends on the list's anchor, not on its tab's refresh.
    Mode()->OnLayerModeChange(true);
    EXPECT_EQ(last(), std::optional<bool>(true));
    Mode()->OnCustomModeChange(false);
    EXPECT_EQ(last(), std::optional<bool>(false)) << "the avatar tab hides the list";
    Mode()->OnCustomModeChange(true);
    EXPECT_EQ(last(), std::optional<bool>(true)) << "the decoration tab shows it again";
    Mode()->OnLayerModeChange(false);
    EXPECT_EQ(last(), std::optional<bool>(false));
}

TEST_F(CoordConfirmTest, TheFinishScreenDrawsItsButtonsFramesAndDecorations) {
    // The words are read back from the picture by text recognition, so the test is skipped where
    // that is not installed.
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    // The palette must be active before the screen is drawn, and the off colour is looked up in it
    // by id further down.
    ASSERT_TRUE(Engine::ColorPaletteStore::SetActivePalette("Default"));
    Engine::CameraRenderer::Install();
    Engine::CanvasDrawSource::Install();
    // The decorations' words are native texts: drawn, as on a phone, in place of the recording stand-in.
    auto drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    // The order matters: the running service is ended, the drawing plugin registered, and only
    // then is the service started again, so that it finds the new plugin. The registration object
    // must live until the end of the test.
    Brivel::UI::NativeTextService::Dispose();
    Engine::Platform::AndroidClassRegistration drawingRegistration = drawing->Register();
    Brivel::UI::NativeTextService::Init({750, 1334});
    Open(false, false);
    // The rig's picture stands in as a plain light texture.
    auto picture = Engine::Texture2D::Create(750, 1084);
    // SetPixels needs one colour for each pixel, so the vector's length has to match the size
    // given to Create.
    picture->SetPixels(std::vector<Color>(750 * 1084, Color(0.75f, 0.85f, 0.95f, 1)));
    picture->Apply();
    view->rawAvatarRender->SetTexture(picture);
    Dragger* first = Avatar(1);
    view->SetAvatarFrame(1, {-160, -100, 0}, {0, 0, 0}, 1);
    Avatar(2);
    view->SetAvatarFrame(2, {160, -100, 0}, {0, 0, 10}, 1);
    view->AddText(1, "なつコーデ", Clear, Clear, 0, 380, 1, 0, false, false, false);
    view->AddBalloon({}, "simple_01", "かわいい", Clear, Tamsine::Coord::TextSize::M, HAlign::Center, -150, 200, 1, 0,
                     false, false, false, false);
    // Makes the first avatar current, so that one frame is certain to be in its selected state
    // when the picture is taken.
    first->ChangeCurrent(first, false);
    // Lets the frame fades finish. They are over after 1.1 seconds in the test of the decoration
    // target.
    clock.AdvanceSeconds(1.2);
    Engine::CameraRenderer::RenderFrame();
    const auto file = ScreenText::PictureFolder() / "coord_confirm.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    EXPECT_TRUE(ScreenText::Shows(file, {"投稿する", "戻る", "スタンプ", "テキスト", "吹き出し", "シンプル操作", "なつコーデ"}));
    // The disabled undo button shows its off colour, not dimmed further, and its white label undimmed.
    ASSERT_FALSE(view->decoPrevBtn->IsInteractable());
    const std::optional<Color> off = Engine::ColorPaletteStore::GetColor(view->offColor.id);
    ASSERT_TRUE(off.has_value());
    const std::shared_ptr<Engine::Texture2D> screen = Engine::Screenshot::CaptureAsTexture();
    ASSERT_TRUE(screen);
    // Corner 0 is the lower left and corner 2 the upper right. As canvas units are pixels, they
    // can be used directly as pixel positions in the capture.
    const auto corners = static_cast<Engine::RectTransform*>(view->decoPrevBtn->transform())->GetWorldCorners();
    // Sampled 4 pixels in from the corner, clear of the button's edge and away from the label in
    // its middle.
    const Engine::Color32 fill(screen->GetPixel(static_cast<int>(corners[0].x) + 4, static_cast<int>(corners[0].y) + 4));
    const Engine::Color32 expected(*off);
    // The differences of the three channels are added up, and a sum of 6 leaves room for rounding
    // on the way through the renderer.
    EXPECT_LE(std::abs(fill.r - expected.r) + std::abs(fill.g - expected.g) + std::abs(fill.b - expected.b), 6)
        << "fill " << fill << " against the off colour " << expected;
    int white = 0;
    for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x)
        for (int y = static_cast<int>(corners[0].y); y < static_cast<int>(corners[2].y); ++y) {
            const Engine::Color32 c(screen->GetPixel(x, y));
            // The comparison adds 1 for each nearly white pixel. Pure white sums to 3 * 255 = 765,
            // so a limit of 740 accepts slightly softened strokes but not the fill or a dimmed
            // label.
            white += c.r + c.g + c.b > 740;
        }
    EXPECT_GT(white, 100) << "the label's strokes are drawn white";
    // The service is ended while the drawing plugin is still registered, as the registration goes
    // only when the function returns. The renderer is switched off as well, so later tests run
    // without drawing.
    Brivel::UI::NativeTextService::Dispose();
    Engine::CameraRenderer::Install(false);
}

}  // namespace
}  // namespace CoordConfirmTesting
