/*
 * Tests the native text plug-in in three ways: measuring text and turning it into image files,
 * drawing live views over the engine's frame, and starting and stopping the service. Calls mostly
 * go through the registered Java class, with records passed as JSON. Live views are kept in a
 * table that "update" changes with removals, layouts and texts, and the following frame draws
 * them. Pictures are judged by their ink, the pixels that differ clearly from a known background,
 * so the checks tolerate small differences in glyph shapes.
 */
#include "engine/platform/NativeTextPlugin.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/OverlayViews.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Engine;
using Engine::Platform::AndroidJavaClass;
using Engine::Platform::AndroidJavaException;
using Engine::Platform::AndroidValue;
using Engine::Platform::NativeTextPlugin;
using Bytes = std::vector<std::uint8_t>;
using OptionalBytes = std::optional<Bytes>;

// Colours are 32-bit ARGB values held as signed integers, so opaque white, with all bits set, is
// -1.
constexpr std::int32_t White = -1;
constexpr std::int32_t OpaqueBlack = static_cast<std::int32_t>(0xFF000000u);
constexpr std::int32_t OpaqueRed = static_cast<std::int32_t>(0xFFFF0000u);
constexpr std::int32_t OpaqueBlue = static_cast<std::int32_t>(0xFF0000FFu);
// This is 0x33, the top bits 0x30 together with the left bits 0x03.
constexpr int UpperLeft = 51;

// A text record as the framework's text component writes it.
struct TextRecord {
    // The defaults make a visible white text at the top left with no background, so a test sets
    // only what it is about.
    std::int32_t id = 1;
    bool active = true;
    std::string text = "日本語のテキスト";
    float fontSize = 20;
    std::int32_t gravity = UpperLeft;
    std::int32_t color = White;
    std::int32_t background = 0;
    bool truncate = false;

    std::string Json() const {
        // Keeps the members in the order they are added, where the plain json type would sort them
        // by name.
        nlohmann::ordered_json json;
        json["id"] = id;
        json["active"] = active;
        json["text"] = text;
        json["font_size"] = fontSize;
        json["line_spacing"] = 1.0f;
        json["single_line"] = false;
        json["gravity"] = gravity;
        json["color"] = color;
        json["backgroundColor"] = background;
        json["truncate_height"] = truncate;
        return json.dump();
    }
};

// Type 0 is a text, 1 a mask and 2 a clip. A parent id of 0 means no parent. The rectangle is in
// screen pixels from the top-left corner, and not relative to the parent.
std::string LayoutJson(std::int32_t id, std::int32_t type, std::int32_t parentId, int x, int y, int w, int h,
                       bool fit = true) {
    nlohmann::ordered_json json;
    json["id"] = id;
    json["parentId"] = parentId;
    json["type"] = type;
    json["fit"] = fit;
    json["x"] = x;
    json["y"] = y;
    json["w"] = w;
    json["h"] = h;
    return json.dump();
}

// A view is identified by id and type together, so a removal needs both. The values are integers,
// so nothing has to be escaped.
std::string RemoveJson(std::int32_t id, std::int32_t type) {
    return R"({"id":)" + std::to_string(id) + R"(,"type":)" + std::to_string(type) + "}";
}

// An "update" argument: a JSON array holding each record's text as a JSON string.
std::string ArrayOf(const std::vector<std::string>& records) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& record : records) array.push_back(record);
    return array.dump();
}

// A file that cannot be decoded fails the test but does not stop it, and the caller then gets
// whatever the decoder left in the image.
DecodedImage Decode(const Bytes& file) {
    DecodedImage image;
    std::string error;
    EXPECT_TRUE(ImageCodec::Decode(file, image, error)) << error;
    return image;
}

