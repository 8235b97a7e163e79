/*
 * Turns JSON text records into measured sizes, encoded images and live text views over the screen.
 * CallStatic is the way in; init must come before the other calls, which fail again after destroy.
 * getDisplaySize and createViewImage read one record and leave views_ alone, while update changes
 * views_ and then has Refresh redraw the text views whose Picture differs. ShownText and
 * SettingsOf prepare the input for measuring and drawing alike, which keeps the two in step. Bad
 * input is thrown as AndroidJavaException, but a live view that cannot be drawn is logged and
 * hidden.
 */
#include "engine/platform/NativeTextPlugin.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Vector2Int.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/text/TextGenerator.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"

namespace Engine::Platform {
namespace {

using Json = nlohmann::json;

// The type is the second half of a view's key in views_, so a text, a mask and a clip may share an
// id. Only text views are drawn; masks and clips lend their rectangles to the views below them.
constexpr std::int32_t TextType = 0;
constexpr std::int32_t MaskType = 1;
constexpr std::int32_t ClipType = 2;

// Android gravity bits.
constexpr std::int32_t HorizontalMask = 0x07;
// Each mask cuts out a field that is compared as a whole. Testing single bits would not do: Left
// (0x03) and Right (0x05) both contain the bit of CenterHorizontal (0x01).
constexpr std::int32_t VerticalMask = 0x70;
constexpr std::int32_t CenterHorizontal = 0x01;
constexpr std::int32_t Left = 0x03;
constexpr std::int32_t Right = 0x05;
constexpr std::int32_t CenterVertical = 0x10;
constexpr std::int32_t Top = 0x30;
constexpr std::int32_t Bottom = 0x50;

[[noreturn]] void Fail(const std::string& method, const std::string& reason) {
    throw AndroidJavaException("\"" + method + "\": " + reason);
}

// Returns a reference into record, which must outlive it. A member that is present but null is
// returned like any other; only an absent one throws.
const Json& Member(const Json& record, const char* name, const char* what) {
    auto it = record.find(name);
    if (it == record.end())
        throw AndroidJavaException(std::string("the ") + what + " record has no \"" + name + "\"");
    return *it;
}

// Any JSON number, rounded to a whole one.
std::int64_t ReadInteger(const Json& record, const char* name, const char* what) {
    const Json& value = Member(record, name, what);
    if (value.is_number_unsigned()) return static_cast<std::int64_t>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        double number = value.get<double>();
        // llround has no defined result outside the 64-bit range, which ends near 9.22e18, hence
        // the bound before it. Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (std::isfinite(number) && std::fabs(number) < 9.0e18) return std::llround(number);
    }
    throw AndroidJavaException(std::string("\"") + name + "\" of the " + what + " record is not a number");
}

// Ids and pixels: the 32-bit range, larger values stop at its ends.
std::int32_t ReadInt(const Json& record, const char* name, const char* what) {
    std::int64_t value = ReadInteger(record, name, what);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Packed colours: signed or unsigned 32-bit forms of the same bits.
std::int32_t ReadPacked(const Json& record, const char* name, const char* what) {
    // 4294901760 and -65536 are both 0xFFFF0000 and come out equal. ReadInt would stop the first
    // at 2147483647 and so change the colour.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadInteger(record, name, what)));
}

float ReadFloat(const Json& record, const char* name, const char* what) {
    const Json& value = Member(record, name, what);
    if (!value.is_number())
        throw AndroidJavaException(std::string("\"") + name + "\" of the " + what + " record is not a number");
    return value.get<float>();
}

bool ReadBool(const Json& record, const char* name, const char* what) {
    const Json& value = Member(record, name, what);
    if (!value.is_boolean())
        throw AndroidJavaException(std::string("\"") + name + "\" of the " + what + " record is not a boolean");
    return value.get<bool>();
}

Json ParseObject(const std::string& json, const char* what) {
    // Bad JSON yields a discarded value instead of an exception, and is_object is false for that
    // too, so one test covers both cases.
    Json record = Json::parse(json, nullptr, false);
    if (!record.is_object()) throw AndroidJavaException(std::string("the ") + what + " record is not a JSON object");
    return record;
}

// The records of one "update" argument: an array whose elements are JSON texts of objects (or,
// leniently, the objects themselves).
std::vector<Json> ParseBatch(const std::string& json, const char* name) {
    Json array = Json::parse(json, nullptr, false);
    if (!array.is_array()) Fail("update", std::string(name) + " is not a JSON array");
    std::vector<Json> records;
    records.reserve(array.size());
    for (const Json& element : array) {
        if (element.is_object()) {
            records.push_back(element);
            continue;
        }
        if (!element.is_string()) Fail("update", std::string(name) + " holds an element that is not a record");
        // A string element is itself JSON and needs a second parse; get_ref reads it in place,
        // without copying the text.
        Json record = Json::parse(element.get_ref<const std::string&>(), nullptr, false);
        if (!record.is_object()) Fail("update", std::string(name) + " holds an element that is not a JSON object");
        records.push_back(std::move(record));
    }
    return records;
}

std::int32_t ReadType(const Json& record, const char* what) {
    std::int32_t type = ReadInt(record, "type", what);
    if (type != TextType && type != MaskType && type != ClipType)
        throw AndroidJavaException(std::string("the ") + what + " record has an unknown type " + std::to_string(type));
    return type;
}

NativeTextPlugin::TextRecord ReadTextRecord(const Json& record) {
    const char* what = "text";
    NativeTextPlugin::TextRecord text;
    text.id = ReadInt(record, "id", what);
    text.active = ReadBool(record, "active", what);
    const Json& value = Member(record, "text", what);
    if (value.is_string())
        text.text = value.get<std::string>();
    else if (!value.is_null())
        throw AndroidJavaException("\"text\" of the text record is not a string");
    text.fontSize = ReadFloat(record, "font_size", what);
    text.lineSpacing = ReadFloat(record, "line_spacing", what);
    text.singleLine = ReadBool(record, "single_line", what);
    text.gravity = ReadInt(record, "gravity", what);
    text.color = ReadPacked(record, "color", what);
    text.backgroundColor = ReadPacked(record, "backgroundColor", what);
    text.truncateHeight = ReadBool(record, "truncate_height", what);
    return text;
}

NativeTextPlugin::LayoutRecord ReadLayoutRecord(const Json& record) {
    const char* what = "layout";
    NativeTextPlugin::LayoutRecord layout;
    layout.id = ReadInt(record, "id", what);
    layout.parentId = ReadInt(record, "parentId", what);
    layout.type = ReadType(record, what);
    layout.fit = ReadBool(record, "fit", what);
    layout.x = ReadInt(record, "x", what);
    layout.y = ReadInt(record, "y", what);
    layout.w = ReadInt(record, "w", what);
    layout.h = ReadInt(record, "h", what);
    return layout;
}

// A single-line view shows its line breaks as spaces.
std::string ShownText(const NativeTextPlugin::TextRecord& record) {
    if (!record.singleLine) return record.text;
    std::string text = record.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// The text stack's settings for a record in a box; a side of 0 is unbounded.
TextGenerationSettings SettingsOf(const NativeTextPlugin::TextRecord& record, Vector2 box, bool wrap,
                                  bool truncate) {
    TextGenerationSettings settings;
    // NaN would pass through std::clamp and leave lround without a defined result, so it becomes 0
    // first and is then raised to 1. A size of 14.5 is rounded to 15.
    float size = std::isfinite(record.fontSize) ? record.fontSize : 0.0f;
    settings.fontSize = static_cast<int>(std::lround(std::clamp(size, 1.0f, 100000.0f)));
    settings.lineSpacing = std::isfinite(record.lineSpacing) && record.lineSpacing > 0 ? record.lineSpacing : 1.0f;
    settings.color = NativeTextPlugin::ColorOfArgb(record.color);
    settings.textAnchor = NativeTextPlugin::AnchorOfGravity(record.gravity);
    // A native view shows its string as it stands: no markup.
    settings.richText = false;
    settings.horizontalOverflow = wrap && !record.singleLine ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    settings.verticalOverflow = truncate ? VerticalWrapMode::Truncate : VerticalWrapMode::Overflow;
    settings.generationExtents = box;
    return settings;
}

// Whole pixels for a size asked in floats; float noise below a hundredth does not add a pixel.
int PixelSide(float size) { return std::max(1, static_cast<int>(std::ceil(static_cast<double>(size) - 0.01))); }

// The text stack fits a line into a width up to this much over it; a measured size rounded down
// by more would wrap or cut the text drawn at that size.
constexpr float FitTolerance = 1e-3f;

// The tolerance is taken off before rounding up: 100.0005 gives 100, which the text still fits,
// while 100.002 gives 101.
float WholePixels(float extent) { return std::ceil(extent - FitTolerance); }

// Views placed this far off the screen, or this large, are not drawn: their glyph positions would
// leave the range of pixel coordinates.
constexpr std::int64_t MaxViewCoordinate = std::int64_t{1} << 24;

// Both ends are allowed. Up to 2^24 = 16777216 a float holds every whole number exactly, so RectOf
// does not shift a layout that passes.
bool WithinDrawableRange(const NativeTextPlugin::LayoutRecord& layout) {
    auto within = [](std::int64_t value) { return value >= -MaxViewCoordinate && value <= MaxViewCoordinate; };
    return within(layout.x) && within(layout.y) && within(layout.w) && within(layout.h);
}

// Returns a reference into args. It does not check index, so RequireCount must have passed first,
// and it does not convert: an int given for a float fails.
template <class T>
const T& Argument(const std::string& method, std::span<const AndroidValue> args, std::size_t index,
                  const char* kind) {
    const T* value = std::get_if<T>(&args[index]);
    if (!value)
        Fail(method, "argument " + std::to_string(index) + " is " + std::string(AndroidTypeName(args[index])) +
                         " where " + kind + " was expected");
    return *value;
}

void RequireCount(const std::string& method, std::span<const AndroidValue> args, std::size_t count) {
    if (args.size() != count)
        Fail(method, std::to_string(args.size()) + " arguments where " + std::to_string(count) + " were expected");
}

// A pixel area whose x1 and y1 lie just past the last pixel. Cut only moves edges inwards, so the
// order of cuts does not matter; a rectangle that does not touch the area leaves it inverted or
// without width or height, which empty catches.
struct Box {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void Cut(const Rect& rect) {
        x0 = std::max(x0, static_cast<int>(std::ceil(rect.xMin())));
        y0 = std::max(y0, static_cast<int>(std::ceil(rect.yMin())));
        x1 = std::min(x1, static_cast<int>(std::floor(rect.xMax())));
        y1 = std::min(y1, static_cast<int>(std::floor(rect.yMax())));
    }
};

Rect RectOf(const NativeTextPlugin::LayoutRecord& layout) {
    return Rect(static_cast<float>(layout.x), static_cast<float>(layout.y), static_cast<float>(layout.w),
                static_cast<float>(layout.h));
}

}  // namespace

NativeTextPlugin::NativeTextPlugin() = default;
NativeTextPlugin::~NativeTextPlugin() = default;

AndroidClassRegistration NativeTextPlugin::Register() { return AndroidBridge::Register(ClassName, shared_from_this()); }

AndroidValue NativeTextPlugin::CallStatic(const std::string& method, std::span<const AndroidValue> args) {
    // init is accepted in any state, so it also restarts a destroyed plugin; on a running one it
    // drops all views.
    if (method == "init") {
        RequireCount(method, args, 0);
        views_.clear();
        state_ = State::Initialized;
        return {};
    }
    if (method == "update") return Update(args);
    if (method == "getDisplaySize") return GetDisplaySize(args);
    if (method == "createViewImage") return CreateViewImage(args);
    if (method == "destroy") {
        RequireCount(method, args, 0);
        RequireInitialized(method);
        views_.clear();
        state_ = State::Destroyed;
        return {};
    }
    Fail(method, "java.lang.NoSuchMethodError");
}

void NativeTextPlugin::RequireInitialized(const std::string& method) const {
    if (state_ == State::Created) Fail(method, "called before \"init\"");
    if (state_ == State::Destroyed) Fail(method, "called after \"destroy\"");
}

// ---- records -------------------------------------------------------------------------------------

NativeTextPlugin::TextRecord NativeTextPlugin::ParseTextRecord(const std::string& json) {
    return ReadTextRecord(ParseObject(json, "text"));
}

// Packs row and column as row * 3 + column, which relies on TextAnchor counting from the upper
// left, three to a row. 0x55 has the horizontal field 0x05 and the vertical field 0x50, so column
// 2 and row 2 give 8. Unknown fields count as left and top.
TextAnchor NativeTextPlugin::AnchorOfGravity(std::int32_t gravity) {
    int column = 0;
    switch (gravity & HorizontalMask) {
        case CenterHorizontal: column = 1; break;
        case Right: column = 2; break;
        case Left:
        default: column = 0; break;
    }
    int row = 0;
    switch (gravity & VerticalMask) {
        case CenterVertical: row = 1; break;
        case Bottom: row = 2; break;
        case Top:
        default: row = 0; break;
    }
    return static_cast<TextAnchor>(row * 3 + column);
}

Color32 NativeTextPlugin::ColorOfArgb(std::int32_t argb) {
    // Each cast below keeps the low eight bits of the shifted value: 0xFF336699 gives red 0x33,
    // green 0x66, blue 0x99 and alpha 0xFF.
    auto bits = static_cast<std::uint32_t>(argb);
    return Color32(static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 8),
                   static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 24));
}

