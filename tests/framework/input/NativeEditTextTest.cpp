/*
 * Checks what NativeEditText sends to the Android side and how it handles the reports that come
 * back. The table tests call the converters for colour, gravity, rectangles and font size
 * directly. The others drive a field through a loopback: setters and frame steps produce recorded
 * calls, while reports are queued by receiver name and take effect on a later clock step. Creation
 * therefore takes two steps, one that sends "create" and one that delivers "OnCreated", and many
 * tests advance two frames before they look at a live field.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/scene/ApplicationEvents.h"
#include "engine/ui/MessageReceiver.h"
#include "engine/ui/NativeMessages.h"
#include "framework/input/AndroidEditText.h"
#include "framework/input/ColorUtil.h"
#include "framework/input/EditTextParams.h"
#include "framework/input/RectTransformUtil.h"
#include "tests/framework/input/NativeEditTextFixture.h"
#include "tests/support/LogCapture.h"

namespace Brivel::Input::TestNativeEditText {
namespace {

using H = NativeEditText::HAlign;
using V = NativeEditText::VAlign;

class NativeEditTextTest : public NativeEditTextFixture {};

TEST_F(NativeEditTextTest, TheDefaultCreateRecordCarriesEveryMemberInOrder) {
    NativeEditText* field = Field();
    clock.Advance();
    const auto creates = CallsOf("create");
    ASSERT_EQ(creates.size(), 1u);
    // The whole string is compared, so the names, the order and the number forms of the members
    // are all fixed. The fixture's scale of 1 leaves the field's 100, 200, 400 and 80 unchanged,
    // with y measured from the top.
    EXPECT_EQ(StringArg(creates[0]),
              R"({"gameObjectName":")" + field->ReceiverName() +
                  R"(","x":100,"y":200,"width":400,"height":80,"fontSize":24,"characterLimit":100,)"
                  R"("placeHolder":"Aa","editMode":0,"lineLimit":100,"fontColor":"#FF000000",)"
                  R"("placeHolderColor":"#FF808080","backGroundColor":"#00000000","gravity":51,)"
                  R"("hAlign":0,"vAlign":0,"acceptChars":""})");
}

TEST_F(NativeEditTextTest, TheReceiverNameIsTheOldNameAndAGuidAndComesBackAfterARename) {
    NativeEditText* first = Field("Field");
    NativeEditText* second = Field("Field");
    // The form is the object's former name, a dash and a lowercase GUID in groups of 8, 4, 4, 4
    // and 12 hex digits. The GUID is what keeps two objects named "Field" apart.
    const std::regex form("Field-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(first->ReceiverName(), form)) << first->ReceiverName();
    EXPECT_NE(first->ReceiverName(), second->ReceiverName());
    EXPECT_EQ(first->gameObject()->name(), first->ReceiverName());

    // Reports are addressed by name, so a renamed object has to get its receiver name back; one
    // clock step is enough for that.
    first->gameObject()->SetName("renamed");
    clock.Advance();
    EXPECT_EQ(first->gameObject()->name(), first->ReceiverName());

    // A report for one field never reaches the other.
    clock.Advance();
    std::vector<std::string> firstTexts, secondTexts;
    first->onTextChanged().AddListener([&](const std::string& text) { firstTexts.push_back(text); });
    second->onTextChanged().AddListener([&](const std::string& text) { secondTexts.push_back(text); });
    // Typing needs a live native instance, which the steps above have created. The report waits
    // until the next clock step, so the listeners have heard nothing yet.
    ASSERT_TRUE(native->Type(second->ReceiverName(), "hi"));
    clock.Advance();
    EXPECT_TRUE(firstTexts.empty());
    EXPECT_EQ(secondTexts, std::vector<std::string>{"hi"});
    EXPECT_EQ(second->Text(), "hi");
}

TEST_F(NativeEditTextTest, ColourCodes) {
    struct Case {
        Engine::Color color;
        const char* code;
    };
    // Alpha comes first in these codes, and halves round to the even neighbour: 0.1 gives 25.5,
    // which becomes 26 (1A), while 0.3 gives 76.5, which becomes 76 (4C).
    const Case cases[] = {
        {{0, 0, 0, 1}, "#FF000000"},
        {{0.5f, 0.5f, 0.5f, 1}, "#FF808080"},
        {{0, 0, 0, 0}, "#00000000"},
        {{1, 0, 0, 0.5f}, "#80FF0000"},
        {{0.1f, 0.2f, 0.3f, 1}, "#FF1A334C"},
        // 2.5 and 0.5 of 255ths round to even.
        {{2.5f / 255, 0.5f / 255, 1.5f / 255, 1}, "#FF020002"},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorUtil::ToHexCode(c.color), c.code) << c.code;
}

TEST_F(NativeEditTextTest, GravityTable) {
    struct Case {
        H h;
        V v;
        int gravity;
    };
    // Each valid result joins two Android Gravity flags: left 3, centre 1 or right 5 with top 48,
    // centre 16 or bottom 80, so Right and Bottom give 85. A value outside either enum discards
    // the other half too: Right with an unknown vertical is 51 (left and top), not 53.
    const Case cases[] = {
        {H::Left, V::Top, 51},    {H::Left, V::Middle, 19},    {H::Left, V::Bottom, 83},
        {H::Center, V::Top, 49},  {H::Center, V::Middle, 17},  {H::Center, V::Bottom, 81},
        {H::Right, V::Top, 53},   {H::Right, V::Middle, 21},   {H::Right, V::Bottom, 85},
        {static_cast<H>(0), V::Middle, 51}, {H::Right, static_cast<V>(3), 51},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AndroidEditText::GetGravity(c.h, c.v), c.gravity)
            << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
}

TEST_F(NativeEditTextTest, TheMoveRecordAndItsNumberForms) {
    // Whole numbers are written without a decimal point, and other floats with the few digits that
    // identify them, so 0.1f stays 0.1 and does not become 0.10000000149.
    EXPECT_EQ(EditTextMoveNativeParam::From({100, 200.5f, 400, 80}).ToJson(),
              R"({"x":100,"y":200.5,"width":400,"height":80})");
    EXPECT_EQ(EditTextMoveNativeParam::From({0.1f, -3, 1e20f, 1.4392804f}).ToJson(),
              R"({"x":0.1,"y":-3,"width":1e+20,"height":1.4392804})");
}

TEST_F(NativeEditTextTest, FontSizeUsesTheWidthRatioTruncated) {
    // The ratios differ slightly here: 1080 / 750 is 1.44 and 1920 / 1334 is 1.4392804. Expand
    // takes the smaller one for the canvas scale.
    Engine::Screen::SetResolution(1080, 1920);
    NativeEditText* field = Field();
    EXPECT_NEAR(RectTransformUtil::GetScaleFactor(*static_cast<Engine::RectTransform*>(field->transform())),
                1.4392804f, 1e-6);
    // With either ratio 24 becomes about 34.5 and a little more, which rounding would turn into
    // 35; the result 34 shows that the fraction is cut off.
    EXPECT_EQ(AndroidEditText::GetFontSize(field), 34);
    field->SetFontSize(10);
    EXPECT_EQ(AndroidEditText::GetFontSize(field), 14);

    // A field outside a canvas has no scale to work with and gets size 0, as does a null field.
    auto* loose = Engine::GameObject::CreateUI("loose")->AddComponent<NativeEditText>();
    EXPECT_EQ(AndroidEditText::GetFontSize(loose), 0);
    EXPECT_EQ(AndroidEditText::GetFontSize(nullptr), 0);
}

TEST_F(NativeEditTextTest, TheNativeRectOnOverlayCameraAndWorldCanvases) {
    Engine::Screen::SetResolution(1500, 2668);  // scale 2
    auto* rect = static_cast<Engine::RectTransform*>(Engine::GameObject::CreateUI("e", canvas->transform())->transform());
    rect->SetSizeDelta({100, 50});
    // The new resolution and size have to reach the canvas before the rectangle is read.
    Engine::Canvas::ForceUpdateCanvases();
    // Centred: the pivot at the screen's centre, the size doubled.
    const Engine::Rect overlay = RectTransformUtil::GetNativeRect(*rect);
    // The screen's centre is (750, 1334) and the scaled size is 200 x 100, so the left edge is 750
    // - 100 = 650. The top edge, counted from the top, is 2668 - (1334 + 50) = 1284.
    EXPECT_NEAR(overlay.x(), 650, 1e-3);
    EXPECT_NEAR(overlay.y(), 1284, 1e-3);
    EXPECT_NEAR(overlay.width(), 200, 1e-3);
    EXPECT_NEAR(overlay.height(), 100, 1e-3);

    auto* camera = Engine::GameObject::Create("camera")->AddComponent<Engine::Camera>();
    canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    Engine::Canvas::ForceUpdateCanvases();
    // In camera mode the corners have to be projected to the screen, so the position gets a wider
    // tolerance than in overlay mode.
    const Engine::Rect projected = RectTransformUtil::GetNativeRect(*rect);
    EXPECT_NEAR(projected.x(), overlay.x(), 0.05);
    EXPECT_NEAR(projected.y(), overlay.y(), 0.05);
    EXPECT_NEAR(projected.width(), 200, 1e-3);

    Engine::Testing::LogCapture capture;
    canvas->SetRenderMode(Engine::RenderMode::WorldSpace);
    rect->SetPosition({10, 20, 0});
    const Engine::Rect world = RectTransformUtil::GetNativeRect(*rect);
    EXPECT_TRUE(capture.Contains(Engine::LogType::Warning, "NativeEditText:WorldSpaceは対応していません"));
    // World space is warned about but still gives a rectangle, with the world position taken as
    // pixels and the scale of 2 kept: x is 10 - 100 = -90 and y is 2668 - (20 + 50) = 2598.
    EXPECT_NEAR(world.x(), 10 - 0.5f * 2 * 100, 1e-3);
    EXPECT_NEAR(world.y(), 2668 - (20 + 2 * 50 * 0.5f), 1e-3);
}

TEST_F(NativeEditTextTest, AnUnsupportedScalerIsLoggedAndCountsAsOne) {
    Engine::Testing::LogCapture capture;
    scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    auto* rect = static_cast<Engine::RectTransform*>(Engine::GameObject::CreateUI("e", canvas->transform())->transform());
    // The error does not stop the calculation: callers get a factor of exactly 1 and go on with
    // unscaled sizes.
    EXPECT_EQ(RectTransformUtil::GetScaleFactor(*rect), 1.0f);
    EXPECT_TRUE(capture.Contains(Engine::LogType::Error,
                                 "UiScaleMode:ConstantPixelSize MatchMode:Expand の計算は対応していません"));
}

TEST_F(NativeEditTextTest, SettingsBeforeTheFirstCreationTravelWithIt) {
    NativeEditText* field = Field("Field", false);
    // Start runs in this step, but createOnStart is false, so nothing is sent.
    clock.Advance();
    field->SetHorizontalAlign(H::Center);
    field->SetVerticalAlign(V::Middle);
    field->SetFontSize(30);
    field->SetCharacterLimit(12);
    field->SetPlaceHolder("名前");
    EXPECT_TRUE(native->Calls().empty());

    EXPECT_TRUE(field->Create());
    // The five setters add no calls of their own. Their values travel inside the single record,
    // where Center and Middle have become gravity 17.
    ASSERT_EQ(Methods(), std::vector<std::string>{"create"});
    const std::string json = StringArg(native->Calls()[0]);
    EXPECT_NE(json.find(R"("fontSize":30,"characterLimit":12,"placeHolder":"名前")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("gravity":17)"), std::string::npos) << json;

    native->ClearCalls();
    field->SetHorizontalAlign(H::Right);
    field->SetCharacterLimit(5);
    field->SetFontSize(20);
    field->SetFontColor({1, 0, 0, 1});
    field->SetBackGroundColor({0, 0, 1, 0.5f});
    field->SetPlaceHolder("later");
    // Six setters give five calls: a placeholder changed on a live field is not sent but is kept
    // for the next creation.
    ASSERT_EQ(native->Calls().size(), 5u);
    EXPECT_EQ(native->Calls()[0].method, "setGravity");
    // One direction was changed, yet the call carries the gravity of both: Right joined with the
    // earlier Middle is 21.
    EXPECT_EQ(std::get<std::int32_t>(native->Calls()[0].args[0]), 21);
    EXPECT_EQ(std::get<std::int32_t>(native->Calls()[1].args[0]), 5);
    EXPECT_EQ(std::get<std::int32_t>(native->Calls()[2].args[0]), 20);
    EXPECT_EQ(StringArg(native->Calls()[3]), "#FFFF0000");
    EXPECT_EQ(native->Calls()[4].method, "setBackGroundColor");
    EXPECT_EQ(StringArg(native->Calls()[4]), "#800000FF");

    // A second creation on the live instance sends the current settings again.
    field->Create();
    // The repeated "create" goes to the existing instance, so the count stays at one. The log was
    // cleared after the first creation, which makes this record the first in it.
    ASSERT_EQ(native->Instances().size(), 1u);
    EXPECT_NE(StringArg(CallsOf("create").at(0)).find(R"("placeHolder":"later")"), std::string::npos);
}

TEST_F(NativeEditTextTest, TextSetBeforeTheFieldExistsIsShownOnceItReportsAndEarlyEditsAreDropped) {
    NativeEditText* field = Field();
    int created = 0;
    std::vector<std::string> edits;
    field->onCreated().AddListener([&] { ++created; });
    field->onTextChanged().AddListener([&](const std::string& text) { edits.push_back(text); });
    field->SetText("before");  // no instance yet: skipped, but kept
    Engine::NativeMessages::Send(field->ReceiverName(), "OnTextEdited", "too early");
    clock.Advance();  // the early edit arrives; then Start: "create"
    // Sending "create" is not enough for the field to count as created; that waits for the
    // "OnCreated" report.
    EXPECT_FALSE(field->IsNativeUiCreated());
    EXPECT_EQ(field->Text(), "before");

    clock.Advance();  // "OnCreated"
    EXPECT_TRUE(field->IsNativeUiCreated());
    EXPECT_EQ(created, 1);
    // Neither the early edit nor the text sent again on creation reaches the listener. The
    // fallback field differs here, as it reports the text sent again as a change.
    EXPECT_TRUE(edits.empty());
    EXPECT_EQ(field->Text(), "before");
    ASSERT_FALSE(CallsOf("setText").empty());
    // The last call is the one that decides what the native field shows, however many came before
    // it.
    EXPECT_EQ(StringArg(CallsOf("setText").back()), "before");
    EXPECT_EQ(native->Find(field->ReceiverName())->text, "before");

    // The loopback appends typed text to what the field holds, so the report carries the whole new
    // text and not just the addition.
    native->Type(field->ReceiverName(), " after");
    clock.Advance();
    EXPECT_EQ(edits, std::vector<std::string>{"before after"});
}

TEST_F(NativeEditTextTest, KeyboardReportsAndTheHeightPayload) {
    NativeEditText* field = Field();
    std::vector<std::string> events;
    field->onKeyboardOpen().AddListener([&](const std::string& t) { events.push_back("open " + t); });
    field->onKeyboardClosed().AddListener([&](const std::string& t) { events.push_back("closed " + t); });
    field->onKeyboardHeightChanged().AddListener([&](int h) { events.push_back("height " + std::to_string(h)); });
    clock.AdvanceFrames(2);
    field->SetText("x");
    field->Focus();
    clock.Advance();
    field->UnFocus();
    clock.Advance();
    // The payload must be one whole integer that fits an int. These fail in turn for being empty,
    // for trailing letters, for a fraction, for a leading space and for exceeding the range; each
    // is dropped without an event.
    for (const char* bad : {"", "12px", "1.5", " 3", "99999999999"})
        Engine::NativeMessages::Send(field->ReceiverName(), "OnHeightChanged", bad);
    // A negative number is still a valid integer and is passed on. It is sent after the bad
    // payloads in the same step, so it also shows that they do not hold up later messages.
    Engine::NativeMessages::Send(field->ReceiverName(), "OnHeightChanged", "-1");
    clock.Advance();
    // 0.4 of the screen's 1334 pixels.
    EXPECT_EQ(events, (std::vector<std::string>{"open x", "height 534", "height 0", "closed x", "height -1"}));
}

TEST_F(NativeEditTextTest, UnknownReportsAndGoneReceiversAreDroppedWithAWarning) {
    NativeEditText* field = Field();
    clock.AdvanceFrames(2);
    // A copy of the name, because it is still needed after the field has been destroyed.
    const std::string receiver = field->ReceiverName();
    Engine::Testing::LogCapture capture;
    // Dispose is a method of the field, but it is not accepted as a report: the message costs one
    // warning and leaves the field alive.
    Engine::NativeMessages::Send(receiver, "Dispose", "");
    clock.Advance();
    EXPECT_EQ(capture.Count(Engine::LogType::Warning), 1u);
    EXPECT_TRUE(field->IsNativeUiCreated());

    Engine::Object::Destroy(field->gameObject());
    clock.Advance();
    Engine::NativeMessages::Send(receiver, "OnTextEdited", "secret");
    clock.Advance();
    EXPECT_EQ(capture.Count(Engine::LogType::Warning), 2u);
    // The warning for a receiver that is gone must not repeat the payload, which can be what a
    // user typed.
    EXPECT_FALSE(capture.Contains("secret"));
    // Destroying the object disposes of its native instance, and does so exactly once.
    EXPECT_EQ(CallsOf("dispose").size(), 1u);
}

TEST_F(NativeEditTextTest, TheRectangleFollowsMovesAndIsRefreshedEveryTenthOfASecond) {
    NativeEditText* field = Field();
    clock.Advance();  // create, then the first refresh at the end of the frame
    auto rects = [&] { return CallsOf("updateRect").size(); };
    clock.AdvanceFrames(2);
    native->ClearCalls();
    // Still: only the refresh, once per 0.1 s.
    clock.AdvanceSeconds(0.5);
    // In half a second a refresh every 0.1 s falls four or five times, depending on where in the
    // interval the span begins.
    const auto still = rects();
    EXPECT_GE(still, 4u);
    EXPECT_LE(still, 5u);

    native->ClearCalls();
    auto* rect = static_cast<Engine::RectTransform*>(field->transform());
    rect->SetPosition(rect->position() + Engine::Vector3{0.000001f, 0, 0});  // below the threshold
    clock.Advance();
    // Moving up by 10 brings the field nearer to the top edge, so the y sent drops from 200 to
    // 190.
    rect->SetPosition(rect->position() + Engine::Vector3{0, 10, 0});
    clock.Advance();
    // An exact count is possible because a move is sent in its own frame and no timed refresh
    // falls within these few frames.
    ASSERT_EQ(rects(), 1u);
    EXPECT_EQ(StringArg(CallsOf("updateRect")[0]), R"({"x":100,"y":190,"width":400,"height":80})");
    // The pivot is in the lower-left corner, so a narrower field keeps its x and y and only the
    // width changes.
    rect->SetSizeDelta({300, 80});
    clock.Advance();
    ASSERT_EQ(rects(), 2u);
    EXPECT_EQ(StringArg(CallsOf("updateRect")[1]), R"({"x":100,"y":190,"width":300,"height":80})");
}

TEST_F(NativeEditTextTest, EnablingShowsDisablingHidesAndFocusLossRecreatesWithTheText) {
    NativeEditText* field = Field();
    clock.AdvanceFrames(2);
    field->SetText("kept");
    native->ClearCalls();
    field->SetEnabled(false);
    field->SetEnabled(true);
    // Both calls go out at once, without a clock step, and disabling keeps the instance instead of
    // disposing of it.
    EXPECT_EQ(Methods(), (std::vector<std::string>{"hide", "show"}));

    native->ClearCalls();
    // Losing focus disposes of the instance immediately, so the field stops counting as created
    // before another frame runs.
    Engine::ApplicationEvents::NotifyFocus(false);
    EXPECT_EQ(Methods(), std::vector<std::string>{"dispose"});
    EXPECT_FALSE(field->IsNativeUiCreated());
    field->SetText("while away");  // no instance: nothing sent
    EXPECT_EQ(native->Calls().size(), 1u);

    Engine::ApplicationEvents::NotifyFocus(true);
    // Creation has been started by the return of focus; this step delivers its report, after which
    // the kept text is sent.
    clock.Advance();
    // The loopback still lists the disposed instance, so two means that one new instance was made.
    ASSERT_EQ(native->Instances().size(), 2u);
    EXPECT_TRUE(field->IsNativeUiCreated());
    EXPECT_EQ(native->Find(field->ReceiverName())->text, "while away");
    // The first call after "dispose" already belongs to the second instance; nothing more was sent
    // to the old one.
    EXPECT_EQ(native->Calls()[1].instance, 2);
}

}  // namespace
}  // namespace Brivel::Input::TestNativeEditText