Color32 PixelOf(const DecodedImage& image, int x, int y) {
    // Pixels lie row by row, four bytes each: in an image 100 wide, the point (3, 2) starts at
    // byte (2 * 100 + 3) * 4 = 812.
    const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The pixels that differ from the background, and their bounding box.
struct Ink {
    int count = 0;
    // The smallest values start at the largest integer and the largest at -1, so the first pixel
    // added sets all four. With no ink the box is inside out, so check the count before using it.
    int xMin = std::numeric_limits<int>::max(), yMin = std::numeric_limits<int>::max();
    int xMax = -1, yMax = -1;

    void Add(int x, int y) {
        ++count;
        xMin = std::min(xMin, x);
        yMin = std::min(yMin, y);
        xMax = std::max(xMax, x);
        yMax = std::max(yMax, y);
    }
    float CentreX() const { return (xMin + xMax) / 2.0f; }
    float CentreY() const { return (yMin + yMax) / 2.0f; }
};

// One channel beyond the tolerance is enough, alpha included. A difference equal to the tolerance
// still passes, and a tolerance of 0 asks for equal colours.
bool Differs(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance ||
           std::abs(a.a - b.a) > tolerance;
}

// The default tolerance leaves out the faint edge pixels that smoothing puts around a glyph.
Ink InkOf(const DecodedImage& image, Color32 background, int tolerance = 40) {
    Ink ink;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (Differs(PixelOf(image, x, y), background, tolerance)) ink.Add(x, y);
    return ink;
}

// The engine's own frame, x and y from the screen's top-left corner.
Color32 ScreenPixel(int x, int y) {
    RenderTexture& screen = ScreenBuffer::texture();
    // The buffer's rows run from the bottom up, so y is turned over: on a screen 100 high, y 0 is
    // row 99.
    return screen.pixelBuffer()[static_cast<std::size_t>(screen.height() - 1 - y) * screen.width() + x];
}

// Has to match the clear colour set for the camera in SetUp(), or the whole screen would count as
// ink.
const Color32 FrameBackground(0, 0, 255, 255);

Ink ScreenInk() {
    Ink ink;
    for (int y = 0; y < Screen::height(); ++y)
        for (int x = 0; x < Screen::width(); ++x)
            if (Differs(ScreenPixel(x, y), FrameBackground, 40)) ink.Add(x, y);
    return ink;
}

class NativeTextPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(200, 100);
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition({0, 0, -10});
        auto* camera = go->AddComponent<Camera>();
        // The orthographic size is half the visible height, so 50 matches the 100 pixel rows with
        // one world unit each. The scene holds nothing but the camera, so what stands out from the
        // blue comes from the overlay.
        camera->SetOrthographicSize(50);
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color::blue());
        CameraRenderer::Install();
    }

    // One frame through the engine's loop; the overlay views are its last pass.
    Ink DrawFrame() {
        clock.Advance();
        return ScreenInk();
    }

    void Update(const std::vector<std::string>& remove, const std::vector<std::string>& layout,
                const std::vector<std::string>& text) {
        // Goes through the Java class and not straight to the plug-in, so the argument checks and
        // the JSON reading are tested as well.
        handler.CallStatic("update", ArrayOf(remove), ArrayOf(layout), ArrayOf(text));
    }

    std::optional<std::string> DisplaySize(const TextRecord& record, float maxWidth, float maxHeight) {
        return handler.CallStatic<std::optional<std::string>>("getDisplaySize", record.Json(), maxWidth, maxHeight);
    }

    // A quality of -1 asks for a PNG, and values from 10 to 100 ask for a JPEG. The result is
    // empty when the plug-in refuses the size.
    OptionalBytes Image(const TextRecord& record, float width, float height, std::int32_t quality = -1) {
        return handler.CallStatic<OptionalBytes>("createViewImage", record.Json(), width, height, quality);
    }

    TestClock clock;
    // The order of these members matters: the registration is made from the plug-in, and the class
    // is registered by the time the handler is constructed with its name.
    std::shared_ptr<NativeTextPlugin> plugin = std::make_shared<NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration = plugin->Register();
    AndroidJavaClass handler{NativeTextPlugin::ClassName};
};

// Starts the service as its last step of setting up. Tests of the time before "init" use the base
// fixture instead.
class InitializedNativeTextPluginTest : public NativeTextPluginTest {
protected:
    void SetUp() override {
        NativeTextPluginTest::SetUp();
        handler.CallStatic("init");
    }
};

Vector2 ParseSize(const std::optional<std::string>& answer) {
    EXPECT_TRUE(answer.has_value());
    // With no answer the empty object stands in, and looking up "x" in it throws, which ends the
    // test with a plain failure.
    auto json = nlohmann::json::parse(answer.value_or("{}"));
    return {json.at("x").get<float>(), json.at("y").get<float>()};
}