// ---- measuring and images ------------------------------------------------------------------------

Vector2 NativeTextPlugin::Measure(const TextRecord& record, float maxWidth, float maxHeight) {
    // An infinite or zero maxWidth means measuring without wrapping. The final clamp still
    // applies, so a maxWidth of 0 gives a width of 0.
    const bool boundedWidth = std::isfinite(maxWidth) && maxWidth > 0;
    TextGenerationSettings settings =
        SettingsOf(record, {boundedWidth ? maxWidth : 0.0f, 0.0f}, boundedWidth, false);
    TextLayout layout = TextGenerator::Measure(ShownText(record), settings);
    float width = WholePixels(layout.preferredWidth());
    float height = WholePixels(layout.preferredHeight());
    if (record.truncateHeight && std::isfinite(maxHeight)) {
        // Only whole lines are kept.
        float kept = 0;
        // Three lines of 20 under a maxHeight of 50 end at 20, 40 and 60, so two are kept and the
        // height is 40. When not even the first fits, it is 0.
        for (const TextLine& line : layout.lines()) {
            if (line.top + line.height > maxHeight + FitTolerance) break;
            kept = line.top + line.height;
        }
        height = WholePixels(kept);
    }
    // The limits come after rounding up, so a fractional limit can be the answer: 99.2 rounded to
    // 100 under a maxWidth of 99.5 gives 99.5.
    if (std::isfinite(maxWidth)) width = std::min(width, std::max(0.0f, maxWidth));
    if (std::isfinite(maxHeight)) height = std::min(height, std::max(0.0f, maxHeight));
    return {std::max(0.0f, width), std::max(0.0f, height)};
}

