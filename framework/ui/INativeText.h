#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/ui/NativeTextRenderType.h"

namespace Engine {
class Object;
class RectTransform;
}  // namespace Engine

namespace Brivel::UI {

class TextureCache;

// What the native text service needs of a text registered with it. The text component implements
// it; the service keeps a handle on AsObject() and treats the text as gone once that is destroyed.
class INativeText {
public:
    virtual ~INativeText() = default;

    // The engine object that is the text (the component itself); it must be owned by the engine.
    virtual Engine::Object& AsObject() = 0;
    // The instance id of the text's rectangle transform.
    virtual std::int32_t Id() = 0;
    // The content hash of an image text; "" for a real-time text.
    virtual std::string Hash() = 0;
    virtual NativeTextRenderType renderType() const = 0;
    // The string the text shows.
    virtual const std::string& text() const = 0;
    // JPEG quality in tenths (1 to 10).
    virtual std::int32_t jpegQuality() const = 0;
    virtual std::int32_t fontSize() const = 0;
    // The last measured size.
    virtual float preferredWidth() const = 0;
    virtual float preferredHeight() const = 0;
    // Null when the transform no longer exists.
    virtual Engine::RectTransform* rectTransform() const = 0;

    // The text record or image must be sent or made again.
    virtual bool IsTextDirty() = 0;
    virtual void MarkTextDirty() = 0;
    // Clears the dirty flag.
    virtual void ResetChange() = 0;
    // The visibility its group gives it.
    virtual void SetDisplayEnable(bool enable) = 0;

    // True when a layout record must be sent; asked once per service tick.
    virtual bool IsLayoutDirty() = 0;
    virtual std::string GetLayoutJson() = 0;
    // The text record of `value` in the text's style, as compact JSON.
    virtual std::string GetTextJson(const std::string& value, bool unscale) = 0;

    // Shows the entry's texture, or hides the image for null or an invalid entry.
    virtual void UpdateTexture(const std::shared_ptr<TextureCache>& cache) = 0;
    // Whether the text currently shows the entry's texture.
    virtual bool EqualTexture(const TextureCache& cache) const = 0;
};

}  // namespace Brivel::UI
