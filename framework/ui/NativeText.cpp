/*
 * Shows a text through the platform, either as a live native view or as an image on a child label.
 * Setters, Update and the resize callback mark the text dirty; IsTextDirty and IsLayoutDirty
 * report it, the JSON methods build the records to send, and UpdateTexture puts a finished image
 * on the label. Image texts are identified by a hash of content, style and size, cached in hash_
 * and emptied when a noticed change makes it stale. Both dirty checks stay false until Initialize
 * has run, and a text initialised before NativeTextService is up registers again later.
 */
#include "framework/ui/NativeText.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Color32.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/VertexHelper.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/CustomContentSizeFitter.h"
#include "framework/ui/ISubLayer.h"
#include "framework/ui/NativeTextRect.h"
#include "framework/ui/NativeTextService.h"
#include "framework/ui/TextureCache.h"

namespace Brivel::UI {
namespace {

using Engine::HorizontalWrapMode;
using Engine::TextAnchor;
using Engine::VerticalWrapMode;
using FitMode = Engine::ContentSizeFitter::FitMode;

// Means "no limit" in GetMaxDisplaySize and, negated, forms the unsent markers below.
constexpr float unlimited = std::numeric_limits<float>::max();
// Differences of measured sizes below this are noise.
constexpr float sizeTolerance = 0.01f;
// Nothing has been sent yet: any real position and size differ from it.
constexpr Engine::Vector3 unsentPosition{-unlimited, -unlimited, -unlimited};
constexpr Engine::Vector2 unsentSize{-unlimited, -unlimited};

// A change of 0.005 counts as none, one of 0.02 as real. If either value is NaN the comparison is
// false, so nothing differs.
bool Differs(float a, float b) { return std::fabs(a - b) > sizeTolerance; }

bool Differs(Engine::Vector2 a, Engine::Vector2 b) { return Differs(a.x, b.x) || Differs(a.y, b.y); }

// Maps 0..1 to 0..255 and clamps the rest: 0.5 gives 127.5 and so 128, 1.2 gives 306 and so 255.
// The clamp must come before the cast, since converting an out-of-range float to an integer is
// undefined.
std::uint32_t ChannelByte(float channel) {
    float scaled = std::nearbyint(channel * 255.0f);
    if (!(scaled > 0)) return 0;  // NaN too
    if (scaled > 255) return 255;
    return static_cast<std::uint32_t>(scaled);
}

// Shortest text that reads back as the same float, independent of the locale, so equal sizes give
// equal hash input. to_chars writes no terminator; the end comes from result.ptr.
std::string FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Eight digits in the order red, green, blue, alpha: opaque red is FF0000FF. ToIntArgb packs alpha
// first instead.
std::string ColorHex(Engine::Color color) {
    static constexpr char digits[] = "0123456789ABCDEF";
    Engine::Color32 bytes(color);
    std::string text;
    for (std::uint8_t channel : {bytes.r, bytes.g, bytes.b, bytes.a}) {
        text += digits[channel >> 4];
        text += digits[channel & 0xF];
    }
    return text;
}

// A field of the hash input, prefixed with its length so that fields never run into each other.
void AppendField(std::string& input, const std::string& field) {
    // Counts bytes, not characters. "ab" and "c" become "2:ab1:c", while "a" and "bc" become
    // "1:a2:bc"; without the lengths both would read "abc".
    input += std::to_string(field.size());
    input += ':';
    input += field;
}

std::string Md5Hex(const std::string& input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Failure throws instead of returning an empty string, because Hash takes an empty value as
    // "not computed yet". Success gives 16 bytes, hence 32 hex digits.
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw Engine::InvalidOperationException("[NativeText] MD5 is not available.");
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 0xF];
    }
    return text;
}

// A value without a name falls back to its number, so unusual alignments still give different hash
// input.
std::string AlignmentName(TextAnchor alignment) {
    if (auto name = Engine::Enums::NameOf(alignment)) return std::string(*name);
    return std::to_string(static_cast<int>(alignment));
}

