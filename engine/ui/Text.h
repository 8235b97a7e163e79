#pragma once

#include <memory>
#include <string>

#include "engine/text/TextGenerationSettings.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/ITextMeasurer.h"
#include "engine/ui/MaskableGraphic.h"

namespace Engine {

class Font;

// A string drawn in its rect: font, size, style, line spacing, alignment, overflow (horizontal
// Wrap or Overflow, vertical Truncate or Overflow) and best fit between resizeTextMinSize and
// resizeTextMaxSize. Laid out by an ITextMeasurer at the canvas's pixel scale. As a layout
// element its preferred width is the text unwrapped and its preferred height the text wrapped in
// the current width.
class Text : public MaskableGraphic, public ILayoutElement {
public:
    Text();
    ~Text() override;

    virtual const std::string& text() const { return text_; }
    virtual void SetText(std::string value);

    // Null: the text stack's default font.
    std::shared_ptr<Font> font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return fontSize_; }
    // Clamped to 0..1000.
    void SetFontSize(int value);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle value);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value);
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool value);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode value);
    bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
    void SetResizeTextForBestFit(bool value);
    int resizeTextMinSize() const { return resizeTextMinSize_; }
    void SetResizeTextMinSize(int value);
    int resizeTextMaxSize() const { return resizeTextMaxSize_; }
    void SetResizeTextMaxSize(int value);

    // This text's measurer; null uses ITextMeasurer::Current().
    void SetMeasurer(std::shared_ptr<ITextMeasurer> measurer);
    ITextMeasurer& measurer() const;
    // Pixels per canvas unit: the canvas's scale factor (1 without a canvas).
    float pixelsPerUnit() const;
    // The settings for a box of `extents` canvas units, scaled to pixels.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;

    Texture* mainTexture() const override { return meshTexture_.get(); }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    // Any change of what the text looks like: new mesh, new sizes.
    void TextChanged();

    std::string text_;

private:
    template <class T>
    void SetStyle(T& field, T value) {
        if (field == value) return;
        field = value;
        TextChanged();
    }

    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.0f;
    bool supportRichText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit_ = false;
    int resizeTextMinSize_ = 10;
    int resizeTextMaxSize_ = 40;
    std::shared_ptr<ITextMeasurer> measurer_;
    std::shared_ptr<Texture> meshTexture_;

    // Measurements keep until the text, its style, the scale or the measurer change.
    struct SizeCache {
        bool valid = false;
        unsigned measurerVersion = 0;
        float pixelsPerUnit = 0;
        float width = 0;  // the wrapping width a height was measured for
        float value = 0;
    };
    mutable SizeCache preferredWidthCache_;
    mutable SizeCache preferredHeightCache_;
};

}  // namespace Engine
