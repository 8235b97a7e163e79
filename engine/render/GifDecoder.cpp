/*
 * Parses a GIF held in memory and composes its images one after another onto a single RGBA canvas.
 * Peek drives the parsing: it reads records through giflib until one token is pending, and
 * ReadImage, ReadComment or Skip then consumes that token. Per-image settings travel from
 * ReadExtension to ReadImage through the shared State, as does the area that each image wants
 * cleared or restored before its successor. Tokens therefore have to be consumed in file order,
 * skipped images included, because each canvas builds on the one before. Damage and exceeded
 * limits surface as GifDecodeException.
 */
#include "engine/render/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/core/Utf16.h"

namespace Engine {

namespace {

// The read source behind giflib's callback. The position never passes the size of the bytes, so
// the subtraction in GifReadFromMemory cannot wrap.
struct GifReadCursor {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
};

int GifReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* cursor = static_cast<GifReadCursor*>(gif->UserData);
    if (length <= 0) return 0;
    const std::size_t left = cursor->bytes.size() - cursor->position;
    // A request that runs past the end gets only the bytes that remain. giflib takes the short
    // count as a failed read, which Peek and the others turn into an exception.
    const std::size_t count = std::min(left, static_cast<std::size_t>(length));
    if (count == 0) return 0;
    std::memcpy(out, cursor->bytes.data() + cursor->position, count);
    cursor->position += count;
    return static_cast<int>(count);
}

std::string GifErrorText(int error) {
    const char* text = GifErrorString(error);
    // giflib has no text for codes it does not know and returns null, so the number stands in.
    return text ? std::string(text) : "error " + std::to_string(error);
}

// A cut that halved a UTF-8 sequence loses the half.
void GifDropPartialCharacter(std::string& text) {
    // Walks back over at most four bytes, the longest UTF-8 sequence, to the last lead byte and
    // compares the length it announces with what is there. Text ending in E2 82 has a lead
    // announcing three bytes but only two present, so both go; a complete E2 82 AC stays.
    std::size_t lead = text.size();
    for (int back = 0; back < 4 && lead > 0; ++back) {
        const auto byte = static_cast<unsigned char>(text[lead - 1]);
        --lead;
        if ((byte & 0xC0) != 0x80) {
            const std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (text.size() - lead < length) text.resize(lead);
            return;
        }
    }
}

// The control block that applies to the next image.
struct GifControl {
    int disposal = DISPOSAL_UNSPECIFIED;
    int delay = 0;
    // The library's value for no transparency is negative, so it never equals a pixel index and
    // the image is drawn opaque.
    int transparent = NO_TRANSPARENT_COLOR;
};

}  // namespace

struct GifDecoder::State {
    // giflib keeps a pointer to this cursor, so it must stay at one address while the file is
    // open. State lives on the heap behind a unique_ptr for its whole life.
    GifReadCursor cursor;
    GifFileType* gif = nullptr;
    // The token that Peek found and nobody has consumed. For an image only the descriptor has been
    // read by then; its pixel rows are still next in the stream.
    std::optional<Token> ahead;
    std::string comment;
    // Set by a graphics control extension and taken by the next image. If several come before one
    // image, the last one wins.
    std::optional<GifControl> control;
    // Starts out fully transparent and persists between images, which draw over what is there.
    std::vector<std::uint8_t> canvas;
    // What the previous image asks to be done with its area before the next one is drawn.
    int pendingDisposal = DISPOSAL_UNSPECIFIED;
    int pendingLeft = 0, pendingTop = 0, pendingWidth = 0, pendingHeight = 0;
    // The canvas as it was just before an image with DISPOSE_PREVIOUS was drawn.
    std::vector<std::uint8_t> savedCanvas;
    bool ended = false;