// ---- measuring and images -------------------------------------------------------------------------

TEST_F(InitializedNativeTextPluginTest, MeasuredSizeHoldsTheWholeJapaneseTextItsPngIsDrawnAt) {
    TextRecord record;
    record.text = "こんにちは、世界";
    record.fontSize = 24;
    record.color = OpaqueRed;

    const Vector2 line = ParseSize(DisplaySize(record, 1000, 1000));
    // Eight full-width characters on one line.
    EXPECT_GE(line.x, 150);
    // Eight full-width characters at size 24 come to about 192 pixels, inside the range of 150 to
    // 200.
    EXPECT_LE(line.x, 200);
    EXPECT_GE(line.y, 24);
    // Less than twice the font size, so the text took a single line.
    EXPECT_LT(line.y, 48);
    // Whole numbers, so an image of this size needs no rounding and the casts below lose nothing.
    EXPECT_EQ(line.x, std::floor(line.x));
    EXPECT_EQ(line.y, std::floor(line.y));

    auto png = Image(record, line.x, line.y);
    ASSERT_TRUE(png);
    EXPECT_EQ(ImageCodec::DetectType(*png), ImageFileType::Png);
    DecodedImage image = Decode(*png);
    EXPECT_EQ(image.width, static_cast<int>(line.x));
    EXPECT_EQ(image.height, static_cast<int>(line.y));
    EXPECT_TRUE(image.hasAlpha);
    const Ink ink = InkOf(image, Color32(0, 0, 0, 0));
    EXPECT_GT(ink.count, 100);
    // Solid text pixels carry the text colour over the transparent background.
    int solidRed = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Edge pixels are partly transparent and may have other colour values, so only fully
            // opaque ones are compared with the text's red.
            Color32 p = PixelOf(image, x, y);
            if (p.a == 255) solidRed += !Differs(p, Color32(255, 0, 0, 255), 8);
        }
    EXPECT_GT(solidRed, 20);
    // Nothing was wrapped away or cut at the measured size: the same text in a roomy image has the
    // same ink.
    DecodedImage roomy = Decode(Image(record, line.x + 200, line.y + 100).value_or(Bytes{}));
    EXPECT_EQ(InkOf(roomy, Color32(0, 0, 0, 0)).count, ink.count);
    // The engine's texture loader takes the file as it is.
    auto texture = Texture2D::Create(1, 1);
    EXPECT_TRUE(texture->LoadImage(*png));
    EXPECT_EQ(texture->width(), image.width);

    // Within a narrower width it wraps onto more lines, which the measured height holds.
    const Vector2 wrapped = ParseSize(DisplaySize(record, 100, 1000));
    EXPECT_LE(wrapped.x, 100);
    // At size 24 about four characters fit in 100 pixels, so eight need two lines or more. The one
    // pixel off allows for rounding the heights.
    EXPECT_GE(wrapped.y, 2 * line.y - 1);
    DecodedImage narrow = Decode(Image(record, wrapped.x, wrapped.y).value_or(Bytes{}));
    // The added height would reveal a line that the measured height had left out.
    DecodedImage tall = Decode(Image(record, wrapped.x, wrapped.y + 200).value_or(Bytes{}));
    EXPECT_EQ(InkOf(narrow, Color32(0, 0, 0, 0)).count, InkOf(tall, Color32(0, 0, 0, 0)).count);

    // A truncating text keeps only the lines that fit wholly.
    record.truncate = true;
    // One and a half line heights leave the second line only half its room, so it is dropped and
    // the height falls back to that of one line.
    const Vector2 cut = ParseSize(DisplaySize(record, 100, line.y * 1.5f));
    EXPECT_EQ(cut.y, line.y);
}