TextImage NativeTextPlugin::RenderImage(const TextRecord& record, int width, int height) {
    TextImage image(width, height, ColorOfArgb(record.backgroundColor));
    TextGenerationSettings settings = SettingsOf(
        record, {static_cast<float>(width), static_cast<float>(height)}, true, record.truncateHeight);
    TextRenderer::Render(TextGenerator::Generate(ShownText(record), settings), image);
    return image;
}

AndroidValue NativeTextPlugin::GetDisplaySize(std::span<const AndroidValue> args) {
    const std::string method = "getDisplaySize";
    RequireInitialized(method);
    RequireCount(method, args, 3);
    const auto& json = Argument<std::string>(method, args, 0, "String");
    float maxWidth = Argument<float>(method, args, 1, "float");
    float maxHeight = Argument<float>(method, args, 2, "float");
    // The negated comparison also refuses NaN, which a test for less than 0 would let through.
    // Infinity passes and means no limit.
    if (!(maxWidth >= 0) || !(maxHeight >= 0)) Fail(method, "the maximum size must not be negative");
    TextRecord record = ParseTextRecord(json);
    Vector2 size;
    try {
        size = Measure(record, maxWidth, maxHeight);
    } catch (const std::exception& error) {
        Fail(method, std::string("the text could not be measured: ") + error.what());
    }
    nlohmann::ordered_json answer;
    answer["x"] = size.x;
    answer["y"] = size.y;
    return AndroidValue(answer.dump());
}