    // Also runs when the GifDecoder constructor throws after opening the file, since state_ is
    // already built by then.
    ~State() {
        if (gif) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
};

GifDecoder::GifDecoder(std::span<const std::uint8_t> bytes) : GifDecoder(bytes, Limits()) {}

GifDecoder::GifDecoder(std::span<const std::uint8_t> bytes, const Limits& limits)
    : state_(std::make_unique<State>()), limits_(limits) {
    // Checked before the copy below, so an oversized file costs no memory.
    if (bytes.size() > limits_.maxBytes)
        throw GifDecodeException("The GIF is " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                                 std::to_string(limits_.maxBytes) + ".");
    state_->cursor.bytes.assign(bytes.begin(), bytes.end());
    int error = 0;
    state_->gif = DGifOpen(&state_->cursor, &GifReadFromMemory, &error);
    if (!state_->gif) throw GifDecodeException("Not a readable GIF: " + GifErrorText(error) + ".");
    width_ = state_->gif->SWidth;
    height_ = state_->gif->SHeight;
    // Multiplied in 64 bits, because two sides near 65535 overflow an int.
    const std::int64_t pixels = static_cast<std::int64_t>(width_) * height_;
    if (width_ <= 0 || height_ <= 0) throw GifDecodeException("The GIF's screen has no size.");
    if (pixels > limits_.maxCanvasPixels || width_ > limits_.maxSide || height_ > limits_.maxSide)
        throw GifDecodeException("The GIF's screen of " + std::to_string(width_) + " x " + std::to_string(height_) +
                                 " pixels is over the limit.");
    largestSide_ = std::max(width_, height_);
    state_->canvas.assign(static_cast<std::size_t>(pixels) * 4, 0);
}

GifDecoder::~GifDecoder() = default;

void GifDecoder::Fail(const std::string& what, int error) const {
    throw GifDecodeException(what + ": " + GifErrorText(error) + ".");
}

GifDecoder::Token GifDecoder::Peek() {
    State& s = *state_;
    while (!s.ahead) {
        // Once the end is seen it stays the answer, and giflib is not asked for another record.
        if (s.ended) return Token::End;
        // A GIF that simply stops after its images, without a trailer, ends there.
        if (s.cursor.position >= s.cursor.bytes.size() && frameCount_ > 0) {
            s.ended = true;
            return Token::End;
        }
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        // With no image read yet, running out of bytes fails here, so a file cut off before its
        // first image is an error and not an empty GIF.
        if (DGifGetRecordType(s.gif, &type) == GIF_ERROR) Fail("The GIF is damaged", s.gif->Error);
        switch (type) {
            case IMAGE_DESC_RECORD_TYPE:
                if (DGifGetImageDesc(s.gif) == GIF_ERROR) Fail("The GIF's image descriptor is damaged", s.gif->Error);
                s.ahead = Token::Image;
                break;
            case EXTENSION_RECORD_TYPE:
                // Always leaves a token in ahead, so the loop ends after it. A control block shows
                // up as Token::Other; its settings stay in State for the image that follows.
                ReadExtension();
                break;
            case TERMINATE_RECORD_TYPE:
                s.ended = true;
                return Token::End;
            default:
                throw GifDecodeException("The GIF holds a record of unknown type.");
        }
    }
    return *s.ahead;
}

void GifDecoder::ReadExtension() {
    State& s = *state_;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(s.gif, &code, &block) == GIF_ERROR) Fail("The GIF's extension is damaged", s.gif->Error);
    std::string comment;
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock gcb{};
        // The first byte of a block is its length and the data follows it; giflib refuses a
        // control block of the wrong length.
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_ERROR)
            Fail("The GIF's control block is damaged", s.gif->Error);
        s.control = GifControl{gcb.DisposalMode, gcb.DelayTime, gcb.TransparentColor};
    }
    // Runs until giflib returns a null block even when nothing is kept, so that the stream stands
    // at the next record afterwards.
    while (block) {
        if (code == COMMENT_EXT_FUNC_CODE) {
            // Repaired, a byte is at least one byte, so these are enough to fill the cap; the
            // three over it complete a character the cap cuts.
            const std::size_t length = block[0];
            // With 4000 bytes gathered and a block of 255, the room is 4099 - 4000 = 99 and only
            // 99 are appended. Once full, further blocks are read but add nothing.
            const std::size_t room = MaxCommentBytes + 3 - std::min(MaxCommentBytes + 3, comment.size());
            comment.append(reinterpret_cast<const char*>(block + 1), std::min(length, room));
        }
        if (DGifGetExtensionNext(s.gif, &block) == GIF_ERROR) Fail("The GIF's extension is damaged", s.gif->Error);
    }
    if (code == COMMENT_EXT_FUNC_CODE) {
        // The cap holds for the repaired text, where a byte that is not UTF-8 takes three.
        s.comment = ToUtf8(ToUtf16(comment));
        if (s.comment.size() > MaxCommentBytes) {
            s.comment.resize(MaxCommentBytes);
            GifDropPartialCharacter(s.comment);
        }
        s.ahead = Token::Comment;
    } else {
        s.ahead = Token::Other;
    }
}

