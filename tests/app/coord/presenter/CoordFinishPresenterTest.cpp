// The finish presenter over the editor, the real outfit model and the finish screen, under the
// test clock: avatar placement, taps, drags, pinches, turns, the remover, the event table and
// layout templates.

#include <cmath>
#include <set>

#include "app/avatar/Avatar.h"
#include "app/coord/DecoItem.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "engine/ui/Text.h"
#include "app/ui/deco/Dragger.h"
#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/RotateProcessor.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/support/screen/ScreenText.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"

namespace CoordPresenterTesting {
namespace {

using Tamsine::Dragger;
using Tamsine::Coord::CoordFinishPresenter;
using Vec = Engine::Vector3;

// The template row the layout tests select. Its two slots put the avatars at x -3 and x 3 in the
// placement space, as the template test below checks.
constexpr const char* Couple1 = "R00001-S-001-couple01";

// Opens the editor through the base fixture and then calls the finish presenter's handlers
// directly, as the screen's movers and buttons would. A placement lives in several places, and
// most tests compare them: the avatar's body in the scene, its mover on the finish screen, the
// presenter's tables of positions and turn offsets, and the draft stored for the current page.
// What the presenter publishes is collected in fromFinish, which tests clear just before the
// action they look at.
class CoordFinishPresenterTest : public CoordPresenterTest {
protected:
    void TearDown() override {
        // The subscription's callback captures this fixture and appends to fromFinish, so it ends
        // before the presenter that raises the events is destroyed.
        finishHeard.Dispose();
        // The flag is static and outlives the fixture. Without this reset, the layer mode test
        // would leave the movers of later tests in the same process fixed in their order.
        Dragger::SetIsFixSibling(false);
        // The editor goes before the tutorial it was handed.
        presenter.reset();
        // The hint presenter was built over *hintRecord, so it goes before the record, and the
        // record goes before the base fixture whose database accessor it was made from.
        hints.reset();
        hintRecord.reset();
        CoordPresenterTest::TearDown();
    }
    // Hands the editor a tutorial over the user's own record.
    void UseHints() {
        hintRecord = std::make_unique<Tamsine::Tutorial::PostCreateTutorialModel>(site.db->TutorialDataAccessor());
        hints = std::make_unique<Tamsine::Tutorial::PostCreateTutorialPresenter>(Engine::Guid::NewGuid(), *hintRecord,
                                                                                 *layers);
        // A plain pointer without ownership: hints has to stay alive for as long as the editor
        // does, which the order in TearDown ensures. The tests call this before OpenFinish, since
        // the editor is created there.
        tutorialInUse = hints.get();
    }
    // The texts of the bubbles over the front layer's screens, the chooser's among them.
    std::vector<std::string> FrontBubbles() {
        std::vector<std::string> texts;
        for (auto* overlay : layers->GetAll<Tamsine::UI::Tutorial::TutorialOverlayPopup>(
                 LayerType::Front, SubLayerType::TutorialOverlayPopup)) {
            // A closed overlay that the layer still lists does not count, so a test can expect no
            // bubbles as soon as the hint has been closed.
            if (overlay->Closed()) continue;
            for (auto* pop : overlay->GetComponentsInChildren<Tamsine::UI::Tutorial::TutorialPopObject>(false))
                if (auto* text = pop->GetComponentInChildren<Engine::Text>(true)) texts.push_back(text->text());
        }
        return texts;
    }
    // The editor with the user's avatars 41 and 42 both in the picture (41 current), on the
    // finish screen.
    void OpenFinish(bool twoAvatars = true, NewPostType type = NewPostType::Avatar,
                    std::vector<Tamsine::SaveData::AvatarMoverUnit> movers = {}) {
        // The draft has to be saved before Open, because the editor starts from it. With
        // twoAvatars false, 42 is still in the outfit model but not shown in the picture.
        SaveTwoAvatarDraft(twoAvatars, std::move(movers));
        // A failed ASSERT leaves only this helper, not the test that called it, so the first lines
        // of a test can still run after a failed opening.
        ASSERT_TRUE(Open(type));
        model->Avatar().ChangeAvatar(41, false);
        Route(UiEvent::MenuConfirm);
        Frames(0.2);
        ASSERT_NE(Finish().CoordConfirm(), nullptr);
        // Subscribed only once the screen is open, so fromFinish does not hold the events raised
        // on the way here.
        finishHeard = Finish().UiEventObs().Subscribe([this](const UiEventPair& pair) { fromFinish.push_back(pair); });
    }
    // Reaches through the editor, so neither this nor Mover may be used after a test has reset the
    // presenter. Data and Body go through the model and still work then.
    CoordFinishPresenter& Finish() { return presenter->FinishPresenter(); }
    std::shared_ptr<Tamsine::Coord::AvatarData> Data(std::int64_t id) { return model->Avatar().GetAvatar(id); }
    Tamsine::Avatar* Body(std::int64_t id) { return Data(id)->Avatar(); }
    // Null when the avatar has no mover on the screen, but the finish screen itself must be open,
    // as it is dereferenced unchecked.
    Dragger* Mover(std::int64_t id) { return Finish().CoordConfirm()->GetDragger(id); }
    std::int64_t Current() const { return model->Avatar().CurrentMyAvatarData()->AvatarId; }
    // The stored placement of the avatar on the current page, or none.
    std::optional<Tamsine::SaveData::AvatarMoverUnit> Stored(std::int64_t id) {
        // The draft is kept per page and may not exist for this one. Both a missing draft and a
        // draft without the avatar come back as none, which is how the removal test sees that a
        // placement has gone.
        const auto units = model->GetMoverTempDraftData(model->CurrentPostIndex());
        if (!units) return std::nullopt;
        for (const auto& unit : *units)
            if (unit.AvatarId == id) return unit;
        return std::nullopt;
    }
    // Puts the items straight into the model instead of making them through the text maker, which
    // is enough for testing a count. The numbers in the ids restart at 0 with each call, so they
    // are unique only within one call.
    void AddDecos(Tamsine::Coord::DecoType type, int count) {
        std::vector<Tamsine::Coord::DecoItem> decos;
        for (int i = 0; i < count; ++i) {
            Tamsine::Coord::DecoItem deco;
            deco.Id = Engine::Enums::ToString(type) + std::to_string(i);
            deco.DecoType = type;
            deco.Value = "t";
            decos.push_back(deco);
        }
        model->DecoModel().Add(std::move(decos));
    }