AndroidValue NativeTextPlugin::CreateViewImage(std::span<const AndroidValue> args) {
    const std::string method = "createViewImage";
    RequireInitialized(method);
    RequireCount(method, args, 4);
    const auto& json = Argument<std::string>(method, args, 0, "String");
    float width = Argument<float>(method, args, 1, "float");
    float height = Argument<float>(method, args, 2, "float");
    std::int32_t quality = Argument<std::int32_t>(method, args, 3, "int");
    if (!(width > 0) || !(height > 0)) Fail(method, "the image size must be positive");
    if (quality != -1 && (quality < 10 || quality > 100))
        Fail(method, "the quality must be -1 (PNG) or 10..100 (JPEG), not " + std::to_string(quality));
    TextRecord record = ParseTextRecord(json);
    // The cap holds whatever rectangle a caller asks for: a huge layout must not take the memory.
    const int pixelWidth = PixelSide(std::min(width, 1e9f));
    // Stopping at 1e9 keeps the conversion to int in range even for an infinite side, which then
    // fails the cap below. PixelSide takes 10.005 as 10 and 10.02 as 11.
    const int pixelHeight = PixelSide(std::min(height, 1e9f));
    // Too large a size is answered with an empty value and a warning, not with an exception as
    // other bad arguments are.
    if (pixelWidth > MaxImageSide || pixelHeight > MaxImageSide) {
        Debug::LogWarning("[NativeTextPlugin] refused an image of " + std::to_string(pixelWidth) + " x " +
                          std::to_string(pixelHeight) + " pixels; the largest side is " + std::to_string(MaxImageSide));
        return {};
    }

    TextImage image;
    try {
        image = RenderImage(record, pixelWidth, pixelHeight);
    } catch (const std::exception& error) {
        Fail(method, std::string("the text could not be drawn: ") + error.what());
    }
    // A view of the pixels as bytes, not a copy: image must stay alive and unchanged until
    // encoding is done, and Color32 must lie in memory in the byte order the encoders read.
    std::span<const std::uint8_t> rgba(reinterpret_cast<const std::uint8_t*>(image.pixels().data()),
                                       image.pixels().size() * sizeof(Color32));
    std::vector<std::uint8_t> file;
    std::string error;
    bool encoded = quality == -1 ? ImageCodec::EncodePng(rgba, pixelWidth, pixelHeight, true, file, error)
                                 : ImageCodec::EncodeJpeg(rgba, pixelWidth, pixelHeight, quality, file, error);
    if (!encoded) Fail(method, "the image could not be encoded: " + error);
    return AndroidValue(std::move(file));
}