// The nine anchors run row by row from the upper left, 0 to 8. The converters below index their
// tables with the value, so they check it here first.
bool IsAlignment(TextAnchor alignment) {
    int value = static_cast<int>(alignment);
    return value >= 0 && value <= 8;
}

}  // namespace

NativeText::NativeText() : oldPosition_(unsentPosition), oldSize_(unsentSize) { SetRaycastTarget(false); }

NativeText::~NativeText() = default;

// --- Content and style --------------------------------------------------------------------------

void NativeText::SetText(std::string value) {
    // Comes before the comparison: the first call may load the template text into realText_, and
    // the new value has to be compared with that.
    Initialize();
    if (value == realText_) return;
    isTextDirty_ = true;
    realText_ = std::move(value);
    // text_ only carries the template text until it is taken over; from here on the content lives
    // in realText_.
    text_.clear();
    // An empty image text needs no image, so the label goes and nothing is left to request. An
    // empty live text stays dirty, because its view must still be told to show nothing.
    if (!IsRealTime() && realText_.empty()) {
        isTextDirty_ = false;
        DestroyRawImage();
    } else {
        UpdateSize();
        // The hash covers text and size, and UpdateSize may just have changed the size as well.
        hash_.clear();
    }
    // The old image goes until the new one arrives.
    if (isTextDirty_ && rawImage_) {
        rawImage_->SetEnabled(false);
        rawImage_->SetTexture(nullptr);
    }
}

void NativeText::SetFontSize(int value) {
    // Compares the clamped value: asking for 1200 on a text already at 1000 is no change and
    // causes no new measuring.
    bool changed = std::clamp(value, 0, 1000) != Engine::Text::fontSize();
    if (changed) isTextDirty_ = true;
    Engine::Text::SetFontSize(value);
    if (isTextDirty_) hash_.clear();
    // A new size takes new room.
    if (changed && initialized_) UpdateSize();
}

void NativeText::SetColor(Engine::Color value) {
    if (!(value == Engine::Graphic::color())) isTextDirty_ = true;
    Engine::Graphic::SetColor(value);
    // Remembered here so that Update does not take this change for one made through the base type
    // and handle it a second time.
    lastColor_ = value;
    if (isTextDirty_) DestroyRawImage();
}

void NativeText::SetAlignment(TextAnchor value) {
    if (value != Engine::Text::alignment()) isTextDirty_ = true;
    Engine::Text::SetAlignment(value);
    lastAlignment_ = value;
    // Also empties the hash, which covers the alignment.
    if (isTextDirty_) DestroyRawImage();
}

void NativeText::SetRenderType(RenderType value) {
    if (value == renderType_) return;
    bool wasRealTime = IsRealTime();
    renderType_ = value;
    if (IsRealTime())
        DestroyRawImage();
    else
        hash_.clear();
    // Before Initialize there is no registration to renew, so storing the type is enough.
    if (!initialized_) return;
    isTextDirty_ = true;
    // Back to the unsent markers, so that the next IsLayoutDirty of a shown live text reports a
    // change even if the text has not moved.
    oldPosition_ = unsentPosition;
    oldSize_ = unsentSize;
    // Re-registering queues the removal of the live view the text no longer uses.
    if (wasRealTime && NativeTextService::IsRegistered(Id())) {
        NativeTextService::RemoveText(*this);
        NativeTextService::AddText(*this, groupId_);
    }
}

// False selects Jpeg, also for a text that was Png before.
void NativeText::SetIsRealTime(bool value) { SetRenderType(value ? RenderType::RealTime : RenderType::Jpeg); }

void NativeText::SetJpegQuality(std::int32_t value) {
    if (value < 1 || value > 10)
        throw Engine::ArgumentOutOfRangeException("value", "The JPEG quality runs from 1 to 10.");
    jpegQuality_ = value;
}