    Engine::Disposable finishHeard;
    std::vector<UiEventPair> fromFinish;
    std::unique_ptr<Tamsine::Tutorial::PostCreateTutorialModel> hintRecord;
    std::unique_ptr<Tamsine::Tutorial::PostCreateTutorialPresenter> hints;
};

// An angle read back, in -180..180.
float Degrees(float angle) {
    // fmod keeps the sign and leaves less than one full turn, so one correction either way is
    // enough: 390 becomes 30, and -330 stays -330 here and becomes 30 below. Angles are compared
    // through this because the same turn can be read back as different numbers.
    float r = std::fmod(angle, 360.0f);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    return r;
}

// ---- the placement space

TEST_F(CoordFinishPresenterTest, MoverPositionsMapToAvatarPositionsOnTheFixedCamera) {
    OpenFinish();
    const Engine::Camera* camera = presenter->CameraManager()->MainCamera();
    ASSERT_NE(camera, nullptr);
    const Vec centre = Finish().ConvertAvatarPos({0, 0, 0}, 1);
    // The picture's centre is the camera's x; its feet stand half the frame below the centre:
    // (1084 - 600) / 2 pixels above the image's bottom, which the camera frames from y 5 below it.
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    // With an orthographic size of s, 242 of 1084 pixels is about 0.446 s above the lower edge, so
    // the feet stand at CameraAdjustY - 0.554 s.
    EXPECT_NEAR(centre.y, Tamsine::Coord::Define::CameraAdjustY - camera->orthographicSize() +
                              242 * 2 * camera->orthographicSize() / 1084.0f,
                1e-3f);
    // The camera frames twice its ortho size over the picture's height, and that times its aspect
    // over the width, whatever its target's pixel count.
    const float unitY = 2 * camera->orthographicSize() / 1084.0f;
    // The units for x and y are worked out separately, because the camera's aspect need not match
    // 750 to 1084. Using one unit for both would then put the expected x values off.
    const float unitX = 2 * camera->orthographicSize() * camera->aspect() / 750.0f;
    struct Case {
        Vec p;
        float scale;
        Vec shift;  // from the centre at scale 1, in pixels
    };
    // Shifts are written in picture pixels and turned into world units only when compared. At
    // scale 2 the 600 pixel frame is 1200 high and its lower edge drops by 300; at 0.5 it is 300
    // high and the edge rises by 150.
    const Case cases[] = {
        {{100, 0, 0}, 1, {100, 0, 0}},
        {{0, 200, 0}, 1, {0, 200, 0}},
        {{100, -50, 0}, 1, {100, -50, 0}},
        {{-375, 0, 0}, 1, {-375, 0, 0}},
        // A larger frame stands its feet lower: half the frame height per unit of scale.
        {{0, 0, 0}, 2, {0, -300, 0}},
        {{0, 0, 0}, 0.5f, {0, 150, 0}},
        // z is dropped.
        {{0, 0, 40}, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vec got = Finish().ConvertAvatarPos(c.p, c.scale);
        EXPECT_NEAR(got.x - centre.x, c.shift.x * unitX, 1e-3f) << c.p.x << "," << c.p.y << " @" << c.scale;
        EXPECT_NEAR(got.y - centre.y, c.shift.y * unitY, 1e-3f) << c.p.x << "," << c.p.y << " @" << c.scale;
        EXPECT_EQ(got.z, 0);
    }
    // Right and down of the centre: a larger x and a smaller y.
    const Vec rightDown = Finish().ConvertAvatarPos({120, -80, 0}, 1);
    // These two look at the directions alone and use neither unit, so they would still catch a
    // flipped axis if the unit formulas above were changed together with the code.
    EXPECT_GT(rightDown.x, centre.x);
    EXPECT_LT(rightDown.y, centre.y);
}

// The pivot is 5 * scale above the feet. Turning by z about it moves the feet by (5 * scale * sin
// z, 5 * scale * (1 - cos z)): scale 2 at 90 degrees gives (10, 10), and a half turn at scale 1
// puts them 10 higher. The reverse flag negates the angle, which changes the sign of x and leaves
// y alone, so 30 degrees reversed gives (-2.5, 0.67).
TEST_F(CoordFinishPresenterTest, TheRotationOffsetTurnsAboutAPivotFiveTimesTheScaleAbove) {
    OpenFinish();
    struct Case {
        float scale;
        float z;
        bool reverse;
        Vec expected;
    };
    const float s30 = std::sin(30 * 3.14159265f / 180), c30 = std::cos(30 * 3.14159265f / 180);
    const Case cases[] = {
        {1, 0, false, {0, 0, 0}},
        {1, 90, false, {5, 5, 0}},
        {1, -90, false, {-5, 5, 0}},
        {1, 180, false, {0, 10, 0}},
        {1, 30, false, {5 * s30, 5 - 5 * c30, 0}},
        {1, 30, true, {-5 * s30, 5 - 5 * c30, 0}},
        {2, 90, false, {10, 10, 0}},
        {0.5f, 90, true, {-2.5f, 2.5f, 0}},
    };
    for (const Case& c : cases) {
        // The scale is not an argument of the calculation, which reads it from the avatar's body,
        // so it has to be set before the call.
        Body(41)->SetScale(c.scale);
        const Vec got = Finish().CalcAvatarRotationOffset(41, {0, 0, c.z}, c.reverse);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.scale << " " << c.z << " " << c.reverse;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.scale << " " << c.z << " " << c.reverse;
        EXPECT_NEAR(got.z, c.expected.z, 1e-4f);
        // The call also files its result under the avatar's id. That table is what the displayed
        // position is later built from, so the two must be the same value and not merely close.
        EXPECT_EQ(Finish().AvatarRotateOffsets().at(41), got);
    }
}

// ---- pinches and turns

TEST_F(CoordFinishPresenterTest, TwoAvatarsSnapToOneSizeWithinSixHundredths) {
    OpenFinish();
    struct Case {
        float other;
        float pinch;
        float expected;
    };
    // A difference of 0.06 still snaps: 1.56 and 1.44 next to 1.5 both become 1.5. At 1.0601 next
    // to 1 the difference is 0.0601 and the pinch is kept as it is.
    const Case cases[] = {
        {1.0f, 1.05f, 1.0f},   {1.0f, 0.95f, 1.0f}, {1.5f, 1.56f, 1.5f}, {1.5f, 1.44f, 1.5f},
        {1.0f, 1.0601f, 1.0601f}, {1.0f, 0.9399f, 0.9399f}, {1.0f, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        Body(42)->SetScale(c.other);
        // The handler is called without pinching the mover itself, so the mover's scale follows
        // only where the presenter sets it. That is why it is checked for snapped pinches alone.
        Finish().OnAvatarScale(Data(41), Mover(41), {c.pinch, c.pinch, 1});
        EXPECT_FLOAT_EQ(Body(41)->GetScale(), c.expected) << c.other << " " << c.pinch;
        // A snapped pinch moves the mover to the other's size too.
        if (Dragger* mover = Mover(41); mover && c.expected != c.pinch) {
            EXPECT_FLOAT_EQ(mover->transform()->localScale().x, c.expected);
        }
    }
    // One avatar alone never snaps.
    model->Avatar().ShowAvatar(42, false);
    Body(42)->SetScale(1);
    // Avatar 42 is hidden here and still serves as the size to snap to: 1.03 is 0.03 away from its
    // scale of 1 and becomes 1.
    Finish().OnAvatarScale(Data(41), Mover(41), {1.03f, 1.03f, 1});
    EXPECT_FLOAT_EQ(Body(41)->GetScale(), 1.0f) << "the table holds two avatars, shown or not";
}

TEST_F(CoordFinishPresenterTest, PinchScalesStayWithinTheMoversLimits) {
    OpenFinish();
    // The other avatar stays at 1, far more than 0.06 from either limit, so the snap cannot hide
    // what the limits do to the first two pinches.
    Body(42)->SetScale(1);
    // The limits are 0.25 and 4. NaN comes last on purpose of the check: the body is at 0.25 from
    // the case before, so the expected 1 is a result of this call and not an old scale left in
    // place.
    for (const auto& [pinch, expected] : {std::pair{100.0f, 4.0f}, std::pair{0.001f, 0.25f}, std::pair{NAN, 1.0f}}) {
        Finish().OnAvatarScale(Data(41), Mover(41), {pinch, pinch, 1});
        EXPECT_FLOAT_EQ(Body(41)->GetScale(), expected) << pinch;
    }
}

TEST_F(CoordFinishPresenterTest, AForwardAvatarTakesTheNegatedAngleAndAMirroredOneTheAngleItself) {
    OpenFinish();
    // The mover's angle of 30 becomes -30 on the body while it faces forward.
    Finish().OnAvatarRotation(Data(41), {0, 0, 30});
    EXPECT_EQ(Body(41)->GetRotateVec().y, 0);
    EXPECT_EQ(Body(41)->GetRotateVec().z, -30);
    // After the half turn about y a turn about z looks reversed on the screen, so the presenter
    // has to pass the angle with its own sign to keep the same relation between mover and avatar.
    Body(41)->SetFlipY();
    ASSERT_EQ(Body(41)->GetRotateVec().y, 180);
    Finish().OnAvatarRotation(Data(41), {0, 0, 30});
    EXPECT_EQ(Degrees(Body(41)->GetRotateVec().z), 30);
    // The displayed position is the placement plus the turn's offset.
    const Vec shown = Body(41)->GetLocalPosition();
    // The table of positions holds the placement without the turn, and the offset is kept apart
    // from it. Code that reads the body's position gets the sum of both, so storing that sum as a
    // placement would count the offset twice.
    const Vec expected = Finish().AvatarPositions().at(41) + Finish().AvatarRotateOffsets().at(41);
    EXPECT_NEAR(shown.x, expected.x, 1e-4f);
    EXPECT_NEAR(shown.y, expected.y, 1e-4f);
    // Angles past a half turn come back to -180..180.
    Finish().OnAvatarRotation(Data(41), {0, 0, 390});
    // 390 is one full turn and 30 degrees, and the mirrored avatar takes it with its sign
    // unchanged.
    EXPECT_EQ(Degrees(Body(41)->GetRotateVec().z), 30);
}

// ---- taps

TEST_F(CoordFinishPresenterTest, ATapMakesCurrentAndBringsToTheFrontAndASecondTapMirrors) {
    OpenFinish();
    ASSERT_EQ(Current(), 41);
    Dragger* mover = Mover(42);
    ASSERT_NE(mover, nullptr);
    // With no mover selected, the next tap is a first tap, which selects and does not mirror.
    Dragger::ReleaseCurrent(nullptr);
    Finish().OnTapAvatar(42, Data(42), mover);
    EXPECT_EQ(Current(), 42);
    // Index 0 is the front of the drawing order.
    EXPECT_EQ(Data(42)->Index, 0);
    EXPECT_EQ(Body(42)->GetRotateVec().y, 0) << "the first tap does not mirror";
    // Calling the handler directly does not select the mover as a real touch would, so the test
    // does it. The presenter tells a second tap from a first one by the mover being current
    // already.
    mover->ChangeCurrent(mover, false);
    Finish().OnTapAvatar(42, Data(42), mover);
    EXPECT_EQ(Body(42)->GetRotateVec().y, 180);
    EXPECT_TRUE(Stored(42).has_value());
}

TEST_F(CoordFinishPresenterTest, InLayerModeATapNeitherReordersNorChangesTheCurrentAvatar) {
    OpenFinish();
    const std::int32_t before41 = Data(41)->Index, before42 = Data(42)->Index;
    // Set by hand to put the movers in layer mode. TearDown clears the flag again.
    Dragger::SetIsFixSibling(true);
    Finish().OnTapAvatar(42, Data(42), Mover(42));
    EXPECT_EQ(Current(), 41);
    EXPECT_EQ(Data(41)->Index, before41);
    EXPECT_EQ(Data(42)->Index, before42);
}

// ---- the movers' own gestures

TEST_F(CoordFinishPresenterTest, TheMoversPinchAndTurnReachTheAvatar) {
    OpenFinish();
    Dragger* mover = Mover(41);
    ASSERT_NE(mover, nullptr);
    // Gives the snap a known size to work against, as the first pinch below has to land within
    // 0.06 of it.
    Body(42)->SetScale(1);
    mover->ChangeCurrent(mover, false);
    using Tamsine::Input::PinchEventData;
    using Tamsine::Input::PinchStatus;
    mover->OnPinch(PinchEventData(PinchStatus::Begin, {}, 0));
    // 1.05: within the snap of the other avatar's 1.
    mover->OnPinch(PinchEventData(PinchStatus::Running, {}, 5));
    EXPECT_FLOAT_EQ(Body(41)->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(mover->transform()->localScale().x, 1.0f);
    // The running steps add up at a hundredth per unit: 5 and then 30 make 1 + 0.05 + 0.30 = 1.35.
    // The snap to 1.0 in between changed what is shown but not this sum, or the result would be
    // 1.30. So a pinch can leave the snap again by going on.
    mover->OnPinch(PinchEventData(PinchStatus::Running, {}, 30));
    EXPECT_NEAR(Body(41)->GetScale(), 1.35f, 1e-4f);
    mover->OnPinch(PinchEventData(PinchStatus::End, {}, 0));
    Frames(0.1);

    using Tamsine::Input::RotateEventData;
    using Tamsine::Input::RotateStatus;
    mover->ChangeCurrent(mover, false);
    mover->OnRotate(RotateEventData(RotateStatus::Begin, {}, 0, 0));
    mover->OnRotate(RotateEventData(RotateStatus::Running, {}, 40, 40));
    EXPECT_EQ(Degrees(Body(41)->GetRotateVec().z), -40) << "a forward-facing avatar turns against the mover";
    // The frame follows the avatar: the placement moved with the turn about the pivot.
    EXPECT_GT(Finish().AvatarRotateOffsets().at(41).y, 0);
    mover->OnRotate(RotateEventData(RotateStatus::End, {}, 0, 40));
}

// ---- adding

TEST_F(CoordFinishPresenterTest, TheAddDialogOffersTheAvatarNotInThePictureAndAddsIt) {
    OpenFinish(false);
    ASSERT_EQ(model->Avatar().MyAvatarShowCount(), 1);
    fromFinish.clear();
    // The task ends only after the dialog has been answered, so it is kept and awaited after
    // Choose. Awaiting it here would wait for a choice that the test has not made yet.
    auto adding = Finish().OnUiEvent(UiEvent::AddAvatar, false);
    Frames(1);
    auto* chooser = Chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->titleText->text(), "GLIMMを追加");
    EXPECT_EQ(chooser->subTitleText->text(), "GLIMMは最大2人表示できます");
    Choose(1);
    Await(std::move(adding));
    EXPECT_TRUE(Data(42)->IsShow);
    EXPECT_EQ(Current(), 42);
    EXPECT_NE(Mover(42), nullptr);
    EXPECT_TRUE(Finish().AvatarPositions().contains(42));
    // The presenter handles this event itself and still publishes it, exactly once.
    EXPECT_EQ(fromFinish, (std::vector<UiEventPair>{{UiEvent::AddAvatar, false}}));
    // Adding leaves an undo step that names the avatar, so undo can take it out of the picture
    // again.
    const auto step = model->GetDecoHistory();
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ((*step)[0].Action, Tamsine::Coord::DecoHistoryAction::Add);
    EXPECT_EQ((*step)[0].AvatarId, 42);
    // Its placement is stored as it stands, not only its head.
    const auto stored = Stored(42);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FLOAT_EQ(stored->AvatarScale, Body(42)->GetScale());
    EXPECT_GT(stored->AvatarScale, 0);
    EXPECT_NEAR(stored->AvatarPos.x, Body(42)->GetLocalPosition().x, 1e-4f);
    // Adding it again (an undo replayed twice) keeps its one mover.
    Dragger* mover = Mover(42);
    Await(Finish().AddAvatar(42, true));
    // The same pointer as before shows that the mover was kept and not replaced by an equal one;
    // the count below rules out a second entry.
    EXPECT_EQ(Mover(42), mover);
    EXPECT_EQ(Finish().CoordConfirm()->AvatarDraggerInfoList().size(), 2u);
}

TEST_F(CoordFinishPresenterTest, TheSecondTrialsAddDialogPointsAtTheAvatarToAddUntilOneIsChosen) {
    using Hints = Tamsine::Tutorial::PostCreateTutorialPresenter;
    UseHints();
    secondAvatarTrial = true;
    OpenFinish(false);
    // Closed without a choice first, then a choice: only the choice records the hint as seen.
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "closed");
        auto adding = Finish().OnUiEvent(UiEvent::AddAvatar, false);
        Frames(1);
        ASSERT_NE(Chooser(), nullptr);
        // In the second round this also shows that closing without a choice did not count as
        // having seen the hint, since the bubble is back.
        EXPECT_EQ(FrontBubbles(), std::vector<std::string>{Hints::SelectAddAvatarText});
        if (choose) {
            Choose(1);
        } else {
            Chooser()->Close(false);
            Frames(0.5);
        }
        Await(std::move(adding));
        EXPECT_TRUE(FrontBubbles().empty());
        // The loop variable is the expected value too: closing leaves both the record and avatar
        // 42 untouched, choosing changes both.
        EXPECT_EQ(hintRecord->HasShowedSelectAddAvatarTutorial(), choose);
        EXPECT_EQ(Data(42)->IsShow, choose);
    }
}

TEST_F(CoordFinishPresenterTest, OutsideTheSecondTrialTheAddDialogHasNoHint) {
    UseHints();
    OpenFinish(false);
    auto adding = Finish().OnUiEvent(UiEvent::AddAvatar, false);
    Frames(1);
    ASSERT_NE(Chooser(), nullptr);
    EXPECT_TRUE(FrontBubbles().empty());
    Choose(1);
    Await(std::move(adding));
    // The choice alone is not enough to mark the hint as seen when it was not shown.
    EXPECT_FALSE(hintRecord->HasShowedSelectAddAvatarTutorial());
    EXPECT_TRUE(Data(42)->IsShow);
}

TEST_F(CoordFinishPresenterTest, TheEditorGoingWhileTheChooserIsOpenLeavesNothingBehind) {
    OpenFinish(false);
    auto adding = Finish().OpenAddAvatarDialog();
    Frames(1);
    ASSERT_NE(Chooser(), nullptr);
    // The dialog's task is still suspended at this moment. Whatever runs when it resumes must not
    // reach into the destroyed presenter, and the task must still come to its end.
    presenter.reset();
    Frames(1);
    // The chooser may or may not have gone with the editor, so it is closed only if it is still
    // there.
    if (auto* chooser = Chooser()) chooser->Close(false);
    Frames(1);
    EXPECT_TRUE(adding.IsCompleted());
    EXPECT_FALSE(Data(42)->IsShow);
}

TEST_F(CoordFinishPresenterTest, AChooserClosedWithoutAChoiceChangesNothing) {
    OpenFinish(false);
    auto adding = Finish().OpenReplaceAvatarDialog();
    Frames(1);
    auto* chooser = Chooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->titleText->text(), "GLIMMを入れ替え");
    EXPECT_EQ(chooser->subTitleText->text(), "switchで表示できるGLIMMは１人です");
    chooser->Close(false);
    Frames(1);
    // Closing the chooser has to end the task as a choice does; otherwise this wait would not
    // finish.
    Await(std::move(adding));
    EXPECT_EQ(Current(), 41);
    EXPECT_FALSE(Data(42)->IsShow);
}

TEST_F(CoordFinishPresenterTest, ASecondOpeningWhileTheFirstLoadsGivesEachAvatarOneMover) {
    SaveTwoAvatarDraft();
    ASSERT_TRUE(Open(NewPostType::Avatar));
    // Both requested before the screen's template has loaded: they get the same screen.
    int closed = 0;
    auto first = Finish().OpenConfirm([&closed] { ++closed; });
    auto second = Finish().OpenConfirm([&closed] { ++closed; });
    Await(std::move(first));
    Await(std::move(second));
    Frames(0.2);
    Tamsine::UI::CoordConfirm* screen = Finish().CoordConfirm();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->AvatarDraggerInfoList().size(), 2u);
    // Counts the components under the screen instead of the entries in its list, because a mover
    // created by the second opening could be missing from the list and still sit on the screen.
    EXPECT_EQ(screen->gameObject()->GetComponentsInChildren<Dragger>(true).size(), 2u) << "no orphan mover";
    Finish().CloseConfirmLayer();
    Frames(0.5);
    // Two callbacks were handed in, but there is one screen and one closing, so the count has to
    // be 1 and not 2.
    EXPECT_EQ(closed, 1);
}