// ---- live views ----------------------------------------------------------------------------------

AndroidValue NativeTextPlugin::Update(std::span<const AndroidValue> args) {
    const std::string method = "update";
    RequireInitialized(method);
    RequireCount(method, args, 3);
    std::vector<Json> removeRecords = ParseBatch(Argument<std::string>(method, args, 0, "String"), "remove");
    std::vector<Json> layoutRecords = ParseBatch(Argument<std::string>(method, args, 1, "String"), "layout");
    std::vector<Json> textRecords = ParseBatch(Argument<std::string>(method, args, 2, "String"), "text");

    // Everything is read before anything changes, so a bad batch leaves the views as they were.
    std::vector<Key> removals;
    std::vector<LayoutRecord> layouts;
    std::vector<TextRecord> texts;
    try {
        for (const Json& record : removeRecords)
            removals.emplace_back(ReadInt(record, "id", "remove"), ReadType(record, "remove"));
        for (const Json& record : layoutRecords) layouts.push_back(ReadLayoutRecord(record));
        for (const Json& record : textRecords) texts.push_back(ReadTextRecord(record));
    } catch (const AndroidJavaException& error) {
        Fail(method, error.what());
    }

    // Removals go first, so a batch can remove a key and set it up afresh without the old text or
    // layout. Erasing a key that is not there does nothing.
    for (const Key& key : removals) views_.erase(key);
    for (const LayoutRecord& layout : layouts) {
        // Creates the entry when the key is new. A text view's layout and text may come in
        // separate batches and in either order; it is not drawn until both are there. For a key
        // given twice in a batch the last record wins.
        Entry& entry = views_[{layout.id, layout.type}];
        entry.view.id = layout.id;
        entry.view.type = layout.type;
        entry.view.layout = layout;
    }
    for (const TextRecord& text : texts) {
        Entry& entry = views_[{text.id, TextType}];
        entry.view.id = text.id;
        entry.view.type = TextType;
        entry.view.text = text;
    }
    Refresh();
    return {};
}

