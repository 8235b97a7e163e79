/*
 * Drives the text component through its setters and frames, then checks what reached the plugin
 * and what the component now reports about itself. Setters and the per-frame check mark a text
 * dirty, the service's Update turns real-time texts into records, and image texts get their
 * picture from a worker in later frames. The fixture supplies the shared state: measured is the
 * size the plugin will answer with, while measures and imageTexts collect the requests made during
 * one test. Since SetText may measure at once, measured has to be set before it. Running
 * clock.Advance lets Start, the per-frame check and pending destruction happen, so its place
 * between steps matters.
 */
#include "framework/ui/NativeText.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "NativeTextComponentFixture.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/CustomContentSizeFitter.h"
#include "framework/ui/NativeTextService.h"

namespace {

using Brivel::UI::NativeText;
using Brivel::UI::NativeTextService;
using Engine::Color;
using Engine::HorizontalWrapMode;
using Engine::TextAnchor;
using Engine::VerticalWrapMode;
using FitMode = Engine::ContentSizeFitter::FitMode;
using RenderType = NativeText::RenderType;

// Stands for "no bound" in the measuring tables. Results are compared exactly, so an infinity in
// its place would fail.
constexpr float unlimited = std::numeric_limits<float>::max();

// --- Packing tables -----------------------------------------------------------------------------

TEST(NativeTextPackingTest, ColoursPackAsArgbWithRoundedClampedChannels) {
    struct Case {
        Color color;
        std::uint32_t argb;
    };
    const Case cases[] = {
        {Color::white(), 0xFFFFFFFFu},
        {Color::black(), 0xFF000000u},
        {Color::clear(), 0x00000000u},
        {Color(1, 0, 0, 1), 0xFFFF0000u},
        {Color(0, 1, 0, 0.5f), 0x8000FF00u},  // 127.5 rounds to the even 128
        {Color(0, 0, 1, 0), 0x000000FFu},
        {Color(0.5f / 255, 1.5f / 255, 2.5f / 255, 1), 0xFF000202u},  // ties to even: 0, 2, 2
        // Out-of-range channels stay in their own byte instead of spilling into the next.
        {Color(2, -1, 0, 1), 0xFFFF0000u},
        {Color(0, 0, 3, -0.5f), 0x000000FFu},
    };
    // ToIntArgb returns a signed value, so it is cast to unsigned to match the hexadecimal column
    // of the table.
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(NativeText::ToIntArgb(c.color)), c.argb) << c.color;
    // Opaque white has all 32 bits set, which reads as -1 when signed; this is the form the
    // records carry.
    EXPECT_EQ(NativeText::ToIntArgb(Color::white()), -1);
}

// Android gravity is a vertical part plus a horizontal part: top 48, centre 16 or bottom 80, and
// left 3, centre 1 or right 5. LowerRight is therefore 80 + 5 = 85 and MiddleCenter 16 + 1 = 17.
// The iOS value keeps just the column, so the three rows share 0, 1 and 2. Values just outside the
// nine anchors, 9 and -1, give 0 for both, which on iOS equals the left column.
TEST(NativeTextPackingTest, AlignmentsMapToAndroidGravityAndIosColumns) {
    struct Case {
        TextAnchor alignment;
        std::int32_t gravity;
        std::int32_t ios;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 51, 0},   {TextAnchor::UpperCenter, 49, 1},  {TextAnchor::UpperRight, 53, 2},
        {TextAnchor::MiddleLeft, 19, 0},  {TextAnchor::MiddleCenter, 17, 1}, {TextAnchor::MiddleRight, 21, 2},
        {TextAnchor::LowerLeft, 83, 0},   {TextAnchor::LowerCenter, 81, 1},  {TextAnchor::LowerRight, 85, 2},
        {static_cast<TextAnchor>(9), 0, 0}, {static_cast<TextAnchor>(-1), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NativeText::ToAndroidGravity(c.alignment), c.gravity) << static_cast<int>(c.alignment);
        EXPECT_EQ(NativeText::ToIosTextAlignment(c.alignment), c.ios) << static_cast<int>(c.alignment);
    }
}

// Gives these tests their own suite name; setup, helpers and captured requests come from the
// shared fixture.
class NativeTextComponentTest : public NativeTextTest::ComponentFixture {};

// --- Records ------------------------------------------------------------------------------------

TEST_F(NativeTextComponentTest, ARealTimeTextSendsItsLayoutAndTextRecordsOnce) {
    // A size is on offer even though no measurement is expected, so the empty measures list
    // further down means the plugin was not asked, not that it had no answer.
    measured = Engine::Vector2{120, 30};
    NativeText* text = MakeNativeText("title", RenderType::RealTime, {300, 60});
    text->SetFontSize(30);
    text->SetColor(Color(1, 0, 0, 1));
    text->SetAlignment(TextAnchor::LowerRight);
    text->SetText("こんにちは");
    // No frame has run yet. A new component starts uninitialised, so the setter calls above must
    // already have initialised and registered it.
    EXPECT_TRUE(NativeTextService::IsRegistered(text->Id()));

    NativeTextService::Update();
    ASSERT_EQ(plugin->Updates().size(), 1u);
    auto record = plugin->LatestTextRecord(text->Id());
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["text"], "こんにちは");
    EXPECT_EQ((*record)["active"], true);
    EXPECT_EQ((*record)["gravity"], 85);
    // The record holds the colour as a signed number, here -65536. Compared with the unsigned
    // 4294901760 it would not match, hence the cast.
    EXPECT_EQ((*record)["color"], static_cast<std::int32_t>(0xFFFF0000u));
    EXPECT_EQ((*record)["backgroundColor"], 0);
    EXPECT_EQ((*record)["truncate_height"], false);
    // Real-time views get the font size in screen pixels: 30 x 1080 / 750.
    EXPECT_NEAR((*record)["font_size"].get<float>(), 43.2f, 1e-3);
    auto layout = plugin->LatestLayoutRecord(text->Id(), 0);
    ASSERT_TRUE(layout);
    EXPECT_EQ((*layout)["w"], 300);
    EXPECT_EQ((*layout)["h"], 60);
    EXPECT_EQ((*layout)["fit"], true);
    EXPECT_EQ((*layout)["parentId"], 0);
    // Without a parent fitter a real-time text is not measured.
    EXPECT_TRUE(measures.empty());

    // Sending has cleared the dirty state, and an Update with nothing to send produces no batch at
    // all, so the count stays at 1.
    NativeTextService::Update();
    EXPECT_EQ(plugin->Updates().size(), 1u) << "nothing changed, nothing sent";
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