void NativeText::SetDisplayEnable(bool enable) {
    // The flag goes into the active field of live texts only; image texts ignore it there and need
    // no new record.
    if (IsRealTime()) isTextDirty_ = true;
    displayEnable_ = enable;
}

// --- Identity and dirtiness ---------------------------------------------------------------------

std::int32_t NativeText::Id() {
    if (instanceId_ == 0) {
        if (Engine::RectTransform* rect = rectTransform()) instanceId_ = rect->GetInstanceID();
    }
    return instanceId_;
}

std::int32_t NativeText::ParentId() const { return parentRect ? parentRect->Id() : 0; }

std::string NativeText::Hash() {
    if (IsRealTime()) return "";
    if (hash_.empty()) {
        // The size is stored together with the hash, so that OnRectTransformDimensionsChange can
        // tell whether the hash still fits. An empty text yields an empty hash, which is worked
        // out again on each call.
        hash_ = ToHash(*this);
        hashSize_ = RectSize();
    }
    return hash_;
}

bool NativeText::IsTextDirty() {
    if (!initialized_) return false;
    // An enabled label without a texture has lost its image, so a text with content asks for a new
    // one although no setter marked it. With empty content the label is removed instead, which
    // means this query can change state.
    if (!IsRealTime() && rawImage_ && rawImage_->enabled() && !rawImage_->texture()) {
        if (!realText_.empty()) return true;
        isTextDirty_ = false;
        DestroyRawImage();
        return false;
    }
    return isTextDirty_;
}

void NativeText::Initialize() {
    if (initialized_) return;
    // Set before anything else: SetText below calls Initialize again and must return from it at
    // once.
    initialized_ = true;
    if (parentRect) parentRect->Create();
    // Inactive owners count: screens fill their texts before they show.
    ISubLayer* owner = GetComponentInParent<ISubLayer>(true);
    groupId_ = owner ? owner->GetId() : 0;
    // The service starts a few frames after the stack asks for it; screens opened meanwhile
    // register on their first frame after it is up.
    registrationPending_ = !NativeTextService::Initialized();
    NativeTextService::AddText(*this, groupId_);
    if (!text_.empty()) {
        std::string templateText = text_;
        // Runs the template through the normal setter, which moves it to realText_, measures it
        // and marks the text dirty.
        SetText(std::move(templateText));
    }
    if (Engine::Transform* parent = transform()->parent())
        parentFitter_ = parent->GetComponent<Engine::ContentSizeFitter>();
}

void NativeText::RegisterIfServiceStarted() {
    if (!registrationPending_ || !NativeTextService::Initialized()) return;
    // Cleared first, so the late registration happens once although OnEnable and each Update call
    // this method.
    registrationPending_ = false;
    NativeTextService::AddText(*this, groupId_);
    isTextDirty_ = true;
    // What was measured while the service was down is nothing: measure again.
    if (IsRealTime() || !realText_.empty()) UpdateSize();
}

// --- Measuring ----------------------------------------------------------------------------------

Engine::Vector2 NativeText::RectSize() const {
    Engine::RectTransform* rect = rectTransform();
    return rect ? rect->rect().size() : Engine::Vector2::zero();
}