// Null when the key is unknown. The pointer goes into views_, so it must not be kept across a call
// that changes the table.
const NativeTextPlugin::View* NativeTextPlugin::FindView(std::int32_t id, std::int32_t type) const {
    auto it = views_.find({id, type});
    return it == views_.end() ? nullptr : &it->second.view;
}

// The answer is the part actually drawn, not the layout: a view at x -20 and 100 wide, with no
// parent, gives x 0 and width 80 on a wider screen.
std::optional<Rect> NativeTextPlugin::ShownRect(std::int32_t id) const {
    auto it = views_.find({id, TextType});
    if (it == views_.end()) return std::nullopt;
    const Entry& entry = it->second;
    if (!entry.picture || !entry.overlay.IsRegistered() || !entry.overlay.view().visible) return std::nullopt;
    const Picture& picture = *entry.picture;
    return Rect(static_cast<float>(picture.x), static_cast<float>(picture.y), static_cast<float>(picture.w),
                static_cast<float>(picture.h));
}

// Collects the rectangles of the masks and clips above a view, nearest first. An empty list means
// there is no parent and nothing to clip; no value means the chain is broken or circular, and
// PictureOf then hides the view.
std::optional<std::vector<Rect>> NativeTextPlugin::ClipChain(const View& view) const {
    std::vector<Rect> clips;
    std::int32_t parentId = view.layout ? view.layout->parentId : 0;
    // The view itself is in the table, so a proper chain has fewer parents than views_ has
    // entries. With 3 entries and two masks naming each other as parent, the walk stops once 3
    // rectangles are collected.
    while (parentId != 0) {
        // A chain longer than the table goes round in a loop.
        if (clips.size() >= views_.size()) return std::nullopt;
        const View* parent = FindView(parentId, MaskType);
        if (!parent || !parent->layout) parent = FindView(parentId, ClipType);
        if (!parent || !parent->layout) return std::nullopt;
        clips.push_back(RectOf(*parent->layout));
        parentId = parent->layout->parentId;
    }
    return clips;
}