TEST_F(InitializedNativeTextPluginTest, JpegHonoursItsQualityAndPaintsTheBackground) {
    TextRecord record;
    record.text = "品質テスト";
    record.color = OpaqueBlack;
    record.background = White;

    // The same text and size at two qualities, so the sizes of the files differ through
    // compression alone.
    auto best = Image(record, 120, 40, 100);
    auto worst = Image(record, 120, 40, 10);
    ASSERT_TRUE(best && worst);
    EXPECT_EQ(ImageCodec::DetectType(*best), ImageFileType::Jpeg);
    EXPECT_LT(worst->size(), best->size());
    DecodedImage image = Decode(*best);
    EXPECT_EQ(image.width, 120);
    EXPECT_EQ(image.height, 40);
    // The last pixel of the image, away from the glyphs. The small tolerance allows for lossy
    // compression.
    EXPECT_FALSE(Differs(PixelOf(image, 119, 39), Color32(255, 255, 255, 255), 6));
    int dark = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) dark += PixelOf(image, x, y).r < 80;
    EXPECT_GT(dark, 20);
    auto texture = Texture2D::Create(1, 1);
    EXPECT_TRUE(texture->LoadImage(*worst));
}

// The largest side is 4096 pixels. A size above it by mere float noise, such as 4096.004, is
// brought down to 4096, while 4096.5 is refused. A refusal gives no file and logs a warning, but
// throws nothing.
TEST_F(InitializedNativeTextPluginTest, ImagesAboveTheSideCapAreRefusedWhateverRectangleIsAsked) {
    struct Case {
        const char* name;
        float width;
        float height;
        int expectedWidth;  // 0: refused
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"at the cap", 4096, 16, 4096},
        {"float noise over the cap", 4096.004f, 16, 4096},
        {"one pixel wider", 4097, 16, 0},
        {"one pixel taller", 16, 4097, 0},
        {"a fraction over the cap", 4096.5f, 16, 0},
        {"huge", 1e9f, 1e9f, 0},
        {"infinite", infinity, 16, 0},
    };
    TextRecord record;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so a warning from a refused size cannot count for the next one.
        Testing::LogCapture logs;
        // Runs each size as a PNG and as a JPEG, since the cap has to hold for both.
        for (std::int32_t quality : {-1, 80}) {
            OptionalBytes file = Image(record, c.width, c.height, quality);
            if (c.expectedWidth == 0) {
                EXPECT_FALSE(file);
                continue;
            }
            ASSERT_TRUE(file);
            DecodedImage image = Decode(*file);
            EXPECT_EQ(image.width, c.expectedWidth);
            EXPECT_EQ(image.height, 16);
        }
        EXPECT_EQ(logs.Contains(LogType::Warning, "refused"), c.expectedWidth == 0);
    }

    // A live view of any size draws a picture no larger than the part of the screen it covers.
    Update({}, {LayoutJson(1, 0, 0, -50000, -50000, 200000, 200000)}, {record.Json()});
    // The view reaches from -50000 to 150000 both ways, and what is left after cutting it to the
    // screen is the full 200 by 100.
    EXPECT_EQ(plugin->ShownRect(1), Rect(0, 0, 200, 100));
    // One placed beyond the range of pixel coordinates is not drawn at all.
    Update({}, {LayoutJson(1, 0, 0, std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max(), 100)}, {});
    EXPECT_FALSE(plugin->ShownRect(1));
}