// The room the text may take when measured. Without a CustomContentSizeFitter on the parent, a
// wrapped width and a truncated height are bound by the rectangle and the others are unlimited:
// 200 x 40 with wrapping but no truncation gives 200 x unlimited. Such a fitter can replace these
// bounds with its own maximums, where 0 or less means none is set. The result is a limit, not the
// size the text ends up with.
Engine::Vector2 NativeText::GetMaxDisplaySize() const {
    Engine::Vector2 size = RectSize();
    bool wrap = horizontalOverflow() == HorizontalWrapMode::Wrap;
    bool truncate = verticalOverflow() == VerticalWrapMode::Truncate;
    float width;
    float height;
    auto* fitter = parentFitter_ ? dynamic_cast<CustomContentSizeFitter*>(parentFitter_.Get()) : nullptr;
    if (fitter) {
        bool fitWidth = fitter->horizontalFit() == FitMode::PreferredSize;
        bool fitHeight = fitter->verticalFit() == FitMode::PreferredSize;
        if (!wrap)
            width = fitWidth ? (fitter->MaxWidth() > 0 ? fitter->MaxWidth() : unlimited) : size.x;
        else
            width = fitWidth ? std::max(size.x, fitter->MaxWidth()) : size.x;
        if (!truncate)
            height = fitHeight && fitter->MaxHeight() > 0 ? fitter->MaxHeight() : unlimited;
        else
            height = fitHeight ? std::max(size.y, fitter->MaxHeight()) : size.y;
    } else {
        // A size of 0, as before the first layout, counts as no limit; otherwise the text would be
        // measured into no room at all.
        width = wrap && size.x > 0 ? size.x : unlimited;
        height = truncate && size.y > 0 ? size.y : unlimited;
    }
    // Applied last, so it caps every case above; 0 or less switches it off.
    if (maximumWidth > 0 && width > static_cast<float>(maximumWidth)) width = static_cast<float>(maximumWidth);
    return {width, height};
}

void NativeText::UpdateSize() {
    bool hasFitter = static_cast<bool>(parentFitter_);
    // A live view is placed into the existing rectangle, so its content size matters only to a
    // fitter on the parent.
    if (IsRealTime() && !hasFitter) return;
    Engine::Vector2 measured = NativeTextService::GetDisplaySize(*this, realText_, GetMaxDisplaySize());
    // Compared before the new values are stored; afterwards the difference would be gone.
    if (Differs(measured.y, preferredHeight_) || Differs(measured.x, preferredWidth_)) isTextDirty_ = true;
    preferredWidth_ = measured.x;
    preferredHeight_ = measured.y;
    Engine::LayoutElement* layoutElement = element();
    layoutElement->SetPreferredWidth(preferredWidth_);
    layoutElement->SetPreferredHeight(preferredHeight_);
    // With a fitter the preferred sizes set above are all it needs, and resizing here would
    // compete with it.
    if (hasFitter) return;
    Engine::RectTransform* rect = rectTransform();
    if (!rect) return;
    // Grows to the content but never shrinks, whatever its anchors.
    Engine::Vector2 size = rect->rect().size();
    // A 200 x 40 rectangle with content measured at 150 x 60 becomes 200 x 60.
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, std::max(size.x, preferredWidth_));
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, std::max(size.y, preferredHeight_));
}

// --- Records ------------------------------------------------------------------------------------

bool NativeText::IsLayoutDirty() {
    if (!initialized_ || !displayEnable_ || !IsRealTime()) return false;
    Engine::RectTransform* rect = rectTransform();
    if (!rect) return false;
    if (Differs(rect->rect().size(), oldSize_)) UpdateSize();
    Engine::Vector3 position = rect->position();
    Engine::Vector2 size = rect->rect().size();
    if (position == oldPosition_ && size == oldSize_) return false;
    oldPosition_ = position;
    oldSize_ = size;
    return true;
}

std::string NativeText::GetLayoutJson() {
    // Type 0 marks a text. The rectangle transform is dereferenced, so the text must have one, as
    // it does whenever IsLayoutDirty returned true.
    return layout_.GetLayoutJson(0, Id(), ParentId(), *rectTransform(), canvas(), IsFit());
}

bool NativeText::IsFit() const { return !notAdjust && horizontalOverflow() != HorizontalWrapMode::Overflow; }

std::string NativeText::GetTextJson(bool unscale) { return GetTextJson(realText_, unscale); }

// Builds the record for a given string with this text's style, leaving realText_ alone. The record
// is a reused member, so each call overwrites the one before.
std::string NativeText::GetTextJson(const std::string& value, bool unscale) {
    UpdateAndroidParam(textParam_, value, unscale);
    return ToJson(textParam_);
}