// ---- drags

TEST_F(CoordFinishPresenterTest, ADropOutsideThePictureReturnsToTheCentreAndIsStored) {
    OpenFinish();
    Dragger* mover = Mover(41);
    ASSERT_NE(mover, nullptr);
    // The undo step is recorded when the drag starts, while the mover is still at its old place.
    // Recorded at the end, it would hold the position the user dropped it at.
    Finish().OnAvatarDragStart(Data(41), mover);
    // One undo step: where the mover was before the drag.
    const auto step = model->GetDecoHistory();
    ASSERT_TRUE(step.has_value());
    ASSERT_EQ(step->size(), 1u);
    EXPECT_EQ((*step)[0].Action, Tamsine::Coord::DecoHistoryAction::Move);
    EXPECT_EQ((*step)[0].AvatarId, 41);
    EXPECT_EQ((*step)[0].Id, "41");
    for (const Vec far : {Vec{5000, 0, 0}, Vec{0, -3000, 0}}) {
        // A drag handler gets the position as an argument, whereas the end of the drag is given
        // only the mover, so the mover has to be moved by hand as well.
        mover->transform()->SetLocalPosition(far);
        Finish().OnAvatarDrag(Data(41), far);
        Finish().OnAvatarDragEnd(Data(41), mover);
        EXPECT_EQ(mover->transform()->localPosition(), (Vec{0, 0, 0}));
        // The centre depends on the scale, because a larger frame has its feet lower, so the
        // body's present scale goes in here.
        const Vec centre = Finish().ConvertAvatarPos({0, 0, 0}, Body(41)->GetScale());
        EXPECT_NEAR(Finish().AvatarPositions().at(41).x, centre.x, 1e-4f);
        const auto stored = Stored(41);
        ASSERT_TRUE(stored.has_value());
        EXPECT_NEAR(stored->AvatarPos.x, Body(41)->GetLocalPosition().x, 1e-4f);
        EXPECT_NEAR(stored->AvatarPos.y, Body(41)->GetLocalPosition().y, 1e-4f);
    }
    // A drop inside stays where it is.
    mover->transform()->SetLocalPosition({100, 50, 0});
    Finish().OnAvatarDrag(Data(41), {100, 50, 0});
    Finish().OnAvatarDragEnd(Data(41), mover);
    EXPECT_EQ(mover->transform()->localPosition(), (Vec{100, 50, 0}));
}

