#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/text/TextGenerationSettings.h"
#include "engine/ui/Text.h"
#include "framework/ui/INativeText.h"
#include "framework/ui/NativeLayout.h"
#include "framework/ui/NativeTextRenderType.h"

namespace Engine {
class ContentSizeFitter;
class LayoutElement;
class RawImage;
}  // namespace Engine

namespace Brivel::UI {

class NativeTextRect;

// The text component of the screens. It keeps the engine text's settings (font size, colour,
// alignment, line spacing, overflow, its place in layouts) but draws nothing itself: its base
// string stays empty. The native text service shows it, either as a live native view laid over
// the engine's view (RealTime) or as an image the plug-in renders, shown by a child raw image
// named "label" (Jpeg, Png).
//
// The text initialises once, at its start or at the first SetText, whichever comes first, and
// registers with the service then; a text initialised while the service is down registers, and is
// measured again, on its first enable or frame after the service has started.
// fontSize, color and alignment hide the base accessors: writes made through the base type are
// noticed by the per-frame check instead.
class NativeText : public Engine::Text, public INativeText {
public:
    using RenderType = NativeTextRenderType;

    // The plug-in's text record; serialised with its members in this order.
    struct AndroidTextParam {
        std::int32_t id = 0;
        bool active = false;
        std::string text;
        float font_size = 0;
        float line_spacing = 0;
        bool single_line = false;
        std::int32_t gravity = 0;
        std::int32_t color = 0;
        // Real-time texts leave it as it was.
        std::int32_t backgroundColor = 0;
        bool truncate_height = false;
    };

    // The same for the iOS plug-in.
    struct IosTextParam {
        std::int32_t id = 0;
        bool active = false;
        std::string text;
        float font_size = 0;
        float line_spacing = 0;
        bool single_line = false;
        // 0 left, 1 centre, 2 right.
        std::int32_t alignment = 0;
        bool fit = false;
        float color_r = 0;
        float color_g = 0;
        float color_b = 0;
        float color_a = 0;
        // Real-time texts leave them as they were.
        float b_color_r = 0;
        float b_color_g = 0;
        float b_color_b = 0;
        float b_color_a = 0;
        bool truncate_height = false;
    };

    // Set per text by the screen template.
    // Turns the fit flag of the layout record off.
    bool notAdjust = false;
    // The clipping rectangle that contains the text.
    Engine::ObjectRef<NativeTextRect> parentRect;
    // Upper bound of the measuring width; 0 or less is none.
    std::int32_t maximumWidth = 0;

    NativeText();
    ~NativeText() override;

    Engine::Object& AsObject() override { return *this; }

    const std::string& text() const override { return realText_; }
    void SetText(std::string value) override;
    std::int32_t fontSize() const override { return Engine::Text::fontSize(); }
    void SetFontSize(int value);
    Engine::Color color() const { return Engine::Graphic::color(); }
    void SetColor(Engine::Color value);
    Engine::TextAnchor alignment() const { return Engine::Text::alignment(); }
    void SetAlignment(Engine::TextAnchor value);

    // The last measured size.
    float preferredWidth() const override { return preferredWidth_; }
    float preferredHeight() const override { return preferredHeight_; }

    RenderType renderType() const override { return renderType_; }
    // Switching kind after initialisation redraws the text the new way; leaving real time removes
    // its live view.
    void SetRenderType(RenderType value);
    bool IsRealTime() const { return renderType_ == RenderType::RealTime; }
    // True: RealTime. False: Jpeg.
    void SetIsRealTime(bool value);
    // JPEG quality in tenths, 1 to 10 (ArgumentOutOfRangeException otherwise).
    std::int32_t jpegQuality() const override { return jpegQuality_; }
    void SetJpegQuality(std::int32_t value);
    // Background of JPEG images; storing it marks nothing dirty.
    Engine::Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Engine::Color value) { backgroundColor_ = value; }

    // The visibility its group gives it.
    bool DisplayEnable() const { return displayEnable_; }
    void SetDisplayEnable(bool enable) override;