void NativeText::UpdateAndroidParam(AndroidTextParam& param, const std::string& value, bool unscale) {
    bool shown = isActiveAndEnabled();
    param.id = Id();
    // SetDisplayEnable hides live views only; an image text is active whenever its component is.
    param.active = IsRealTime() ? shown && displayEnable_ : shown;
    param.text = value;
    param.font_size = NativeTextService::GetNativeFontSize(*this, unscale);
    param.line_spacing = lineSpacing();
    param.single_line = false;
    param.gravity = ToAndroidGravity(alignment());
    param.color = ToIntArgb(color());
    if (renderType_ == RenderType::Jpeg) param.backgroundColor = ToIntArgb(backgroundColor_);
    // 0 is fully transparent, so the image keeps its alpha; Jpeg has no alpha and needs a real
    // background.
    if (renderType_ == RenderType::Png) param.backgroundColor = 0;
    // Height is cut only for image texts that both wrap and truncate. ToHash uses the same
    // overflow test; change the two together, or images with different cuts would share a hash.
    param.truncate_height = !IsRealTime() && verticalOverflow() == VerticalWrapMode::Truncate &&
                            horizontalOverflow() == HorizontalWrapMode::Wrap;
}

void NativeText::UpdateIosParam(IosTextParam& param, const std::string& value, bool unscale) {
    bool shown = isActiveAndEnabled();
    param.id = Id();
    param.active = IsRealTime() ? shown && displayEnable_ : shown;
    param.text = value;
    param.font_size = NativeTextService::GetNativeFontSize(*this, unscale);
    // Sent as the excess over single spacing: 1 goes out as 0 and 1.5 as 0.5, whereas the Android
    // record takes the value unchanged.
    param.line_spacing = lineSpacing() - 1;
    param.single_line = false;
    param.alignment = ToIosTextAlignment(alignment());
    param.fit = IsFit();
    Engine::Color c = color();
    param.color_r = c.r;
    param.color_g = c.g;
    param.color_b = c.b;
    param.color_a = c.a;
    if (renderType_ != RenderType::RealTime) {
        // Png gets white with alpha 0, the transparent counterpart of the Android record's 0.
        Engine::Color background = renderType_ == RenderType::Png ? Engine::Color(1, 1, 1, 0) : backgroundColor_;
        param.b_color_r = background.r;
        param.b_color_g = background.g;
        param.b_color_b = background.b;
        param.b_color_a = background.a;
    }
    param.truncate_height = !IsRealTime() && verticalOverflow() == VerticalWrapMode::Truncate &&
                            horizontalOverflow() == HorizontalWrapMode::Wrap;
}