// Uses the plug-in's static functions alone, so it needs no fixture, registration or "init".
TEST(NativeTextPluginDecodingTest, GravityPlacesTheTextAndColoursUnpackFromArgb) {
    struct Case {
        std::int32_t gravity;
        int row;     // 0 top, 1 middle, 2 bottom
        int column;  // 0 left, 1 centre, 2 right
    };
    const Case cases[] = {
        {51, 0, 0}, {49, 0, 1}, {53, 0, 2}, {19, 1, 0}, {17, 1, 1}, {21, 1, 2}, {83, 2, 0}, {81, 2, 1}, {85, 2, 2},
        // No bits: top left, as a native view starts.
        {0, 0, 0},
        // Start and end as the host writes them for left-to-right text.
        {0x00800003 | 0x30, 0, 0},
        {0x00800005 | 0x50, 2, 2},
    };
    TextRecord record;
    record.text = "字";
    record.color = OpaqueBlack;
    record.background = White;
    for (const Case& c : cases) {
        SCOPED_TRACE("gravity " + std::to_string(c.gravity));
        record.gravity = c.gravity;
        // Anchors count row by row from the top left, so gravity 81, bottom centre, gives 2 * 3 +
        // 1 = 7.
        EXPECT_EQ(NativeTextPlugin::AnchorOfGravity(c.gravity), static_cast<TextAnchor>(c.row * 3 + c.column));
        // An image of 240 by 120 divides into three columns of 80 and three rows of 40. The centre
        // of the single glyph, divided by these, gives the cell it was placed in.
        TextImage image = NativeTextPlugin::RenderImage(NativeTextPlugin::ParseTextRecord(record.Json()), 240, 120);
        Ink ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.GetPixel(x, y).r < 128) ink.Add(x, y);
        // Stops here when nothing was drawn, as the centre of an empty box means nothing.
        ASSERT_GT(ink.count, 0);
        EXPECT_EQ(static_cast<int>(ink.CentreX() / 80), c.column);
        EXPECT_EQ(static_cast<int>(ink.CentreY() / 40), c.row);
    }

    struct Colour {
        std::uint32_t argb;
        Color32 expected;
    };
    // The bytes run alpha, red, green, blue from the top, so 0x80FF8000 is red 255, green 128,
    // blue 0 and alpha 128.
    const Colour colours[] = {
        {0xFFFFFFFFu, Color32(255, 255, 255, 255)},
        {0x80FF8000u, Color32(255, 128, 0, 128)},
        {0x00FFFFFFu, Color32(255, 255, 255, 0)},
        {0xFF0000FFu, Color32(0, 0, 255, 255)},
        {0u, Color32(0, 0, 0, 0)},
    };
    for (const Colour& c : colours) {
        Color32 got = NativeTextPlugin::ColorOfArgb(static_cast<std::int32_t>(c.argb));
        EXPECT_FALSE(Differs(got, c.expected, 0)) << std::hex << c.argb;
    }
    // Unsigned forms of the same bits read alike.
    auto record32 = nlohmann::json::parse(TextRecord{}.Json());
    // Written to JSON as the positive number 4278190335, which does not fit a signed 32-bit
    // integer. It has to be read as the same bits as the negative form.
    record32["color"] = 0xFF0000FFu;
    EXPECT_EQ(NativeTextPlugin::ParseTextRecord(record32.dump()).color, OpaqueBlue);
}

// ---- live views -----------------------------------------------------------------------------------

TEST_F(InitializedNativeTextPluginTest, LiveViewIsDrawnIntoTheFrameOnlyInsideItsMaskAndClipChain) {
    // The long text is there to cover the screen, so that the limits of the ink come from the clip
    // and not from the end of the text.
    TextRecord record;
    record.text = "日本語のテキストを表示します。日本語のテキストを表示します。日本語のテキストを表示します。";
    // The text fills the whole screen; the clip (20, 10, 60, 30) sits in a mask that ends at x 50.
    Update({},
           {LayoutJson(5, 1, 0, 0, 0, 50, 100), LayoutJson(1, 0, 10, 0, 0, 200, 100),
            LayoutJson(10, 2, 5, 20, 10, 60, 30)},
           {record.Json()});

    // The clip spans x 20 to 80 and the mask ends at 50, leaving a width of 30. The mask is 100
    // high, so the clip's own y 10 to 40 remains. The text came before its parents in the batch,
    // so parents are looked up after the whole batch is in.
    EXPECT_EQ(plugin->ShownRect(1), Rect(20, 10, 30, 30));
    const Ink ink = DrawFrame();
    EXPECT_GT(ink.count, 50);
    EXPECT_GE(ink.xMin, 20);
    EXPECT_LT(ink.xMax, 50);
    EXPECT_GE(ink.yMin, 10);
    EXPECT_LT(ink.yMax, 40);
    int whiteText = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 20; x < 50; ++x) whiteText += !Differs(ScreenPixel(x, y), Color32(255, 255, 255, 255), 8);
    EXPECT_GT(whiteText, 5);

    // Moving the clip moves what shows.
    Update({}, {LayoutJson(10, 2, 5, 0, 50, 40, 50)}, {});
    EXPECT_EQ(plugin->ShownRect(1), Rect(0, 50, 40, 50));
    const Ink moved = DrawFrame();
    EXPECT_GT(moved.count, 50);
    EXPECT_GE(moved.yMin, 50);
    EXPECT_LT(moved.xMax, 40);
}