TEST_F(NativeTextComponentTest, ImageRecordsCarryBackgroundTruncationAndTheUnscaledFontSize) {
    NativeText* jpeg = MakeNativeText("jpeg", RenderType::Jpeg);
    jpeg->SetBackgroundColor(Color(0, 0, 1, 1));
    NativeText* png = MakeNativeText("png", RenderType::Png);
    png->SetVerticalOverflow(VerticalWrapMode::Overflow);
    jpeg->SetFontSize(30);

    // GetTextJson builds the record on demand from the string it is given, not from the
    // component's own text, so no Update is needed. For the font size, 750 / 1080 x 10000 is
    // 6944.4, rounded up to 6945, and 30 x 1.44 x 0.6945 gives 30.0024. The tolerance of 0.001 is
    // tight enough to tell that from a plain 30.
    auto jpegRecord = nlohmann::json::parse(jpeg->GetTextJson("a", false));
    EXPECT_EQ(jpegRecord["backgroundColor"], static_cast<std::int32_t>(0xFF0000FFu));
    EXPECT_EQ(jpegRecord["truncate_height"], true);
    // Canvas units, a hair above: 30 x 1.44 x ceil(750 / 1080 x 10000) / 10000.
    EXPECT_NEAR(jpegRecord["font_size"].get<float>(), 30 * 1.44f * 0.6945f, 1e-3);
    auto pngRecord = nlohmann::json::parse(png->GetTextJson("a", false));
    EXPECT_EQ(pngRecord["backgroundColor"], 0);
    EXPECT_EQ(pngRecord["truncate_height"], false);

    // A real-time text keeps the background it had as an image text.
    jpeg->SetRenderType(RenderType::RealTime);
    // The flag is true here and false for the image records above, in step with the render type.
    // The blue was set while the text was a JPEG, so switching type must not reset it.
    EXPECT_EQ(nlohmann::json::parse(jpeg->GetTextJson("a", true))["backgroundColor"],
              static_cast<std::int32_t>(0xFF0000FFu));
}

TEST_F(NativeTextComponentTest, TheIosRecordCarriesColumnsSpacingAboveOneAndItsOwnBackgrounds) {
    NativeText* text = MakeNativeText("text", RenderType::Png);
    text->SetAlignment(TextAnchor::LowerRight);
    text->SetLineSpacing(1.25f);
    text->SetColor(Color(0.25f, 0.5f, 0.75f, 1));
    // The same param goes through all three calls. The last check reads the background that the
    // JPEG call left in it, so a fresh struct for each call would break the test.
    NativeText::IosTextParam param;
    text->UpdateIosParam(param, "あ", false);
    EXPECT_EQ(param.alignment, 2);
    // iOS receives the spacing beyond a single line: 1.25 - 1 = 0.25.
    EXPECT_FLOAT_EQ(param.line_spacing, 0.25f);
    EXPECT_TRUE(param.fit);
    EXPECT_FLOAT_EQ(param.color_g, 0.5f);
    // A PNG gets transparent white here, unlike the JSON record, where its background is 0,
    // transparent black.
    EXPECT_EQ(Color(param.b_color_r, param.b_color_g, param.b_color_b, param.b_color_a), Color(1, 1, 1, 0));

    text->SetRenderType(RenderType::Jpeg);
    text->SetBackgroundColor(Color(0, 0.5f, 0, 1));
    text->UpdateIosParam(param, "あ", false);
    EXPECT_EQ(Color(param.b_color_r, param.b_color_g, param.b_color_b, param.b_color_a), Color(0, 0.5f, 0, 1));
    text->SetRenderType(RenderType::RealTime);
    text->UpdateIosParam(param, "あ", true);
    EXPECT_FLOAT_EQ(param.b_color_g, 0.5f) << "a real-time text leaves the background as it was";
    // Truncation applies to image texts. With the overflow mode left alone a JPEG record reports
    // true, while a real-time one reports false.
    EXPECT_FALSE(param.truncate_height);
}

TEST_F(NativeTextComponentTest, FitFollowsNotAdjustAndHorizontalOverflow) {
    NativeText* text = MakeNativeText("text", RenderType::RealTime);
    EXPECT_TRUE(text->IsFit());
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_FALSE(text->IsFit());
    // Wrap is restored first, so that notAdjust is the one thing left that can turn fitting off.
    text->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    text->notAdjust = true;
    EXPECT_FALSE(text->IsFit());
}

