/*
 * Wraps the plug-in's static Java calls and converts sizes between the engine's and the plug-in's
 * units on the way in and out. Construction looks up the class and calls "init", Dispose calls
 * "destroy", and the calls between them go through one accessor that throws once the handler is
 * gone. Measuring and image creation answer false in the editor without calling the plug-in.
 */
#include "framework/ui/NativeWrapper.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Exceptions.h"
#include "engine/core/SystemInfo.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/render/Texture2D.h"
#include "framework/core/R7Debug.h"

namespace Brivel::UI {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Rounds up to four decimals, so the ratio is not cut short: 1000 / 3000 gives 0.3334.
float CeilRatio(float canvas, float screen) { return std::ceil(canvas / screen * 10000.0f) / 10000.0f; }

// NaN already fails the comparisons; infinity passes them and needs the finite check.
bool IsPositive(Engine::Vector2 size) {
    return size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y);
}

}  // namespace

NativeWrapper::NativeWrapper(Engine::Vector2 screenSize, Engine::Vector2 canvasSize) {
    // Both sizes are divisors below, so they are checked before the plug-in is touched.
    if (!IsPositive(screenSize)) throw Engine::ArgumentException("The screen size must be positive.", "screenSize");
    if (!IsPositive(canvasSize)) throw Engine::ArgumentException("The canvas size must be positive.", "canvasSize");
    androidHandler_ = std::make_unique<Engine::Platform::AndroidJavaClass>(ClassName);
    screenSize_ = screenSize;
    screenRatio_ = {CeilRatio(canvasSize.x, screenSize.x), CeilRatio(canvasSize.y, screenSize.y)};
    Handler().CallStatic("init");
    fontConvertRatio_ = screenSize.x / canvasSize.x;
    convertRatio_ = {1, 1};
}

NativeWrapper::~NativeWrapper() = default;

Engine::Platform::AndroidJavaClass& NativeWrapper::Handler() const {
    if (!androidHandler_) throw Engine::ObjectDisposedException("NativeWrapper");
    return *androidHandler_;
}

void NativeWrapper::Dispose() {
    if (!androidHandler_) return;
    // Moved out before the call, so a second Dispose does nothing even if "destroy" throws.
    auto handler = std::move(androidHandler_);
    handler->CallStatic("destroy");
}

void NativeWrapper::Update(const std::string& remove, const std::string& layout, const std::string& text) {
    Handler().CallStatic("update", remove, layout, text);
}

// With a screen 1440 wide and a canvas of 1080, size 30 becomes 40 unscaled; otherwise the ratio
// 0.75 brings it back to 30.
float NativeWrapper::GetNativeFontSize(float fontSize, bool unscale) const {
    float size = fontConvertRatio_ * fontSize;
    if (!unscale) size *= screenRatio_.x;
    return size;
}

Engine::Rect NativeWrapper::CreateNativeRect(float x, float y, float width, float height) const {
    return {x * convertRatio_.x, y * convertRatio_.y, width * convertRatio_.x, height * convertRatio_.y};
}

std::optional<std::string> NativeWrapper::GetNativeSizeJson(const std::string& json, Engine::Vector2 maxSize) const {
    // Caps the limit at four screens, so an unbounded width on a 1440 screen is passed as 5760.
    float maxWidth = convertRatio_.x * std::min(4 * screenSize_.x, maxSize.x);
    float maxHeight = convertRatio_.y * std::min(4 * screenSize_.y, maxSize.y);
    return Handler().CallStatic<std::optional<std::string>>("getDisplaySize", json, maxWidth, maxHeight);
}

bool NativeWrapper::TryGetDisplaySize(const std::string& json, Engine::Vector2 maxSize, Engine::Vector2& size) const {
    size = Engine::Vector2::zero();
    try {
        std::optional<std::string> answer;
        if (!Engine::SystemInfo::isEditor()) answer = GetNativeSizeJson(json, maxSize);
        if (!answer || answer->empty()) return false;
        // The answer must be an object with numbers under "x" and "y"; anything else throws and
        // ends as false with a zero size.
        auto measured = nlohmann::json::parse(*answer);
        float width = measured.at("x").get<float>();
        float height = measured.at("y").get<float>();
        size = {width / convertRatio_.x, height / convertRatio_.y};
        return true;
    } catch (const std::exception& error) {
        R7Debug::LogWarning(std::string("[NativeWrapper] getDisplaySize failed: ") + error.what());
        size = Engine::Vector2::zero();
        return false;
    }
}

std::optional<Bytes> NativeWrapper::CreateImageBytes(const std::string& json, Engine::Vector2 size,
                                                     NativeTextRenderType renderType, std::int32_t jpegQuality) const {
    // JPEG quality goes from steps of 1 to 10 to a percentage: 7 gives 70, 0 gives 10 and 15 gives
    // 100. Other types pass -1.
    std::int32_t quality = renderType == NativeTextRenderType::Jpeg ? std::clamp(jpegQuality, 1, 10) * 10 : -1;
    return Handler().CallStatic<std::optional<Bytes>>("createViewImage", json, size.x, size.y, quality);
}

bool NativeWrapper::TryCreateImage(const std::string& json, Engine::Vector2 size, NativeTextRenderType renderType,
                                   std::int32_t jpegQuality, std::shared_ptr<Engine::Texture2D>& texture) const {
    texture = nullptr;
    if (Engine::SystemInfo::isEditor()) return false;
    // Unlike in TryGetDisplaySize, an exception from the plug-in call is not caught here and
    // reaches the caller.
    auto bytes =
        CreateImageBytes(json, {size.x * convertRatio_.x, size.y * convertRatio_.y}, renderType, jpegQuality);
    if (!bytes) return false;
    auto created = Engine::Texture2D::Create(1, 1, Engine::TextureFormat::RGBA32, false);
    created->SetFilterMode(Engine::FilterMode::Bilinear);
    // The decoder takes the image's size; bytes it refuses (it logs why) give no image rather than
    // a placeholder texture that would be cached and shown.
    if (!created->LoadImage(*bytes)) {
        Engine::Object::DestroyImmediate(created.get());
        return false;
    }
    texture = std::move(created);
    return true;
}

}  // namespace Brivel::UI
