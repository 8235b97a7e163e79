#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "framework/ui/NativeTextRenderType.h"

namespace Engine {
class Texture2D;
namespace Platform {
class AndroidJavaClass;
}
}  // namespace Engine

namespace Brivel::UI {

// The thin bridge to the native text plug-in, the host-platform class NativeWrapper::ClassName
// with its five static calls "init", "update", "getDisplaySize", "createViewImage" and "destroy".
// Each wrapper takes its own class handle and releases it in Dispose, so a service initialised
// again after a dispose talks to whatever plug-in is registered then.
class NativeWrapper {
public:
    static constexpr const char* ClassName = "com.brivel.nativetext.NativeTextHandler";

    // Calls "init". ArgumentException for a screen or canvas size that is not positive;
    // Engine::Platform::AndroidJavaException when the plug-in class is missing.
    NativeWrapper(Engine::Vector2 screenSize, Engine::Vector2 canvasSize);
    // Releases the handle without a plug-in call.
    ~NativeWrapper();
    NativeWrapper(const NativeWrapper&) = delete;
    NativeWrapper& operator=(const NativeWrapper&) = delete;

    // Calls "destroy", then releases the class handle, also when "destroy" fails (the error is then
    // rethrown). Only the first call does anything; later plug-in calls throw ObjectDisposedException.
    void Dispose();

    // One "update" call with the three batches, in this order.
    void Update(const std::string& remove, const std::string& layout, const std::string& text);

    // fontConvertRatio x fontSize, and unless `unscale` also x screenRatio.x.
    float GetNativeFontSize(float fontSize, bool unscale) const;
    // Each coordinate x convertRatio.
    Engine::Rect CreateNativeRect(float x, float y, float width, float height) const;

    // The plug-in's "getDisplaySize" answer for the record within `maxSize` (capped at four screens).
    std::optional<std::string> GetNativeSizeJson(const std::string& json, Engine::Vector2 maxSize) const;
    // The measured size in canvas units; false with (0, 0) when the plug-in can't measure. Failures
    // are logged as warnings, never thrown.
    bool TryGetDisplaySize(const std::string& json, Engine::Vector2 maxSize, Engine::Vector2& size) const;

    // The plug-in's encoded image of the record laid out in `size`: JPEG at jpegQuality x 10 for
    // Jpeg, PNG otherwise.
    std::optional<std::vector<std::uint8_t>> CreateImageBytes(const std::string& json, Engine::Vector2 size,
                                                              NativeTextRenderType renderType,
                                                              std::int32_t jpegQuality) const;
    // The image decoded into a new texture; false without one (no bytes, or bytes the decoder
    // refuses).
    bool TryCreateImage(const std::string& json, Engine::Vector2 size, NativeTextRenderType renderType,
                        std::int32_t jpegQuality, std::shared_ptr<Engine::Texture2D>& texture) const;

    Engine::Vector2 screenSize() const { return screenSize_; }
    // Per axis ceil(canvas / screen x 10000) / 10000.
    Engine::Vector2 screenRatio() const { return screenRatio_; }
    // Canvas units to plug-in units; always (1, 1).
    Engine::Vector2 convertRatio() const { return convertRatio_; }
    // Screen width / canvas width.
    float fontConvertRatio() const { return fontConvertRatio_; }

private:
    Engine::Platform::AndroidJavaClass& Handler() const;

    std::unique_ptr<Engine::Platform::AndroidJavaClass> androidHandler_;
    Engine::Vector2 screenSize_;
    Engine::Vector2 screenRatio_;
    Engine::Vector2 convertRatio_{1, 1};
    float fontConvertRatio_ = 1;
};

}  // namespace Brivel::UI