TEST_F(NativeTextComponentTest, TheTemplateStringMovesIntoTheTextAtInitialisationAndTheBaseStaysEmpty) {
    NativeText* text = MakeNativeText("text", RenderType::RealTime);
    // The qualified call goes past NativeText's own setter and leaves the string in the base, as a
    // template would. Until initialisation, text() does not see it.
    text->Engine::Text::SetText("テンプレート");
    EXPECT_EQ(text->text(), "");
    clock.Advance();  // Start initialises
    EXPECT_TRUE(text->initialized());
    EXPECT_EQ(text->text(), "テンプレート");
    // The string is moved rather than copied, so afterwards it lives in the component alone and
    // the base has nothing left.
    EXPECT_EQ(text->Engine::Text::text(), "");
    NativeTextService::Update();
    auto record = plugin->LatestTextRecord(text->Id());
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["text"], "テンプレート");
}

// A screen filled in the frames before the service starts (the first one a process opens).
TEST_F(NativeTextComponentTest, ATextInitialisedBeforeTheServiceRegistersAndIsMeasuredOnItsFirstFrameAfter) {
    // Both types run through the same steps in one test, so each pass takes the service down at
    // its start and destroys its box at its end.
    for (RenderType type : {RenderType::RealTime, RenderType::Png}) {
        SCOPED_TRACE(static_cast<int>(type));
        // The fixture has already started the service; disposing of it recreates the state before
        // the first start.
        NativeTextService::Dispose();
        measured = Engine::Vector2{150, 40};
        Engine::GameObject* box = Engine::GameObject::CreateUI("box", canvas->transform());
        // A fitter on the parent is what makes a real-time text measure. Without it the width of
        // 150 checked below would be reached by the image text but not by the real-time one.
        box->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(FitMode::PreferredSize);
        NativeText* text = MakeNativeText("early", type, {200, 50}, box->transform());
        text->SetText("早すぎる");
        EXPECT_EQ(text->preferredWidth(), 0) << "nothing measures while the service is down";
        Init();
        // Starting the service does not look for texts that already exist. The text registers
        // itself in its next per-frame check, which is why a frame has to pass first.
        EXPECT_FALSE(NativeTextService::IsRegistered(text->Id()));
        clock.Advance();
        EXPECT_TRUE(NativeTextService::IsRegistered(text->Id()));
        EXPECT_EQ(text->preferredWidth(), 150);
        EXPECT_EQ(text->element()->preferredHeight(), 40);
        // Asking does not clear this flag: the Update that follows still finds the text dirty and
        // sends it.
        EXPECT_TRUE(text->IsTextDirty());
        NativeTextService::Update();
        if (type == RenderType::RealTime) {
            auto record = plugin->LatestTextRecord(text->Id());
            ASSERT_TRUE(record);
            EXPECT_EQ((*record)["text"], "早すぎる");
            EXPECT_TRUE(plugin->LatestLayoutRecord(text->Id(), 0));
        } else {
            clock.Advance();  // the image worker
            TickAndFrame();
            EXPECT_EQ(imageTexts.back(), "早すぎる");
            ASSERT_NE(text->rawImage(), nullptr);
            EXPECT_NE(text->rawImage()->texture(), nullptr);
        }
        // Registered once: later frames change nothing.
        std::size_t count = measures.size();
        clock.Advance();
        EXPECT_EQ(measures.size(), count);
        Engine::Object::Destroy(box);
        // Lets the destruction take effect before the next pass disposes of the service again.
        clock.Advance();
    }
}