TEST_F(InitializedNativeTextPluginTest, ALiveTextTallerThanItsViewStartsAtTheViewsTopWhateverItsGravity) {
    // Centred or at the bottom, a text of five lines in a view of one shows its first line at the
    // top, as the first line alone does, and nothing outside the view.
    TextRecord first;
    first.text = "AB";
    first.gravity = 49;  // top, centred across
    Update({}, {LayoutJson(1, 0, 0, 0, 20, 200, 30)}, {first.Json()});
    // The reference for both rounds below: what a single line looks like in this view.
    const Ink alone = DrawFrame();
    ASSERT_GT(alone.count, 20);
    // Centred and at the bottom, the two placements that would move a tall text's first line above
    // the view's top edge.
    for (std::int32_t gravity : {17, 81}) {
        TextRecord tall = first;
        tall.text = "AB\nCD\nEF\nGH\nIJ";
        tall.gravity = gravity;
        // Only the text is sent, so the view keeps its place from y 20 to 50.
        Update({}, {}, {tall.Json()});
        const Ink ink = DrawFrame();
        // The same count as for one line means that the other four lines are cut off completely.
        EXPECT_EQ(ink.count, alone.count) << gravity;
        EXPECT_EQ(ink.yMin, alone.yMin) << gravity;
        EXPECT_GE(ink.yMin, 20) << gravity;
        EXPECT_LT(ink.yMax, 50) << gravity;
    }
}

TEST_F(InitializedNativeTextPluginTest, LiveViewIsHiddenWhileAParentIsUnknownOrItIsInactive) {
    TextRecord record;
    record.text = "親が来るまで隠れる";
    // The text names clip 10 before that clip is known. The batch is accepted, and the text waits
    // unseen.
    Update({}, {LayoutJson(1, 0, 10, 0, 0, 200, 100)}, {record.Json()});
    EXPECT_FALSE(plugin->ShownRect(1));
    EXPECT_EQ(DrawFrame().count, 0);

    Update({}, {LayoutJson(10, 2, 0, 0, 0, 200, 100)}, {});
    EXPECT_TRUE(plugin->ShownRect(1));
    EXPECT_GT(DrawFrame().count, 50);

    // The clip now names a mask the plug-in has not been told of.
    Update({}, {LayoutJson(10, 2, 7, 0, 0, 200, 100)}, {});
    EXPECT_FALSE(plugin->ShownRect(1));
    EXPECT_EQ(DrawFrame().count, 0);

    // The text's own parent did not change here. The new mask completes the chain above it, and
    // that alone brings the text back.
    Update({}, {LayoutJson(7, 1, 0, 0, 0, 200, 100)}, {});
    EXPECT_GT(DrawFrame().count, 50);

    // The chain is complete at this point, so the flag is the only thing that hides the text.
    record.active = false;
    Update({}, {}, {record.Json()});
    EXPECT_FALSE(plugin->ShownRect(1));
    EXPECT_EQ(DrawFrame().count, 0);
}

TEST_F(InitializedNativeTextPluginTest, RemovalsTakeViewsOutOfTheTableAndTheFrame) {
    TextRecord first;
    TextRecord second;
    second.id = 2;
    Update({}, {LayoutJson(3, 2, 0, 0, 0, 200, 100), LayoutJson(1, 0, 3, 0, 0, 100, 50), LayoutJson(2, 0, 0, 0, 50, 100, 50)},
           {first.Json(), second.Json()});
    EXPECT_EQ(plugin->ViewCount(), 3u);
    // The table counts the clip along with the two texts, but only texts have an overlay to draw.
    EXPECT_EQ(OverlayViews::count(), 2u);
    EXPECT_GT(DrawFrame().count, 0);

    // Removing the clip hides the text inside it, which keeps its place in the table.
    Update({RemoveJson(3, 2)}, {}, {});
    EXPECT_FALSE(plugin->FindView(3, 2));
    ASSERT_TRUE(plugin->FindView(1, 0));
    EXPECT_FALSE(plugin->ShownRect(1));
    EXPECT_TRUE(plugin->ShownRect(2));
    const Ink rest = DrawFrame();
    EXPECT_GT(rest.count, 0);
    // The second text begins at y 50, so ink above that row would belong to the hidden first one.
    EXPECT_GE(rest.yMin, 50);

    // Removals are keyed by id and type: a text id with a mask type removes nothing.
    Update({RemoveJson(2, 1)}, {}, {});
    EXPECT_TRUE(plugin->FindView(2, 0));

    Update({RemoveJson(1, 0), RemoveJson(2, 0)}, {}, {});
    EXPECT_EQ(plugin->ViewCount(), 0u);
    EXPECT_EQ(OverlayViews::count(), 0u);
    EXPECT_EQ(DrawFrame().count, 0);
}