std::string NativeText::ToJson(const AndroidTextParam& param) {
    nlohmann::ordered_json json;
    json["id"] = param.id;
    json["active"] = param.active;
    json["text"] = param.text;
    json["font_size"] = param.font_size;
    json["line_spacing"] = param.line_spacing;
    json["single_line"] = param.single_line;
    json["gravity"] = param.gravity;
    json["color"] = param.color;
    json["backgroundColor"] = param.backgroundColor;
    json["truncate_height"] = param.truncate_height;
    // Broken UTF-8 in a user's text must not stop the batch.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string NativeText::ToJson(const IosTextParam& param) {
    nlohmann::ordered_json json;
    json["id"] = param.id;
    json["active"] = param.active;
    json["text"] = param.text;
    json["font_size"] = param.font_size;
    json["line_spacing"] = param.line_spacing;
    json["single_line"] = param.single_line;
    json["alignment"] = param.alignment;
    json["fit"] = param.fit;
    json["color_r"] = param.color_r;
    json["color_g"] = param.color_g;
    json["color_b"] = param.color_b;
    json["color_a"] = param.color_a;
    json["b_color_r"] = param.b_color_r;
    json["b_color_g"] = param.b_color_g;
    json["b_color_b"] = param.b_color_b;
    json["b_color_a"] = param.b_color_a;
    json["truncate_height"] = param.truncate_height;
    // As for Android, non-ASCII text stays UTF-8 and invalid bytes become the replacement
    // character instead of raising an exception.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Combines a vertical and a horizontal Android gravity flag. Value 5, middle right, is row 1 and
// column 2: 16 | 5 = 21. Values outside the nine anchors give 0.
std::int32_t NativeText::ToAndroidGravity(TextAnchor alignment) {
    constexpr std::int32_t top = 48, centerVertical = 16, bottom = 80;
    constexpr std::int32_t left = 3, centerHorizontal = 1, right = 5;
    if (!IsAlignment(alignment)) return 0;
    int value = static_cast<int>(alignment);
    constexpr std::int32_t rows[] = {top, centerVertical, bottom};
    constexpr std::int32_t columns[] = {left, centerHorizontal, right};
    return rows[value / 3] | columns[value % 3];
}

// Keeps only the column, 0 left, 1 centre and 2 right, so the vertical part is dropped: 2, 5 and 8
// all give 2.
std::int32_t NativeText::ToIosTextAlignment(TextAnchor alignment) {
    if (!IsAlignment(alignment)) return 0;
    return static_cast<int>(alignment) % 3;
}

// Alpha sits in the top byte, so opaque colours come out negative: opaque red is 0xFFFF0000, or
// -65536. The shifts work on unsigned values to keep the top bit out of signed arithmetic.
std::int32_t NativeText::ToIntArgb(Engine::Color color) {
    std::uint32_t packed = ChannelByte(color.a) << 24 | ChannelByte(color.r) << 16 | ChannelByte(color.g) << 8 |
                           ChannelByte(color.b);
    return static_cast<std::int32_t>(packed);
}

// Identifies the image of a text. The ID is left out, so two texts with the same content, style
// and size get the same hash. A 200 x 40 rectangle adds "3:2002:40" to the input. Live texts,
// empty texts and texts without a rectangle have no image and return an empty string.
std::string NativeText::ToHash(const NativeText& text) {
    Engine::RectTransform* rect = text.rectTransform();
    if (text.IsRealTime() || text.realText_.empty() || !rect) return "";
    Engine::Vector2 size = rect->rect().size();
    bool truncate = text.verticalOverflow() == VerticalWrapMode::Truncate &&
                    text.horizontalOverflow() == HorizontalWrapMode::Wrap;
    std::string input;
    AppendField(input, std::to_string(static_cast<int>(text.renderType_)));
    AppendField(input, FloatText(size.x));
    AppendField(input, FloatText(size.y));
    AppendField(input, text.realText_);
    AppendField(input, std::to_string(text.fontSize()));
    AppendField(input, FloatText(text.lineSpacing()));
    AppendField(input, ColorHex(text.color()));
    AppendField(input, AlignmentName(text.alignment()));
    AppendField(input, truncate ? "1" : "0");
    // Only Jpeg images are drawn on the background colour; including it for Png would give equal
    // images different hashes.
    if (text.renderType_ == RenderType::Jpeg) AppendField(input, ColorHex(text.backgroundColor_));
    return Md5Hex(input);
}

// --- Image --------------------------------------------------------------------------------------

Engine::RawImage* NativeText::rawImage() const { return rawImage_.Get(); }

Engine::RawImage* NativeText::CreateRawImage() {
    Engine::GameObject* label = Engine::GameObject::CreateUI("label");
    label->transform()->SetParent(transform(), false);
    label->transform()->SetLocalPosition(Engine::Vector3::zero());
    label->transform()->SetLocalScale(Engine::Vector3::one());
    auto* image = label->AddComponent<Engine::RawImage>();
    // The label must not take touches meant for what lies behind the text.
    image->SetRaycastTarget(false);
    // White leaves the texture's colours as they are; the text colour is already part of the
    // image.
    image->SetColor(Engine::Color::white());
    rawImage_ = image;
    return image;
}

// Puts a finished image on the label, creating the label on first need. A null or invalid cache
// empties and hides the label but keeps it for the next image. A text switched to live display in
// the meantime drops the label instead.
void NativeText::UpdateTexture(const std::shared_ptr<TextureCache>& cache) {
    if (IsRealTime()) {
        DestroyRawImage();
        return;
    }
    if (cache && cache->IsValid()) {
        Engine::RawImage* image = rawImage_ ? rawImage_.Get() : CreateRawImage();
        // Follows the current alignment, also one changed through the base type.
        Brivel::RectTransformExtension::SetAlignment(image->rectTransform(), alignment());
        image->SetEnabled(gameObject()->activeInHierarchy());
        image->SetTexture(cache->SharedTexture());
        // Needs the texture set first, since the label takes its size from it.
        image->SetNativeSize();
        return;
    }
    if (rawImage_) {
        rawImage_->SetTexture(nullptr);
        rawImage_->SetEnabled(false);
    }
}

bool NativeText::EqualTexture(const TextureCache& cache) const {
    Engine::RawImage* image = rawImage_.Get();
    // No label or no texture counts as different, so a missing image never passes for the current
    // one.
    if (!image || !image->texture()) return false;
    return image->texture() == cache.Texture();
}

void NativeText::DestroyRawImage() {
    // Callers rely on this: removing the image also drops the key it was found under.
    hash_.clear();
    if (Engine::RawImage* image = rawImage_.Get()) Engine::Object::Destroy(image->gameObject());
    // Reset at once, so the next UpdateTexture creates a new label rather than using the one being
    // destroyed.
    rawImage_ = nullptr;
}

Engine::LayoutElement* NativeText::element() {
    // The layout element is looked up on first use and added if the object has none, so UpdateSize
    // always has one to write to.
    if (!elementCache_) {
        auto* found = GetComponent<Engine::LayoutElement>();
        elementCache_ = found ? found : gameObject()->AddComponent<Engine::LayoutElement>();
    }
    return elementCache_.Get();
}

// --- Life cycle ---------------------------------------------------------------------------------

void NativeText::OnEnable() {
    // The records carry the active state, so enabling must send the text again even if its content
    // is unchanged; OnDisable does the same.
    isTextDirty_ = true;
    oldSize_ = RectSize();
    Engine::Text::OnEnable();
    RegisterIfServiceStarted();
}

// Covers texts whose content was never set from code; after an earlier SetText this does nothing.
void NativeText::Start() { Initialize(); }

void NativeText::Update() {
    RegisterIfServiceStarted();
    // Colour and alignment can also be changed through the base type, past the setters here, so
    // they are compared every frame.
    Engine::Color current = Engine::Graphic::color();
    TextAnchor currentAlignment = Engine::Text::alignment();
    if (current == lastColor_ && currentAlignment == lastAlignment_) return;
    lastColor_ = current;
    lastAlignment_ = currentAlignment;
    isTextDirty_ = true;
    // The old image stays until the new one arrives, but is not found again under the old content.
    hash_.clear();
}

void NativeText::OnDisable() {
    isTextDirty_ = true;
    Engine::Text::OnDisable();
}

void NativeText::OnDestroy() {
    // Turns both dirty checks off, so a text on its way out asks for nothing more.
    initialized_ = false;
    NativeTextService::RemoveText(*this);
    Engine::Text::OnDestroy();
}

void NativeText::OnRectTransformDimensionsChange() {
    Engine::Text::OnRectTransformDimensionsChange();
    // An image is made for one size; a resized image text needs a new one.
    if (!IsRealTime() && !hash_.empty() && Differs(RectSize(), hashSize_)) {
        hash_.clear();
        isTextDirty_ = true;
    }
}

// The engine draws no glyphs of its own, as the native view or the label's image shows the text;
// otherwise it would appear twice.
void NativeText::OnPopulateMesh(Engine::VertexHelper& vh) { vh.Clear(); }

}  // namespace Brivel::UI