// Works out what to draw and where, or gives no value when nothing would show. Text and layout are
// part of the result, so RefreshView notices a change in either by comparing two Pictures.
std::optional<NativeTextPlugin::Picture> NativeTextPlugin::PictureOf(const View& view) const {
    if (!view.layout || !view.text || !view.text->active) return std::nullopt;
    const LayoutRecord& layout = *view.layout;
    if (layout.w <= 0 || layout.h <= 0 || !WithinDrawableRange(layout)) return std::nullopt;
    std::optional<std::vector<Rect>> clips = ClipChain(view);
    if (!clips) return std::nullopt;
    // Starts from the screen and is cut by the layout and then by each parent. On a screen 1080
    // wide, x -20 with w 100 gives 0 to 80, and a mask from 50 to 300 leaves 50 to 80.
    Box box{0, 0, Screen::width(), Screen::height()};
    box.Cut(RectOf(layout));
    for (const Rect& clip : *clips) box.Cut(clip);
    if (box.empty()) return std::nullopt;
    box.x1 = std::min(box.x1, box.x0 + MaxImageSide);
    box.y1 = std::min(box.y1, box.y0 + MaxImageSide);
    return Picture{*view.text, layout, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
}

// Visits all text views, not just those in the batch, because a moved mask or clip changes what
// its children show; RefreshView returns early for the ones that stay the same.
void NativeTextPlugin::Refresh() {
    for (auto& [key, entry] : views_)
        if (key.second == TextType) RefreshView(entry);
}

// Keeps the overlay registered but invisible, so RefreshView can fill it again. Both the entry and
// the overlay let go of the texture, and clearing picture makes the next refresh draw anew.
void NativeTextPlugin::HideView(Entry& entry) {
    entry.picture.reset();
    entry.texture.reset();
    if (entry.overlay.IsRegistered()) {
        OverlayView& overlay = entry.overlay.view();
        overlay.visible = false;
        overlay.image = nullptr;
    }
}

void NativeTextPlugin::RefreshView(Entry& entry) {
    std::optional<Picture> picture = PictureOf(entry.view);
    if (!picture) {
        HideView(entry);
        return;
    }
    if (entry.picture == picture && entry.texture && entry.overlay.IsRegistered()) return;

    // The picture covers only the part of the view that shows, so it is never larger than the
    // screen; the text is laid out in the whole view and placed relative to that part.
    const LayoutRecord& layout = picture->layout;
    // layout and text refer into picture, so it must not be moved away until the drawing is done.
    const TextRecord& text = picture->text;
    std::shared_ptr<Texture2D> texture;
    try {
        TextImage image(picture->w, picture->h, ColorOfArgb(text.backgroundColor));
        TextGenerationSettings settings = SettingsOf(
            text, {static_cast<float>(layout.w), static_cast<float>(layout.h)}, layout.fit, text.truncateHeight);
        // A text taller than its view starts at the view's top, as the phone's text views do: the
        // view then cuts its end, never its beginning.
        TextGenerationSettings measuring = settings;
        // A height of 0 is unbounded, so this measures the full height of the text, wrapped only
        // if the layout asks for it.
        measuring.generationExtents = {layout.fit ? static_cast<float>(layout.w) : 0.0f, 0.0f};
        // Taking the anchor modulo 3 keeps its column and moves it to the top row: for a text 120
        // tall in a view 100 high, bottom centre, 7, becomes 1.
        if (TextGenerator::Measure(ShownText(text), measuring).preferredHeight() > static_cast<float>(layout.h) + FitTolerance)
            settings.textAnchor = static_cast<TextAnchor>(static_cast<int>(settings.textAnchor) % 3);
        // With the layout at x -20 and the picture at 0 the offset is -20, so the first 20 pixels
        // of the view fall off the image's left edge.
        TextRenderer::Render(TextGenerator::Generate(ShownText(text), settings), image,
                             Vector2Int(layout.x - picture->x, layout.y - picture->y));
        texture = TextRenderer::ToTexture(image);
    } catch (const std::exception& error) {
        // One failing view does not stop the others. Since HideView clears its picture, it is
        // tried again at each later refresh.
        Debug::LogWarning(std::string("[NativeTextPlugin] a text view could not be drawn: ") + error.what());
        HideView(entry);
        return;
    }

    OverlayView overlay;
    overlay.rect = Rect(static_cast<float>(picture->x), static_cast<float>(picture->y),
                        static_cast<float>(picture->w), static_cast<float>(picture->h));
    overlay.clipRects = ClipChain(entry.view).value_or(std::vector<Rect>{});
    overlay.image = texture;
    overlay.order = ViewOrder;
    if (entry.overlay.IsRegistered())
        entry.overlay.view() = std::move(overlay);
    else
        entry.overlay = OverlayViews::Register(std::move(overlay));
    // Stored only once the overlay is in place, so if registering throws, the early return above
    // does not take the view for drawn.
    entry.picture = std::move(picture);
    entry.texture = std::move(texture);
}

}  // namespace Engine::Platform