TEST_F(CoordFinishPresenterTest, HostileStoredPlacementsAreHeldWhenTheScreenOpens) {
    Tamsine::SaveData::AvatarMoverUnit unit;
    unit.AvatarId = 41;
    // One value of each kind that a plain clamp may miss or must bring back: a NaN, a number far
    // beyond the scene, a huge angle and a huge scale. Only avatar 41 has a stored unit.
    unit.AvatarPos = {NAN, 1e30f, 0};
    unit.AvatarRotate = {0, 0, 1e9f};
    unit.AvatarScale = 1e6f;
    OpenFinish(true, NewPostType::Avatar, {unit});
    const Vec at = Body(41)->GetLocalPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_LE(std::abs(at.y), 10000.0f);
    EXPECT_LE(Body(41)->GetScale(), Dragger::MaxSize);
    // Degrees folds a finite angle into this range, so what the comparison rules out is NaN, for
    // which it is false.
    EXPECT_LE(std::abs(Degrees(Body(41)->GetRotateVec().z)), 180.0f);
}

// ---- removing avatars

TEST_F(CoordFinishPresenterTest, DeletingTheSecondAvatarLeavesOneAndTheLastStays) {
    OpenFinish();
    ASSERT_EQ(model->Avatar().MyAvatarShowCount(), 2);
    Finish().DeleteAvatar(42, false);
    EXPECT_EQ(model->Avatar().MyAvatarShowCount(), 1);
    EXPECT_EQ(Current(), 41);
    EXPECT_FALSE(Data(42)->IsShow);
    // The placement has to leave both the presenter's table and the stored draft, or the avatar
    // could come back from the draft when the page is opened again.
    EXPECT_FALSE(Finish().AvatarPositions().contains(42));
    EXPECT_FALSE(Stored(42).has_value());
    // The last avatar of mine cannot go.
    Finish().DeleteAvatar(41, false);
    EXPECT_EQ(model->Avatar().MyAvatarShowCount(), 1);
    EXPECT_TRUE(Data(41)->IsShow);
}

