#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidValue.h"
#include "engine/render/OverlayViews.h"
#include "engine/text/TextGenerationSettings.h"
#include "engine/text/TextImage.h"

namespace Engine {
class Texture2D;
}

namespace Engine::Platform {

// The native text plug-in of this platform, drawn with the engine's text stack. It answers the
// five static calls of the host class ClassName:
//
//  - "init" starts it with an empty table of views; "destroy" removes every view and ends it.
//  - "update"(remove, layout, text): three JSON arrays of records (each element a string holding
//    one JSON object) applied as one batch to the table of live views, keyed by (id, type): type 0
//    a text, 1 a mask, 2 a clip. A text view shows once it has both a layout and a text record and
//    is active; it is drawn over every frame (OverlayViews), inside its own rectangle, those of
//    the masks and clips its parentId chain names and the screen, and hidden while one of them is
//    unknown. Its picture covers only the part that shows, so a huge layout costs no memory.
//  - "getDisplaySize"(record, maxWidth, maxHeight): {"x":…,"y":…}, the whole-pixel size the text
//    needs within the maximum, in the record's units.
//  - "createViewImage"(record, width, height, quality): the text laid out in width x height (sizes
//    rounded up to whole pixels) as a PNG (quality -1, transparent unless the record's background
//    says otherwise) or a JPEG of that quality (10..100). An image with a side above MaxImageSide,
//    an infinite one included, is refused: no bytes and a warning.
//
// A call before "init" or after "destroy", a record it can't read or a batch that is not arrays of
// records is an AndroidJavaException, and a batch with any bad record changes nothing. Messages
// never quote records, which carry user text. Main thread only.
class NativeTextPlugin final : public AndroidClassImplementation,
                               public std::enable_shared_from_this<NativeTextPlugin> {
public:
    static constexpr const char* ClassName = "com.brivel.nativetext.NativeTextHandler";
    // Largest width or height of an image it renders, whatever it is asked for.
    static constexpr int MaxImageSide = 4096;
    // The live views' place among the overlay views.
    static constexpr int ViewOrder = 0;

    // A text record as read: the string and its style.
    struct TextRecord {
        std::int32_t id = 0;
        bool active = false;
        std::string text;
        float fontSize = 0;
        float lineSpacing = 1;
        bool singleLine = false;
        std::int32_t gravity = 0;
        // Packed ARGB.
        std::int32_t color = 0;
        std::int32_t backgroundColor = 0;
        bool truncateHeight = false;

        bool operator==(const TextRecord&) const = default;
    };

    // A layout record as read: where a view goes, in screen pixels from the top-left, y down.
    struct LayoutRecord {
        std::int32_t id = 0;
        std::int32_t parentId = 0;
        std::int32_t type = 0;
        // A text that wraps at its view's width; otherwise only its line breaks start lines.
        bool fit = false;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t w = 0;
        std::int32_t h = 0;

        bool operator==(const LayoutRecord&) const = default;
    };

    // One entry of the table of views.
    struct View {
        std::int32_t id = 0;
        std::int32_t type = 0;
        std::optional<LayoutRecord> layout;
        // Texts only.
        std::optional<TextRecord> text;
    };

    NativeTextPlugin();
    ~NativeTextPlugin() override;

    // Registers this plug-in in the bridge under ClassName.
    AndroidClassRegistration Register();

    AndroidValue CallStatic(const std::string& method, std::span<const AndroidValue> args) override;

    bool IsInitialized() const { return state_ == State::Initialized; }
    std::size_t ViewCount() const { return views_.size(); }
    // Null when the table has no such view.
    const View* FindView(std::int32_t id, std::int32_t type) const;
    // The part of the screen a text view draws into (screen pixels from the top-left, y down):
    // its rectangle cut by its masks and clips and the screen. Null while it shows nothing.
    std::optional<Rect> ShownRect(std::int32_t id) const;

    // Shared by the calls; AndroidJavaException for a record that can't be read.
    static TextRecord ParseTextRecord(const std::string& json);
    // Android gravity flags to an anchor: the horizontal bits (left 3, centre 1, right 5) and the
    // vertical ones (top 48, centre 16, bottom 80); missing bits mean top or left.
    static TextAnchor AnchorOfGravity(std::int32_t gravity);
    static Color32 ColorOfArgb(std::int32_t argb);
    // The text's size within the bounds, rounded up to whole pixels; an infinite bound is none.
    static Vector2 Measure(const TextRecord& record, float maxWidth, float maxHeight);
    // The text laid out in width x height pixels over its background.
    static TextImage RenderImage(const TextRecord& record, int width, int height);

private:
    enum class State { Created, Initialized, Destroyed };
    using Key = std::pair<std::int32_t, std::int32_t>;

    // What a shown text view's picture was drawn from; a change draws it again.
    struct Picture {
        TextRecord text;
        LayoutRecord layout;
        // Screen pixels from the top-left, y down.
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;

        bool operator==(const Picture&) const = default;
    };

    struct Entry {
        View view;
        std::optional<Picture> picture;
        std::shared_ptr<Texture2D> texture;
        OverlayViewHandle overlay;
    };

    AndroidValue Update(std::span<const AndroidValue> args);
    AndroidValue GetDisplaySize(std::span<const AndroidValue> args);
    AndroidValue CreateViewImage(std::span<const AndroidValue> args);
    void RequireInitialized(const std::string& method) const;

    // Brings every text view's overlay in line with the table.
    void Refresh();
    void RefreshView(Entry& entry);
    void HideView(Entry& entry);
    // The rectangles of the masks and clips above a view, nearest first; null when one is unknown.
    std::optional<std::vector<Rect>> ClipChain(const View& view) const;
    std::optional<Picture> PictureOf(const View& view) const;

    State state_ = State::Created;
    std::map<Key, Entry> views_;
};

}  // namespace Engine::Platform