    // The instance id of its rectangle transform, cached.
    std::int32_t Id() override;
    // The id of the enclosing clipping rectangle; 0 without one.
    std::int32_t ParentId() const;
    // "" for a real-time text; otherwise the content hash, cached until the content changes.
    std::string Hash() override;
    bool IsTextDirty() override;
    void MarkTextDirty() override { isTextDirty_ = true; }
    void ResetChange() override { isTextDirty_ = false; }
    bool initialized() const { return initialized_; }

    // First initialisation; later calls do nothing.
    void Initialize();
    // Measures the text within GetMaxDisplaySize() and gives enclosing layouts its size; a text
    // without a parent fitter grows its rectangle to the content (never shrinks it).
    void UpdateSize();
    // The bounds the text is measured in; unlimited sides are the largest finite float.
    Engine::Vector2 GetMaxDisplaySize() const;

    bool IsLayoutDirty() override;
    std::string GetLayoutJson() override;
    bool IsFit() const;

    std::string GetTextJson(bool unscale);
    std::string GetTextJson(const std::string& value, bool unscale) override;
    void UpdateAndroidParam(AndroidTextParam& param, const std::string& value, bool unscale);
    void UpdateIosParam(IosTextParam& param, const std::string& value, bool unscale);
    static std::string ToJson(const AndroidTextParam& param);
    static std::string ToJson(const IosTextParam& param);

    // Android gravity flags of an alignment; 0 for a value outside the nine.
    static std::int32_t ToAndroidGravity(Engine::TextAnchor alignment);
    // 0 left, 1 centre, 2 right by the alignment's column; 0 outside the nine.
    static std::int32_t ToIosTextAlignment(Engine::TextAnchor alignment);
    // Alpha, red, green, blue bytes from the high end; each channel rounded (ties to even) and
    // kept within 0..255, so opaque white is -1.
    static std::int32_t ToIntArgb(Engine::Color color);
    // MD5 (32 lower-case hex digits) of everything the image depends on, each field length-prefixed
    // so that different contents can never give the same input; "" for a real-time text, an empty
    // string or a text without a rectangle.
    static std::string ToHash(const NativeText& text);

    void UpdateTexture(const std::shared_ptr<TextureCache>& cache) override;
    bool EqualTexture(const TextureCache& cache) const override;
    // Forgets the hash and destroys the child image, if any.
    void DestroyRawImage();
    // The child that shows an image text; null while it has none.
    Engine::RawImage* rawImage() const;

    // The layout element of the same object, added when there is none.
    Engine::LayoutElement* element();
    Engine::RectTransform* rectTransform() const override { return Engine::Graphic::rectTransform(); }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnRectTransformDimensionsChange() override;
    void UpdateGeometry() override {}
    void OnPopulateMesh(Engine::VertexHelper& vh) override;

private:
    Engine::RawImage* CreateRawImage();
    void RegisterIfServiceStarted();
    Engine::Vector2 RectSize() const;

    RenderType renderType_ = RenderType::RealTime;
    Engine::Color backgroundColor_ = Engine::Color::white();
    std::int32_t jpegQuality_ = 8;
    AndroidTextParam textParam_;
    NativeLayout layout_;
    Engine::ObjectRef<Engine::ContentSizeFitter> parentFitter_;
    Engine::ObjectRef<Engine::RawImage> rawImage_;
    Engine::Vector3 oldPosition_;
    Engine::Vector2 oldSize_;
    bool initialized_ = false;
    // Initialised while the service was down: not registered yet.
    bool registrationPending_ = false;
    std::string hash_;
    // The rectangle size the hash was taken at: a resize makes a new image.
    Engine::Vector2 hashSize_;
    bool isTextDirty_ = true;
    std::int32_t instanceId_ = 0;
    std::int32_t groupId_ = 0;
    bool displayEnable_ = true;
    std::string realText_;
    Engine::Color lastColor_;
    Engine::TextAnchor lastAlignment_ = Engine::TextAnchor::UpperLeft;
    float preferredHeight_ = 0;
    float preferredWidth_ = 0;
    Engine::ObjectRef<Engine::LayoutElement> elementCache_;
};

}  // namespace Brivel::UI