TEST_F(CoordFinishPresenterTest, DeletingTheCurrentAvatarMakesTheOtherCurrent) {
    OpenFinish();
    // Here the avatar being removed is the current one. The current avatar must be one that is
    // shown, so the presenter has to pass the role to 42.
    Finish().DeleteAvatar(41, false);
    EXPECT_EQ(Current(), 42);
    EXPECT_TRUE(Data(42)->IsShow);
    EXPECT_FALSE(Data(41)->IsShow);
}

TEST_F(CoordFinishPresenterTest, TheRemoverShrinksTheOtherAvatarAndTheDropHidesIt) {
    OpenFinish();
    ASSERT_EQ(Current(), 41);
    // Sets the size the shrinking starts from, so that 0.3 is a known end value.
    Body(42)->SetScale(1);
    Finish().OnAvatarOnRemover(42, true);
    EXPECT_TRUE(Finish().IsRemoverTweenActive());
    Frames(0.3);
    EXPECT_NEAR(Body(42)->GetScale(), 0.3f, 1e-3f);
    // Off the remover it grows back; a new state replaces the running one.
    Finish().OnAvatarOnRemover(42, false);
    // Long enough for the growing to be under way and too short for it to end, so the next call
    // meets a running tween. If both went on, they would write different scales to the same body.
    Frames(0.05);
    Finish().OnAvatarOnRemover(42, true);
    Frames(0.3);
    EXPECT_NEAR(Body(42)->GetScale(), 0.3f, 1e-3f);
    // The release on the remover.
    Finish().DeleteAvatar(42, false);
    EXPECT_FALSE(Data(42)->IsShow);
    EXPECT_TRUE(Data(41)->IsShow);
    EXPECT_EQ(Current(), 41);
    // An id the table does not hold starts nothing.
    Finish().OnAvatarOnRemover(99, true);
    EXPECT_FALSE(Finish().IsRemoverTweenActive());
}