TEST_F(InitializedNativeTextPluginTest, BatchWithABadRecordChangesNothing) {
    TextRecord record;
    Update({}, {LayoutJson(10, 2, 0, 0, 0, 100, 50), LayoutJson(1, 0, 10, 0, 0, 200, 100)}, {record.Json()});
    // The clip limits the text to 100 by 50. Each refused batch has to leave this rectangle as it
    // is.
    const auto shown = plugin->ShownRect(1);
    ASSERT_TRUE(shown);

    // Each bad batch also carries good records that would remove the text and move its clip.
    const std::string goodRemove = ArrayOf({RemoveJson(1, 0)});
    const std::string goodLayout = ArrayOf({LayoutJson(10, 2, 0, 50, 50, 10, 10)});
    // Id 4 is not in the table yet, so finding it after a refused batch would show that part of
    // the batch was applied.
    const std::string goodText = ArrayOf({TextRecord{.id = 4}.Json()});
    // Puts the bad record last, so a plug-in that applied records as it read them would have
    // changed something before reaching it.
    auto withAlso = [](const std::string& good, const std::string& bad) {
        auto array = nlohmann::json::parse(good);
        array.push_back(bad);
        return array.dump();
    };
    // Takes the good text record, swaps the value of one member and adds the result to the good
    // batch, so each such row has a single cause for being refused.
    auto textWith = [&](const char* member, nlohmann::json value) {
        auto json = nlohmann::json::parse(record.Json());
        json[member] = std::move(value);
        return withAlso(goodText, json.dump());
    };
    struct Case {
        const char* name;
        std::string remove, layout, text;
    };
    const Case cases[] = {
        {"remove is not an array", RemoveJson(1, 0), goodLayout, goodText},
        {"layout is not JSON", goodRemove, "[", goodText},
        {"a layout element is a number", goodRemove, R"([5])", goodText},
        {"a text element is not a JSON object", goodRemove, goodLayout, withAlso(goodText, "[1,2]")},
        {"a text element is not JSON", goodRemove, goodLayout, withAlso(goodText, "{\"id\":")},
        {"a layout record misses its height", goodRemove,
         withAlso(goodLayout, R"({"id":2,"parentId":0,"type":0,"fit":true,"x":0,"y":0,"w":5})"), goodText},
        {"a layout record has an unknown type", goodRemove, withAlso(goodLayout, LayoutJson(2, 3, 0, 0, 0, 5, 5)),
         goodText},
        {"a removal misses its type", withAlso(goodRemove, R"({"id":2})"), goodLayout, goodText},
        {"a text colour is a string", goodRemove, goodLayout, textWith("color", "red")},
        {"a text's active flag is a number", goodRemove, goodLayout, textWith("active", 1)},
        {"a text's font size is missing", goodRemove, goodLayout, [&] {
             // Removing a member takes a statement, so this row builds its text in a small
             // function that is called on the spot.
             auto json = nlohmann::json::parse(record.Json());
             json.erase("font_size");
             return withAlso(goodText, json.dump());
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(handler.CallStatic("update", c.remove, c.layout, c.text), AndroidJavaException);
        EXPECT_EQ(plugin->ViewCount(), 2u);
        ASSERT_TRUE(plugin->FindView(1, 0));
        EXPECT_FALSE(plugin->FindView(4, 0));
        // The good layout in the batch would have moved the clip to x 50.
        EXPECT_EQ(plugin->FindView(10, 2)->layout->x, 0);
        EXPECT_EQ(plugin->ShownRect(1), shown);
    }
    EXPECT_GT(DrawFrame().count, 0);
    // The good batch itself applies.
    handler.CallStatic("update", goodRemove, goodLayout, goodText);
    EXPECT_FALSE(plugin->FindView(1, 0));
    EXPECT_EQ(plugin->FindView(10, 2)->layout->x, 50);
}

// ---- life cycle -----------------------------------------------------------------------------------

TEST_F(NativeTextPluginTest, CallsFailBeforeInitAndAfterDestroyAndInitStartsAfresh) {
    const std::string record = TextRecord{}.Json();
    struct Call {
        const char* method;
        std::vector<AndroidValue> args;
    };
    // The arguments are valid ones, so the state of the service is the only reason left for a call
    // to fail.
    const Call calls[] = {
        {"update", {std::string("[]"), std::string("[]"), std::string("[]")}},
        {"getDisplaySize", {record, 100.0f, 100.0f}},
        {"createViewImage", {record, 10.0f, 10.0f, std::int32_t{-1}}},
        {"destroy", {}},
    };
    // Covers "destroy" too: ending a service that is not running is an error, and so is ending it
    // twice.
    auto expectAllFail = [&](const char* when) {
        for (const Call& call : calls) {
            SCOPED_TRACE(std::string(call.method) + " " + when);
            EXPECT_THROW(handler.Call(call.method, call.args), AndroidJavaException);
        }
    };
    expectAllFail("before init");

    handler.CallStatic("init");
    Update({}, {LayoutJson(1, 0, 0, 0, 0, 200, 100)}, {record});
    EXPECT_GT(DrawFrame().count, 0);
    for (const Call& call : calls) {
        // Left out of this loop because it would end the service; it is called on its own right
        // after.
        if (std::string(call.method) == "destroy") continue;
        EXPECT_NO_THROW(handler.Call(call.method, call.args)) << call.method;
    }

    handler.CallStatic("destroy");
    EXPECT_FALSE(plugin->IsInitialized());
    EXPECT_EQ(plugin->ViewCount(), 0u);
    EXPECT_EQ(OverlayViews::count(), 0u);
    EXPECT_EQ(DrawFrame().count, 0);
    expectAllFail("after destroy");

    // The service may start again after a dispose.
    handler.CallStatic("init");
    EXPECT_TRUE(plugin->IsInitialized());
    EXPECT_EQ(plugin->ViewCount(), 0u);
    EXPECT_TRUE(DisplaySize(TextRecord{}, 100, 100));
}

TEST_F(InitializedNativeTextPluginTest, MisusedCallsFailWithoutQuotingTheText) {
    TextRecord secret;
    // The rows below search error messages for the first three characters of this text. The row
    // with a record that is not JSON uses the same three, so it is covered as well.
    secret.text = "ひみつの文字列";
    const std::string json = secret.Json();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Call {
        const char* name;
        const char* method;
        std::vector<AndroidValue> args;
    };
    // These are mistakes in the call itself, and they throw. An image that is merely too large
    // answers with an empty result instead.
    const Call calls[] = {
        {"unknown method", "measure", {json}},
        {"int where a float goes", "getDisplaySize", {json, std::int32_t{100}, 100.0f}},
        {"negative bound", "getDisplaySize", {json, -1.0f, 100.0f}},
        {"missing argument", "getDisplaySize", {json, 100.0f}},
        {"record is not JSON", "getDisplaySize", {std::string("ひみつ"), 100.0f, 100.0f}},
        {"zero width", "createViewImage", {json, 0.0f, 10.0f, std::int32_t{-1}}},
        {"NaN height", "createViewImage", {json, 10.0f, nan, std::int32_t{-1}}},
        {"quality below 10", "createViewImage", {json, 10.0f, 10.0f, std::int32_t{5}}},
        {"quality above 100", "createViewImage", {json, 10.0f, 10.0f, std::int32_t{101}}},
        {"init with arguments", "init", {json}},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        try {
            handler.Call(call.method, call.args);
            // Reached only when the call went through. It records a failure without throwing, so
            // the handler below does not swallow it.
            ADD_FAILURE() << "no exception";
        } catch (const AndroidJavaException& error) {
            EXPECT_EQ(std::string(error.what()).find("ひみつ"), std::string::npos) << error.what();
        }
    }
    // The last row passes an argument to "init". Neither that nor the other failed calls may stop
    // the running service.
    EXPECT_TRUE(plugin->IsInitialized());
}

}  // namespace
