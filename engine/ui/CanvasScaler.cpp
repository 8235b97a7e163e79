/*
 * Computes a scale factor and reference pixels per unit for the canvas on the same object and
 * writes them to it. Setters store their value and, while the scaler is active, call Handle(),
 * which picks the calculation by render mode and scale mode. ApplyToCanvas() is where the results
 * reach the canvas. An inactive scaler's changes take effect when OnEnable() calls Handle().
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/Mathf.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasSystem.h"

namespace Engine {

CanvasScaler::CanvasScaler() = default;
CanvasScaler::~CanvasScaler() = default;

Canvas* CanvasScaler::canvas() const { return GetComponent<Canvas>(); }

void CanvasScaler::SetUiScaleMode(ScaleMode value) {
    uiScaleMode_ = value;
    if (isActiveAndEnabled()) Handle();
}

void CanvasScaler::SetReferencePixelsPerUnit(float value) {
    referencePixelsPerUnit_ = value;
    if (isActiveAndEnabled()) Handle();
}

void CanvasScaler::SetScaleFactor(float value) {
    scaleFactor_ = Mathf::Max(0.01f, value);
    if (isActiveAndEnabled()) Handle();
}

void CanvasScaler::SetReferenceResolution(Vector2 value) {
    // The reference size is a divisor in ScaleWithScreenSizeFactor(), so it must stay above zero.
    constexpr float minimum = 0.00001f;
    referenceResolution_ = {Mathf::Max(value.x, minimum), Mathf::Max(value.y, minimum)};
    if (isActiveAndEnabled()) Handle();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode value) {
    screenMatchMode_ = value;
    if (isActiveAndEnabled()) Handle();
}

void CanvasScaler::SetMatchWidthOrHeight(float value) {
    matchWidthOrHeight_ = Mathf::Clamp01(value);
    if (isActiveAndEnabled()) Handle();
}

void CanvasScaler::SetPhysicalUnit(Unit value) {
    physicalUnit_ = value;
    if (isActiveAndEnabled()) Handle();
}

void CanvasScaler::SetFallbackScreenDPI(float value) {
    fallbackScreenDPI_ = value;
    if (isActiveAndEnabled()) Handle();
}

void CanvasScaler::SetDefaultSpriteDPI(float value) {
    defaultSpriteDPI_ = Mathf::Max(1.0f, value);
    if (isActiveAndEnabled()) Handle();
}

void CanvasScaler::SetDynamicPixelsPerUnit(float value) {
    dynamicPixelsPerUnit_ = value;
    if (isActiveAndEnabled()) Handle();
}

void CanvasScaler::Handle() {
    Canvas* c = canvas();
    // A nested canvas takes its scale from the root, so scaling it here would have no effect on
    // what it reads.
    if (!c || !c->isRootCanvas()) return;
    if (c->renderMode() == RenderMode::WorldSpace) {
        HandleWorldCanvas();
        return;
    }
    switch (uiScaleMode_) {
        case ScaleMode::ConstantPixelSize: HandleConstantPixelSize(); break;
        case ScaleMode::ScaleWithScreenSize: HandleScaleWithScreenSize(); break;
        case ScaleMode::ConstantPhysicalSize: HandleConstantPhysicalSize(); break;
    }
}

float CanvasScaler::ScaleWithScreenSizeFactor(Vector2 screenSize) const {
    const float widthRatio = screenSize.x / referenceResolution_.x;
    const float heightRatio = screenSize.y / referenceResolution_.y;
    switch (screenMatchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending in log space treats doubling and halving alike.
            float logWidth = Mathf::Log(widthRatio, 2.0f);
            float logHeight = Mathf::Log(heightRatio, 2.0f);
            // With reference 800 x 600 and screen 1600 x 600 the ratios are 2 and 1, their logs 1
            // and 0; a match of 0.5 gives 2^0.5, about 1.41.
            return Mathf::Pow(2.0f, Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight_));
        }
        // The smaller ratio keeps the canvas at least as large as the reference on both axes; the
        // larger one, used by Shrink, keeps it no larger. In the example above they give 1600 x
        // 600 and 800 x 300 units.
        case ScreenMatchMode::Expand: return Mathf::Min(widthRatio, heightRatio);
        case ScreenMatchMode::Shrink: return Mathf::Max(widthRatio, heightRatio);
    }
    return 1.0f;
}

void CanvasScaler::HandleConstantPixelSize() { ApplyToCanvas(scaleFactor_, referencePixelsPerUnit_); }

void CanvasScaler::HandleScaleWithScreenSize() {
    // Handle() has already checked that the canvas exists.
    ApplyToCanvas(ScaleWithScreenSizeFactor(canvas()->renderingDisplaySize()), referencePixelsPerUnit_);
}

void CanvasScaler::HandleConstantPhysicalSize() {
    float screenDpi = Screen::dpi();
    // The fallback stands in when the screen reports no usable density.
    float dpi = screenDpi > 0 ? screenDpi : fallbackScreenDPI_;
    float unitDpi = 1;
    switch (physicalUnit_) {
        case Unit::Centimeters: unitDpi = 2.54f; break;
        case Unit::Millimeters: unitDpi = 25.4f; break;
        case Unit::Inches: unitDpi = 1; break;
        case Unit::Points: unitDpi = 72; break;
        case Unit::Picas: unitDpi = 6; break;
    }
    // unitDpi is the number of units in an inch. At 96 dpi, points give 96 / 72, about 1.33 pixels
    // per unit; with a sprite density of 96, a reference of 100 becomes 75.
    ApplyToCanvas(dpi / unitDpi, referencePixelsPerUnit_ * unitDpi / defaultSpriteDPI_);
}

void CanvasScaler::HandleWorldCanvas() { ApplyToCanvas(dynamicPixelsPerUnit_, referencePixelsPerUnit_); }

void CanvasScaler::ApplyToCanvas(float scaleFactor, float referencePixelsPerUnit) {
    Canvas* c = canvas();
    // OnDisable() comes here without the check in Handle(), so the canvas may be missing.
    if (!c) return;
    c->SetScaleFactor(scaleFactor);
    c->SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::OnEnable() {
    Detail::CanvasSystem::AddScaler(this);
    Handle();
}

void CanvasScaler::OnDisable() {
    Detail::CanvasSystem::RemoveScaler(this);
    // Puts back the values a new Canvas starts with.
    ApplyToCanvas(1.0f, 100.0f);
}

}  // namespace Engine