TEST_F(CoordFinishPresenterTest, DisposingKillsTheRemoverTween) {
    OpenFinish();
    Finish().OnAvatarOnRemover(42, true);
    ASSERT_TRUE(Finish().IsRemoverTweenActive());
    Finish().Dispose();
    EXPECT_FALSE(Finish().IsRemoverTweenActive());
    // Read after Dispose and compared exactly after more frames: a tween still alive would have
    // moved the scale by then.
    const float scale = Body(42)->GetScale();
    Frames(0.3);
    EXPECT_EQ(Body(42)->GetScale(), scale);
}

// ---- the event table

TEST_F(CoordFinishPresenterTest, CoordBackRaisesTheMenuOfTheCategoryFirst) {
    struct Case {
        pb::ItemCategory category;
        UiEvent menu;
    };
    // The three theme categories lead to the theme menu and the space ones to the room menu;
    // dresses and hair lead to the avatar menu.
    const Case cases[] = {
        {pb::THEME_AVATAR, UiEvent::MenuCustomTheme}, {pb::THEME_SCENE, UiEvent::MenuCustomTheme},
        {pb::THEME_ALL, UiEvent::MenuCustomTheme},    {pb::SPACE, UiEvent::MenuCustomRoom},
        {static_cast<pb::ItemCategory>(37), UiEvent::MenuCustomRoom}, {pb::DRESS, UiEvent::MenuCustomAvatar},
        {pb::HAIR, UiEvent::MenuCustomAvatar},
    };
    OpenFinish();
    for (const Case& c : cases) {
        model->SetCurrentCategory(c.category);
        fromFinish.clear();
        Await(Finish().OnUiEvent(UiEvent::CoordBack, false));
        // Comparing the whole list fixes the order and the count: the menu event first, then
        // CoordBack, and nothing else.
        EXPECT_EQ(fromFinish, (std::vector<UiEventPair>{{c.menu, false}, {UiEvent::CoordBack, false}}))
            << static_cast<int>(c.category);
    }
}