GifCanvas GifDecoder::ReadImage() {
    State& s = *state_;
    if (Peek() != Token::Image) throw InvalidOperationException("No image lies ahead in the GIF.");
    s.ahead.reset();
    // Filled in by the DGifGetImageDesc call in Peek.
    const GifImageDesc& desc = s.gif->Image;
    const std::int64_t imagePixels = static_cast<std::int64_t>(desc.Width) * desc.Height;
    if (desc.Width <= 0 || desc.Height <= 0) throw GifDecodeException("A GIF image has no size.");
    if (imagePixels > limits_.maxCanvasPixels || desc.Width > limits_.maxSide || desc.Height > limits_.maxSide)
        throw GifDecodeException("A GIF image of " + std::to_string(desc.Width) + " x " + std::to_string(desc.Height) +
                                 " pixels is over the limit.");
    if (frameCount_ >= limits_.maxFrames)
        throw GifDecodeException("The GIF has more than " + std::to_string(limits_.maxFrames) + " images.");
    const std::int64_t screen = static_cast<std::int64_t>(width_) * height_;
    // Counts whole screens, not image sizes, because every frame is returned as a full canvas. At
    // the default limit a 1000 x 1000 screen allows 67 images, and the 68th is refused.
    if ((static_cast<std::int64_t>(frameCount_) + 1) * screen > limits_.maxDecodedPixels)
        throw GifDecodeException("The GIF's images are over the limit of decoded pixels.");
    // An image's own colour table takes precedence over the one shared by the file.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : s.gif->SColorMap;
    if (!map) throw GifDecodeException("A GIF image has no colour table.");

    // What the image before asked for its area.
    if (s.pendingDisposal == DISPOSE_BACKGROUND) {
        for (int y = s.pendingTop; y < s.pendingTop + s.pendingHeight; ++y)
            std::fill_n(s.canvas.begin() + (static_cast<std::ptrdiff_t>(y) * width_ + s.pendingLeft) * 4,
                        static_cast<std::ptrdiff_t>(s.pendingWidth) * 4, 0);
    } else if (s.pendingDisposal == DISPOSE_PREVIOUS && !s.savedCanvas.empty()) {
        s.canvas = s.savedCanvas;
    }

    const GifControl control = s.control.value_or(GifControl{});
    s.control.reset();
    // Has to come after the earlier image's disposal and before any drawing, so that the copy
    // holds exactly what lay beneath this image.
    if (control.disposal == DISPOSE_PREVIOUS) s.savedCanvas = s.canvas;

    // The part of the image on the screen.
    const int left = std::clamp(desc.Left, 0, width_);
    const int top = std::clamp(desc.Top, 0, height_);
    // On a screen 100 wide, an image at 90 with a width of 20 gives left 90 and right 100, so ten
    // columns are drawn. An image wholly outside gives an empty range.
    const int right = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{desc.Left} + desc.Width, 0, width_));
    const int bottom = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{desc.Top} + desc.Height, 0, height_));

    // Holds a full image row, including columns off the screen, so it is indexed relative to the
    // image's own left edge.
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    const auto drawRow = [&](int row) {
        const int y = desc.Top + row;
        if (y < top || y >= bottom) return;
        for (int x = left; x < right; ++x) {
            const int index = line[static_cast<std::size_t>(x - desc.Left)];
            // Skipped pixels keep what the canvas already shows; that covers indexes beyond the
            // colour table too, which keeps the lookup in range.
            if (index == control.transparent || index >= map->ColorCount) continue;
            const GifColorType& color = map->Colors[index];
            std::uint8_t* pixel = s.canvas.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
            pixel[0] = color.Red;
            pixel[1] = color.Green;
            pixel[2] = color.Blue;
            pixel[3] = 255;
        }
    };
    // Rows off the screen are decoded as well, since the compressed data can only be read in
    // sequence.
    const auto readRow = [&](int row) {
        if (DGifGetLine(s.gif, line.data(), desc.Width) == GIF_ERROR) Fail("A GIF image is damaged", s.gif->Error);
        drawRow(row);
    };
    // Interlaced rows arrive in four passes. For ten rows the order is 0, 8, then 4, then 2, 6,
    // then 1, 3, 5, 7, 9.
    if (desc.Interlace) {
        static constexpr int start[] = {0, 4, 2, 1};
        static constexpr int step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int row = start[pass]; row < desc.Height; row += step[pass]) readRow(row);
    } else {
        for (int row = 0; row < desc.Height; ++row) readRow(row);
    }

    ++frameCount_;
    largestSide_ = std::max({largestSide_, desc.Width, desc.Height});
    s.pendingDisposal = control.disposal;
    s.pendingLeft = left;
    s.pendingTop = top;
    s.pendingWidth = right - left;
    s.pendingHeight = bottom - top;
    // The canvas is copied into the result, so later images do not change frames already returned.
    return GifCanvas{s.canvas, control.delay};
}

std::string GifDecoder::ReadComment() {
    if (Peek() != Token::Comment) throw InvalidOperationException("No comment lies ahead in the GIF.");
    state_->ahead.reset();
    // Moving is fine because ReadExtension assigns a new string before the next comment token
    // appears.
    return std::move(state_->comment);
}

void GifDecoder::Skip() {
    switch (Peek()) {
        case Token::Image:
            ReadImage();
            break;
        case Token::Comment:
            ReadComment();
            break;
        case Token::Other:
            state_->ahead.reset();
            break;
        case Token::End:
            break;
    }
}

GifDecoder::Decoded GifDecoder::DecodeAll(std::span<const std::uint8_t> bytes) { return DecodeAll(bytes, Limits()); }

GifDecoder::Decoded GifDecoder::DecodeAll(std::span<const std::uint8_t> bytes, const Limits& limits) {
    GifDecoder gif(bytes, limits);
    Decoded decoded;
    decoded.width = gif.width();
    decoded.height = gif.height();
    // An exception from any token leaves this function, so frames decoded before the damage are
    // not returned.
    while (gif.HasMore()) {
        switch (gif.Peek()) {
            case Token::Image:
                decoded.frames.push_back(gif.ReadImage());
                break;
            case Token::Comment:
                decoded.comments.push_back(gif.ReadComment());
                break;
            default:
                // Reached for Token::Other, as the loop condition has already ruled out the end.
                gif.Skip();
                break;
        }
    }
    return decoded;
}

}  // namespace Engine