TEST_F(NativeTextComponentTest, AHiddenEarlyTextRegistersWhenShownAndADestroyedOneNever) {
    NativeTextService::Dispose();
    measured = Engine::Vector2{90, 30};
    NativeText* hidden = MakeNativeText("hidden", RenderType::Png);
    hidden->SetText("隠れた");
    // The string is set before hiding, so the component is already initialised while the service
    // is down and merely lacks its registration.
    hidden->gameObject()->SetActive(false);
    NativeText* gone = MakeNativeText("gone", RenderType::Png);
    gone->SetText("消えた");
    // The id is copied while the component still exists, because it is needed after the object is
    // destroyed.
    std::int32_t goneId = gone->Id();
    Engine::Object::Destroy(gone->gameObject());
    clock.Advance();
    Init();
    clock.Advance();
    EXPECT_FALSE(NativeTextService::IsRegistered(hidden->Id()));
    EXPECT_FALSE(NativeTextService::IsRegistered(goneId));
    // Showing the object registers and measures the text inside this call; no frame passes before
    // the checks.
    hidden->gameObject()->SetActive(true);
    EXPECT_TRUE(NativeTextService::IsRegistered(hidden->Id()));
    EXPECT_EQ(hidden->preferredWidth(), 90);
    NativeTextService::Update();
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

TEST_F(NativeTextComponentTest, DestroyingATextQueuesItsRemoval) {
    NativeText* text = MakeNativeText("text", RenderType::RealTime);
    text->SetText("さようなら");
    NativeTextService::Update();
    // Read before Destroy, since the component cannot be asked for its id afterwards.
    std::int32_t id = text->Id();
    Engine::Object::Destroy(text->gameObject());
    clock.Advance();
    EXPECT_FALSE(NativeTextService::IsRegistered(id));
    NativeTextService::Update();
    // Removals are compared as raw strings, so key order and spacing are part of what is checked.
    EXPECT_EQ(LastBatch().remove, std::vector<std::string>{"{\"id\":" + std::to_string(id) + ",\"type\":0}"});
}

// --- Dirty rules --------------------------------------------------------------------------------

TEST_F(NativeTextComponentTest, TextAssignmentsMarkDirtyOnlyWhenTheStringChanges) {
    NativeText* text = MakeNativeText("text", RenderType::RealTime);
    text->SetText("同じ");
    // Clears the dirtiness left by the first assignment; without this the repeated string could
    // not be seen to change nothing.
    text->ResetChange();
    text->SetText("同じ");
    EXPECT_FALSE(text->IsTextDirty());
    text->SetText("違う");
    EXPECT_TRUE(text->IsTextDirty());
    EXPECT_EQ(text->Engine::Text::text(), "");
}

TEST_F(NativeTextComponentTest, DirtinessBeforeInitialisationIsNotReported) {
    NativeText* text = MakeNativeText("text", RenderType::RealTime);
    // MakeNativeText leaves the component uninitialised, and until Start runs IsTextDirty answers
    // false. The pending change is held back rather than lost, as the check after the frame shows.
    EXPECT_FALSE(text->initialized());
    EXPECT_FALSE(text->IsTextDirty());
    clock.Advance();
    EXPECT_TRUE(text->IsTextDirty());
}

TEST_F(NativeTextComponentTest, StyleSettersMarkDirtyOnlyOnARealChange) {
    struct Case {
        const char* name;
        void (*change)(NativeText&);
        bool dirty;
    };
    // Lambdas without captures convert to the plain function pointers of the table. A background
    // change does not count because a real-time text ignores its own background, while hiding and
    // disabling do count because the record's active flag has to change. A difference of 1e-6 in a
    // channel counts as the same colour.
    const Case cases[] = {
        {"same font size", [](NativeText& t) { t.SetFontSize(t.fontSize()); }, false},
        {"new font size", [](NativeText& t) { t.SetFontSize(t.fontSize() + 1); }, true},
        {"same colour", [](NativeText& t) { t.SetColor(t.color()); }, false},
        {"colour within tolerance", [](NativeText& t) { t.SetColor(t.color() + Color(1e-6f, 0, 0, 0)); }, false},
        {"new colour", [](NativeText& t) { t.SetColor(Color(0, 1, 0, 1)); }, true},
        {"same alignment", [](NativeText& t) { t.SetAlignment(t.alignment()); }, false},
        {"new alignment", [](NativeText& t) { t.SetAlignment(TextAnchor::MiddleCenter); }, true},
        {"background colour", [](NativeText& t) { t.SetBackgroundColor(Color(1, 0, 0, 1)); }, false},
        {"hidden by the group", [](NativeText& t) { t.SetDisplayEnable(false); }, true},
        {"disabled", [](NativeText& t) { t.SetEnabled(false); }, true},
    };
    for (const auto& c : cases) {
        NativeText* text = MakeNativeText(c.name, RenderType::RealTime);
        // Starts each row from white, so that green in the "new colour" row is a real change
        // whatever the default colour is.
        text->SetColor(Color(1, 1, 1, 1));
        text->SetText("x");
        clock.Advance();  // the per-frame check settles
        text->ResetChange();
        c.change(*text);
        EXPECT_EQ(text->IsTextDirty(), c.dirty) << c.name;
    }
}

TEST_F(NativeTextComponentTest, EnablingAgainMarksTheTextDirty) {
    NativeText* text = MakeNativeText("text", RenderType::RealTime);
    text->SetText("x");
    text->SetEnabled(false);
    // Disabling marks the text dirty as well, so that mark is wiped and the final check can be
    // explained by enabling alone.
    text->ResetChange();
    text->SetEnabled(true);
    EXPECT_TRUE(text->IsTextDirty());
}

TEST_F(NativeTextComponentTest, AHiddenRealTimeTextSendsInactiveRecordsAndNoLayout) {
    NativeText* text = MakeNativeText("text", RenderType::RealTime);
    text->SetText("隠れる");
    NativeTextService::Update();
    text->SetDisplayEnable(false);
    // Moved while hidden: the next batch must carry no layout record, but the change has to be
    // remembered until the text is shown again.
    static_cast<Engine::RectTransform*>(text->transform())->SetAnchoredPosition({40, 40});
    NativeTextService::Update();
    EXPECT_EQ((*plugin->LatestTextRecord(text->Id()))["active"], false);
    EXPECT_TRUE(LastBatch().layout.empty());

    text->SetDisplayEnable(true);
    NativeTextService::Update();
    EXPECT_EQ((*plugin->LatestTextRecord(text->Id()))["active"], true);
    EXPECT_EQ(LastBatch().layout.size(), 1u) << "the move made while hidden goes out on showing";
}

TEST_F(NativeTextComponentTest, LayoutRecordsFollowMovesAndResizes) {
    NativeText* text = MakeNativeText("text", RenderType::RealTime);
    auto* rect = static_cast<Engine::RectTransform*>(text->transform());
    text->SetText("動く");
    NativeTextService::Update();
    EXPECT_FALSE(text->IsLayoutDirty());
    rect->SetAnchoredPosition({10, 0});
    // Asking consumes the change, so the second call already answers false. IsTextDirty behaves
    // differently and stays set until it is reset or sent. Calling IsLayoutDirty anywhere else
    // would therefore swallow a pending layout record.
    EXPECT_TRUE(text->IsLayoutDirty());
    EXPECT_FALSE(text->IsLayoutDirty());
    rect->SetSizeDelta({250, 50});
    EXPECT_TRUE(text->IsLayoutDirty());
    // Image texts have no live view to place.
    NativeText* image = MakeNativeText("image", RenderType::Png);
    image->SetText("絵");
    EXPECT_FALSE(image->IsLayoutDirty());
}

// --- Images -------------------------------------------------------------------------------------

TEST_F(NativeTextComponentTest, AnImageTextIsShownByALabelChildAtTheTexturesSize) {
    NativeText* text = MakeNativeText("text", RenderType::Png, {180, 40});
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("画像の文字");
    // SetText does not make the picture itself; a worker does so in later frames. Two rounds are
    // run before the label and its texture are looked for, here and in the tests below.
    TickAndFrame();
    TickAndFrame();
    ASSERT_EQ(imageTexts, std::vector<std::string>{"画像の文字"});
    Engine::RawImage* image = text->rawImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->name(), "label");
    EXPECT_EQ(image->transform()->parent(), text->transform());
    EXPECT_TRUE(image->enabled());
    // The label exists to show the texture and must not catch pointer input.
    EXPECT_FALSE(image->raycastTarget());
    ASSERT_TRUE(image->texture());
    EXPECT_EQ(image->texture()->width(), 180);
    EXPECT_EQ(image->rectTransform()->rect().size(), Engine::Vector2(180, 40));
    // With MiddleCenter alignment the label's pivot is its own centre.
    EXPECT_EQ(image->rectTransform()->pivot(), Engine::Vector2(0.5f, 0.5f));
    EXPECT_FALSE(text->IsTextDirty());
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

TEST_F(NativeTextComponentTest, TextsWithTheSameContentShareOneImage) {
    NativeText* first = MakeNativeText("first", RenderType::Png);
    NativeText* second = MakeNativeText("second", RenderType::Png);
    first->SetText("共有");
    second->SetText("共有");
    // Equal hashes are what let two texts use one image, so this has to hold before the sharing
    // below can.
    EXPECT_EQ(first->Hash(), second->Hash());
    for (int i = 0; i < 3; ++i) TickAndFrame();
    EXPECT_EQ(imageTexts.size(), 1u);
    ASSERT_TRUE(first->rawImage() && second->rawImage());
    // Compares pointers: both labels must show the same texture object, not two textures with
    // equal content.
    EXPECT_EQ(first->rawImage()->texture(), second->rawImage()->texture());
}

TEST_F(NativeTextComponentTest, AnImageTextSetToEmptyLosesItsImageAtOnceAndIsNotDirty) {
    NativeText* text = MakeNativeText("text", RenderType::Png);
    text->SetText("消える");
    TickAndFrame();
    TickAndFrame();
    ASSERT_TRUE(text->rawImage());
    // The label is removed within this call, with no frame in between. An empty string has no
    // image to request, so the text is not dirty and its hash is empty.
    text->SetText("");
    EXPECT_FALSE(text->rawImage());
    EXPECT_FALSE(text->IsTextDirty());
    EXPECT_EQ(text->Hash(), "");
}

TEST_F(NativeTextComponentTest, ANewStringHidesTheOldImageUntilTheNewOneArrives) {
    NativeText* text = MakeNativeText("text", RenderType::Png);
    text->SetText("古い");
    TickAndFrame();
    TickAndFrame();
    // Kept to show at the end that the same label is used again for the new image.
    Engine::RawImage* image = text->rawImage();
    ASSERT_TRUE(image);
    text->SetText("新しい");
    // The label itself survives a new string; it is just switched off and loses its texture, so
    // the old words are not shown meanwhile. An empty string or a new colour removes the label
    // altogether.
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(image->texture());
    TickAndFrame();
    TickAndFrame();
    EXPECT_EQ(imageTexts, (std::vector<std::string>{"古い", "新しい"}));
    EXPECT_EQ(text->rawImage(), image);
    EXPECT_TRUE(image->enabled());
}

TEST_F(NativeTextComponentTest, ANewColourDropsTheImageAndANewFontSizeKeepsItUntilReplaced) {
    NativeText* text = MakeNativeText("text", RenderType::Png);
    text->SetText("色");
    TickAndFrame();
    TickAndFrame();
    ASSERT_TRUE(text->rawImage());
    std::string hash = text->Hash();

    // A new font size changes the hash, so a new image is due, but the old one stays on screen
    // until then.
    text->SetFontSize(text->fontSize() + 4);
    ASSERT_TRUE(text->rawImage());
    EXPECT_TRUE(text->rawImage()->texture()) << "the old image stays visible";
    EXPECT_NE(text->Hash(), hash);

    text->SetColor(Color(0, 0, 1, 1));
    EXPECT_FALSE(text->rawImage());
    TickAndFrame();
    TickAndFrame();
    ASSERT_TRUE(text->rawImage());
    // The font size and the colour were both changed before the next round, so they end up in one
    // request: the first image plus one more makes 2.
    EXPECT_EQ(imageTexts.size(), 2u);
}

TEST_F(NativeTextComponentTest, AColourChangedThroughTheBaseTypeMakesANewImageNotTheCachedOldOne) {
    NativeText* text = MakeNativeText("text", RenderType::Png);
    text->SetColor(Color::black());
    text->SetText("基底");
    TickAndFrame();
    TickAndFrame();
    ASSERT_EQ(imageTexts.size(), 1u);
    Engine::Texture* oldTexture = text->rawImage()->texture();
    std::string oldHash = text->Hash();

    // Called through the base type, the change goes past NativeText's own setter and nothing is
    // marked at once. The per-frame check has to find it by comparing.
    static_cast<Engine::Graphic*>(text)->SetColor(Color::red());
    clock.Advance();  // the per-frame check notices
    EXPECT_TRUE(text->IsTextDirty());
    // Images are shared by hash. If the hash still described the black text, the lookup would hand
    // back the black image.
    EXPECT_NE(text->Hash(), oldHash);
    TickAndFrame();
    TickAndFrame();
    EXPECT_EQ(imageTexts.size(), 2u);
    ASSERT_TRUE(text->rawImage());
    EXPECT_NE(text->rawImage()->texture(), oldTexture);
}

TEST_F(NativeTextComponentTest, AResizedImageTextGetsAnImageOfItsNewSize) {
    NativeText* text = MakeNativeText("text", RenderType::Png, {100, 40});
    text->SetText("大きさ");
    TickAndFrame();
    TickAndFrame();
    ASSERT_TRUE(text->rawImage());
    // No setter of the text is involved, so the new size has to be noticed in the frames that
    // follow.
    static_cast<Engine::RectTransform*>(text->transform())->SetSizeDelta({160, 40});
    TickAndFrame();
    TickAndFrame();
    ASSERT_EQ(imageTexts.size(), 2u);
    EXPECT_EQ(text->rawImage()->texture()->width(), 160);
}

TEST_F(NativeTextComponentTest, SwitchingARealTimeTextToAnImageRemovesItsLiveView) {
    NativeText* text = MakeNativeText("text", RenderType::RealTime);
    text->SetText("切り替え");
    NativeTextService::Update();
    std::int32_t id = text->Id();

    // Leaving real time this way selects JPEG, not PNG.
    text->SetIsRealTime(false);
    EXPECT_EQ(text->renderType(), RenderType::Jpeg);
    TickAndFrame();
    EXPECT_EQ(LastBatch().remove, std::vector<std::string>{"{\"id\":" + std::to_string(id) + ",\"type\":0}"});
    // Removing the live view does not unregister the text, since the service still has to deliver
    // its image.
    EXPECT_TRUE(NativeTextService::IsRegistered(id));
    TickAndFrame();
    EXPECT_TRUE(text->rawImage());

    // Back to real time: the image goes and the live view is placed and filled again.
    text->SetIsRealTime(true);
    EXPECT_FALSE(text->rawImage());
    NativeTextService::Update();
    // Neither position nor string has changed since the first record, yet both must go out again
    // because the earlier view was removed.
    EXPECT_EQ(LastBatch().layout.size(), 1u);
    EXPECT_EQ(LastBatch().text.size(), 1u);
}

TEST_F(NativeTextComponentTest, JpegQualityOutsideOneToTenIsRefused) {
    NativeText* text = MakeNativeText("text", RenderType::Jpeg);
    // The valid range includes both ends. The values just outside, 0 and 11, throw instead of
    // being clamped.
    EXPECT_THROW(text->SetJpegQuality(0), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(text->SetJpegQuality(11), Engine::ArgumentOutOfRangeException);
    text->SetJpegQuality(10);
    EXPECT_EQ(text->jpegQuality(), 10);
}

// --- Content hash -------------------------------------------------------------------------------

TEST_F(NativeTextComponentTest, TheHashIsAnMd5OfTheImageContentAndEmptyWithoutOne) {
    NativeText* text = MakeNativeText("text", RenderType::Png);
    EXPECT_EQ(text->Hash(), "") << "no string";
    text->SetText("ハッシュ");
    std::string hash = text->Hash();
    // An MD5 has 128 bits, which makes 32 hexadecimal digits; the next check requires them in
    // lower case.
    ASSERT_EQ(hash.size(), 32u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(text->Hash(), hash);
    text->SetRenderType(RenderType::RealTime);
    // A real-time text has no image, so it has no hash even though its string is set.
    EXPECT_EQ(text->Hash(), "");
}

TEST_F(NativeTextComponentTest, EveryFieldOfTheImageChangesTheHash) {
    struct Case {
        const char* name;
        void (*change)(NativeText&);
        bool changes;
    };
    // Rows marked true affect the pixels of the image, down to a single unit of width or height. A
    // PNG's background is transparent whatever was set, and moving a text leaves its picture the
    // same, so those two must keep the hash; otherwise equal images would be made twice.
    const Case cases[] = {
        {"string", [](NativeText& t) { t.SetText("別"); }, true},
        {"font size", [](NativeText& t) { t.SetFontSize(40); }, true},
        {"colour", [](NativeText& t) { t.SetColor(Color(0, 1, 0, 1)); }, true},
        {"alignment", [](NativeText& t) { t.SetAlignment(TextAnchor::LowerCenter); }, true},
        {"width", [](NativeText& t) { static_cast<Engine::RectTransform*>(t.transform())->SetSizeDelta({201, 50}); },
         true},
        {"height", [](NativeText& t) { static_cast<Engine::RectTransform*>(t.transform())->SetSizeDelta({200, 51}); },
         true},
        {"line spacing", [](NativeText& t) { t.SetLineSpacing(1.5f); }, true},
        {"truncation", [](NativeText& t) { t.SetVerticalOverflow(VerticalWrapMode::Overflow); }, true},
        {"render type", [](NativeText& t) { t.SetRenderType(RenderType::Jpeg); }, true},
        {"background of a PNG", [](NativeText& t) { t.SetBackgroundColor(Color(1, 0, 0, 1)); }, false},
        {"position", [](NativeText& t) {
             static_cast<Engine::RectTransform*>(t.transform())->SetAnchoredPosition({30, 30});
         },
         false},
    };
    for (const auto& c : cases) {
        NativeText* text = MakeNativeText(c.name, RenderType::Png);
        text->SetFontSize(20);
        text->SetText("元");
        // No frame passes between the change and the second hash, so ToHash has to read the
        // component's current values.
        std::string before = NativeText::ToHash(*text);
        c.change(*text);
        EXPECT_EQ(NativeText::ToHash(*text) != before, c.changes) << c.name;
    }

    // Counterpart of the PNG background row above: here the same change must alter the hash.
    NativeText* jpeg = MakeNativeText("jpeg", RenderType::Jpeg);
    jpeg->SetText("元");
    std::string before = NativeText::ToHash(*jpeg);
    jpeg->SetBackgroundColor(Color(1, 0, 0, 1));
    EXPECT_NE(NativeText::ToHash(*jpeg), before) << "a JPEG's background is part of its image";
}

TEST_F(NativeTextComponentTest, TextsWhoseFieldsRunTogetherTheSameWayStillHashApart) {
    // Without something marking where a field ends, "12" with font size 3 and "1" with font size
    // 23 would both read 123. Likewise width 20 before "05x" and width 200 before "5x" would both
    // read 2005x. Two different texts would then share one image.
    struct Pair {
        const char* name;
        Engine::Vector2 sizeA;
        const char* textA;
        int fontA;
        Engine::Vector2 sizeB;
        const char* textB;
        int fontB;
    };
    // Written end to end, each pair gives the same characters.
    const Pair pairs[] = {
        {"string into font size", {200, 50}, "12", 3, {200, 50}, "1", 23},
        {"width into string", {20, 50}, "05x", 14, {200, 50}, "5x", 14},
    };
    for (const auto& p : pairs) {
        NativeText* a = MakeNativeText("a", RenderType::Png, p.sizeA);
        a->SetFontSize(p.fontA);
        a->SetText(p.textA);
        NativeText* b = MakeNativeText("b", RenderType::Png, p.sizeB);
        b->SetFontSize(p.fontB);
        b->SetText(p.textB);
        EXPECT_NE(a->Hash(), b->Hash()) << p.name;
    }
}

// --- Measuring ----------------------------------------------------------------------------------

TEST_F(NativeTextComponentTest, MeasuringBoundsWithoutAFitterFollowTheOverflowModes) {
    // Wrap bounds the width by the rectangle and Truncate bounds the height, while overflow lifts
    // the bound on its axis. A rectangle of size zero also counts as unbounded. A maximumWidth of
    // 0 means no limit; otherwise the smaller width wins, so 500 with a limit of 300 gives 300,
    // while 200 with the same limit stays 200.
    struct Case {
        HorizontalWrapMode horizontal;
        VerticalWrapMode vertical;
        Engine::Vector2 size;
        int maximumWidth;
        Engine::Vector2 bounds;
    };
    const Case cases[] = {
        {HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {500, 80}, 0, {500, 80}},
        {HorizontalWrapMode::Overflow, VerticalWrapMode::Overflow, {500, 80}, 0, {unlimited, unlimited}},
        {HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {0, 0}, 0, {unlimited, unlimited}},
        {HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {500, 80}, 300, {300, 80}},
        {HorizontalWrapMode::Overflow, VerticalWrapMode::Truncate, {500, 80}, 300, {300, 80}},
        {HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, {200, 80}, 300, {200, 80}},
    };
    for (const auto& c : cases) {
        NativeText* text = MakeNativeText("text", RenderType::Png, c.size);
        text->SetHorizontalOverflow(c.horizontal);
        text->SetVerticalOverflow(c.vertical);
        text->maximumWidth = c.maximumWidth;
        EXPECT_EQ(text->GetMaxDisplaySize(), c.bounds)
            << static_cast<int>(c.horizontal) << static_cast<int>(c.vertical) << " " << c.maximumWidth;
    }
}

TEST_F(NativeTextComponentTest, MeasuringBoundsUnderACustomFitterFollowItsFitsAndLimits) {
    // With overflow and PreferredSize the fitter's limit is the bound, and a limit of 0 means
    // none. With overflow and Unconstrained the width stays at the rectangle's 200 and the height
    // is open. With wrapping and PreferredSize the larger of rectangle and limit counts: 400 x 120
    // beats 200 x 50, but 100 x 30 does not. With wrapping and Unconstrained the rectangle alone
    // decides.
    struct Case {
        HorizontalWrapMode horizontal;
        VerticalWrapMode vertical;
        FitMode horizontalFit;
        FitMode verticalFit;
        float maxWidth;
        float maxHeight;
        Engine::Vector2 bounds;
    };
    const auto P = FitMode::PreferredSize;
    const auto U = FitMode::Unconstrained;
    const auto Wrap = HorizontalWrapMode::Wrap;
    const auto Over = HorizontalWrapMode::Overflow;
    const auto Trunc = VerticalWrapMode::Truncate;
    const auto VOver = VerticalWrapMode::Overflow;
    // The text's rectangle is 200 x 50.
    const Case cases[] = {
        {Over, VOver, P, P, 400, 120, {400, 120}},
        {Over, VOver, P, P, 0, 0, {unlimited, unlimited}},
        {Over, VOver, U, U, 400, 120, {200, unlimited}},
        {Wrap, Trunc, P, P, 400, 120, {400, 120}},
        {Wrap, Trunc, P, P, 100, 30, {200, 50}},
        {Wrap, Trunc, U, U, 400, 120, {200, 50}},
    };
    for (const auto& c : cases) {
        Engine::GameObject* box = Engine::GameObject::CreateUI("box", canvas->transform());
        auto* fitter = box->AddComponent<Brivel::UI::CustomContentSizeFitter>();
        fitter->SetHorizontalFit(c.horizontalFit);
        fitter->SetVerticalFit(c.verticalFit);
        fitter->SetMaxWidth(c.maxWidth);
        fitter->SetMaxHeight(c.maxHeight);
        NativeText* text = MakeNativeText("text", RenderType::RealTime, {200, 50}, box->transform());
        text->SetHorizontalOverflow(c.horizontal);
        text->SetVerticalOverflow(c.vertical);
        // No string is set and no frame runs here, so the component is initialised by hand, once
        // the fitter and the overflow modes are in place.
        text->Initialize();
        EXPECT_EQ(text->GetMaxDisplaySize(), c.bounds) << static_cast<int>(c.horizontal) << static_cast<int>(c.vertical)
                                                       << static_cast<int>(c.horizontalFit) << " " << c.maxWidth;
    }
}

TEST_F(NativeTextComponentTest, AMaximumWidthBoundsWhatThePluginMeasuresIn) {
    measured = Engine::Vector2{280, 90};
    NativeText* text = MakeNativeText("text", RenderType::Png, {500, 100});
    text->maximumWidth = 300;
    text->SetText("最大幅のある長い文章");
    // The single measurement happened inside SetText. The rectangle's 500 is cut to the maximum of
    // 300, while the height stays at the rectangle's 100.
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_EQ(measures[0].text, "最大幅のある長い文章");
    EXPECT_EQ(measures[0].maxWidth, 300);
    EXPECT_EQ(measures[0].maxHeight, 100);
}

TEST_F(NativeTextComponentTest, WithoutAFitterTheRectangleGrowsToTheContentButNeverShrinks) {
    NativeText* text = MakeNativeText("text", RenderType::Png, {200, 50});
    auto* rect = static_cast<Engine::RectTransform*>(text->transform());
    measured = Engine::Vector2{120, 30};
    text->SetText("小さい");
    // The measured 120 x 30 fits inside 200 x 50, so the rectangle stays as it is while the
    // preferred sizes still report what was measured.
    EXPECT_EQ(rect->rect().size(), Engine::Vector2(200, 50));
    EXPECT_EQ(text->preferredWidth(), 120);
    EXPECT_EQ(text->element()->preferredHeight(), 30);

    measured = Engine::Vector2{260, 40};
    text->SetText("大きい");
    // Each axis is treated by itself: the width grows from 200 to 260, while the height keeps its
    // 50 because 40 fits.
    EXPECT_EQ(rect->rect().size(), Engine::Vector2(260, 50));

    // Stretched anchors: the size still comes out as measured, not as a size delta.
    NativeText* stretched = MakeNativeText("stretched", RenderType::Png);
    auto* stretchedRect = static_cast<Engine::RectTransform*>(stretched->transform());
    stretchedRect->SetAnchorMin({0, 0.5f});
    stretchedRect->SetAnchorMax({1, 0.5f});
    // With stretched anchors the width is the parent's width plus this delta. Growing by 20 must
    // turn -1000 into -980; writing the measured width as the delta would make the text wider than
    // its parent.
    stretchedRect->SetSizeDelta({-1000, 50});
    float width = stretchedRect->rect().width();
    measured = Engine::Vector2{width + 20, 30};
    stretched->SetText("伸びる");
    EXPECT_NEAR(stretchedRect->rect().width(), width + 20, 1e-3);
}

TEST_F(NativeTextComponentTest, ASizeWithinAHundredthIsNoChange) {
    NativeText* text = MakeNativeText("text", RenderType::Png);
    measured = Engine::Vector2{120, 30};
    text->SetText("a");
    text->ResetChange();
    measured = Engine::Vector2{120.005f, 30.005f};
    // Called directly, because assigning the same string again would be ignored. The difference of
    // 0.005 lies within the tolerance; the 0.05 tried next, on the width alone, lies outside it.
    text->UpdateSize();
    EXPECT_FALSE(text->IsTextDirty());
    measured = Engine::Vector2{120.05f, 30};
    text->UpdateSize();
    EXPECT_TRUE(text->IsTextDirty());
}

TEST_F(NativeTextComponentTest, WhenThePluginCantMeasureTheLastSizeStays) {
    measured = Engine::Vector2{120, 30};
    NativeText* text = MakeNativeText("text", RenderType::Png);
    text->SetText("a");
    text->ResetChange();
    // An empty optional makes the plugin give no answer. The old size must then remain instead of
    // dropping to zero, and the text must not become dirty.
    measured.reset();
    text->UpdateSize();
    EXPECT_EQ(text->preferredWidth(), 120);
    EXPECT_EQ(text->preferredHeight(), 30);
    EXPECT_FALSE(text->IsTextDirty());
}

TEST_F(NativeTextComponentTest, ARealTimeTextUnderAFitterIsMeasuredAndRemeasuredOnResizeAndNewFontSize) {
    measured = Engine::Vector2{150, 40};
    Engine::GameObject* box = Engine::GameObject::CreateUI("box", canvas->transform());
    box->AddComponent<Engine::ContentSizeFitter>()->SetHorizontalFit(FitMode::PreferredSize);
    NativeText* text = MakeNativeText("text", RenderType::RealTime, {200, 50}, box->transform());
    text->SetText("測る");
    NativeTextService::Update();
    // Taken as a starting point because the number of measurements up to here is not fixed, just
    // at least one; the later checks count from it.
    std::size_t count = measures.size();
    EXPECT_GE(count, 1u);
    EXPECT_EQ(text->preferredWidth(), 150);

    // The resize is picked up by Update, whereas the new font size below is measured within its
    // own setter, with no Update in between.
    static_cast<Engine::RectTransform*>(text->transform())->SetSizeDelta({300, 50});
    NativeTextService::Update();
    EXPECT_EQ(measures.size(), count + 1) << "a resize measures again";

    measured = Engine::Vector2{180, 48};
    text->SetFontSize(text->fontSize() + 6);
    EXPECT_EQ(measures.size(), count + 2) << "a new font size measures again";
    EXPECT_EQ(text->preferredWidth(), 180);
}

}  // namespace