TEST_F(CoordFinishPresenterTest, SaveMultiIsPublishedForEveryPostType) {
    for (const NewPostType type : {NewPostType::Avatar, NewPostType::Multi}) {
        OpenFinish(true, type);
        fromFinish.clear();
        Await(Finish().OnUiEvent(UiEvent::SaveMulti, false));
        EXPECT_EQ(fromFinish, (std::vector<UiEventPair>{{UiEvent::SaveMulti, false}}));
        // The post button leaves no mover selected.
        ASSERT_NE(Dragger::Current(), nullptr);
        Await(Finish().OnUiEvent(UiEvent::Save, false));
        EXPECT_EQ(Dragger::Current(), nullptr);
        // The next round opens a whole new editor, so the listener and the old editor go first, in
        // the same order as in TearDown.
        finishHeard.Dispose();
        presenter.reset();
    }
}

TEST_F(CoordFinishPresenterTest, TwentyTextsOrTagsShowTheLimitToast) {
    OpenFinish();
    // The editor's own toasts of the opening go first.
    Frames(3);
    ASSERT_TRUE(Toasts().empty());
    struct Case {
        UiEvent code;
        Tamsine::Coord::DecoType type;
        const char* toast;
    };
    for (const Case& c : {Case{UiEvent::Text, Tamsine::Coord::DecoType::Text, "テキストは20個まで配置できます"},
                          Case{UiEvent::HashTag, Tamsine::Coord::DecoType::HashTag, "タグは20個まで配置できます"}}) {
        // Nineteen leave room for one more, so no toast may appear. In the second round twenty
        // texts are already in the model, which shows that the two kinds are counted apart.
        AddDecos(c.type, 19);
        Await(Finish().OnUiEvent(c.code, false));
        Frames(0.1);
        EXPECT_TRUE(Toasts().empty()) << c.toast;
        AddDecos(c.type, 1);
        fromFinish.clear();
        Await(Finish().OnUiEvent(c.code, false));
        Frames(0.1);
        EXPECT_EQ(Toasts(), std::vector<std::string>{c.toast});
        // The event is published at the limit as well; the toast comes in addition to it.
        EXPECT_EQ(fromFinish, (std::vector<UiEventPair>{{c.code, false}}));
        // Lets the toast go, because the next round starts by expecting none.
        Frames(2);
    }
}

// ---- layout templates

TEST_F(CoordFinishPresenterTest, ATemplateOnTwoAvatarsAssignsItsSlotsInASeededRandomOrder) {
    OpenFinish();
    // Collects the different ways the slots were given out, as pairs of x for 41 and 42. Only (-3,
    // 3) and (3, -3) can get in, since each round checks that both slots are used.
    std::set<std::pair<float, float>> assignments;
    for (int seed = 1; seed <= 16; ++seed) {
        // The order is drawn from the shared random state, so setting the seed right before the
        // call makes each round repeatable.
        Engine::Random::InitState(seed);
        Await(Finish().OnTemplateSelect(Couple1));
        const float x41 = Finish().AvatarPositions().at(41).x, x42 = Finish().AvatarPositions().at(42).x;
        EXPECT_EQ(std::set<float>({x41, x42}), std::set<float>({-3.0f, 3.0f})) << seed;
        assignments.insert({x41, x42});
        ASSERT_TRUE(Stored(41).has_value());
    }
    // Both orders came up over the sixteen seeds. With fixed seeds the result is the same on each
    // run.
    EXPECT_EQ(assignments.size(), 2u);
    Engine::Random::InitState(5);
    Await(Finish().OnTemplateSelect(Couple1));
    const float first = Finish().AvatarPositions().at(41).x;
    // The same seed again has to give 41 the same slot, whatever the previous call left behind.
    Engine::Random::InitState(5);
    Await(Finish().OnTemplateSelect(Couple1));
    EXPECT_EQ(Finish().AvatarPositions().at(41).x, first);
    // An id the master does not hold changes nothing.
    const Vec before = Body(41)->GetLocalPosition();
    Await(Finish().OnTemplateSelect("no-such-row"));
    EXPECT_EQ(Body(41)->GetLocalPosition(), before);
}

// ---- what the user sees

class CoordFinishPictureTest : public CoordFinishPresenterTest {
protected:
    void SetUp() override {
        // Skipping leaves SetUp before the base fixture is set up, but the test framework still
        // calls TearDown. Both TearDown methods therefore have to cope with members that were
        // never filled.
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese is not installed";
        Engine::CameraRenderer::Install();
        Engine::CanvasDrawSource::Install();
        CoordFinishPresenterTest::SetUp();
        // Drawn text in place of the recording plugin, so the labels reach the picture.
        drawingRegistration = drawing->Register();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the drawing plugin was registered last, over the
        // base fixture's own, so it goes first.
        drawingRegistration.Dispose();
        CoordFinishPresenterTest::TearDown();
    }
    std::filesystem::path Shot(const std::string& name) {
        // The editor's opening toast has gone, the screen has faded in.
        Frames(3);
        // The name becomes the file name in a shared folder, so two tests using the same one would
        // write to the same picture.
        const std::filesystem::path file = ScreenText::PictureFolder() / (name + ".png");
        EXPECT_TRUE(Engine::Screenshot::WritePng(file.string())) << file;
        return file;
    }
    std::shared_ptr<Engine::Platform::NativeTextPlugin> drawing = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration drawingRegistration;
};

TEST_F(CoordFinishPictureTest, TheFinishScreenWithTwoAvatarsShowsItsControls) {
    OpenFinish();
    ASSERT_NE(Mover(41), nullptr);
    ASSERT_NE(Mover(42), nullptr);
    const auto picture = Shot("coord_finish_two_avatars");
    // The labels are read back from the picture by text recognition, so this fails when a label
    // exists but is covered, off the screen or not drawn.
    EXPECT_TRUE(ScreenText::Shows(picture, {"戻る", "投稿する", "配置", "編集対象", "シンプル操作", "タグ"}));
}

}  // namespace
}  // namespace CoordPresenterTesting
