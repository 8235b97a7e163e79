#pragma once

#include <tuple>

#include "engine/core/EnumInfo.h"
#include "engine/core/Vector2.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/Canvas.h"

namespace Engine {

// Sets the scale factor of the root canvas on its object, once on enabling and then in every
// canvas update:
//  - ConstantPixelSize: scaleFactor as set.
//  - ScaleWithScreenSize: the display size against referenceResolution. MatchWidthOrHeight blends
//    the width and height ratios in log2 space by matchWidthOrHeight (0 width, 1 height); Expand
//    takes the smaller ratio (the whole reference area stays visible), Shrink the larger.
//  - ConstantPhysicalSize: the screen dpi (fallbackScreenDPI when unknown) over the unit's dpi.
// World-space canvases get dynamicPixelsPerUnit. Disabling puts the canvas back to scale 1.
class CanvasScaler : public MonoBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    ENGINE_ENUM_IN_CLASS(ScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize)
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    ENGINE_ENUM_IN_CLASS(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)
    enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };
    ENGINE_ENUM_IN_CLASS(Unit, Centimeters, Millimeters, Inches, Points, Picas)

    using RequiredComponents = std::tuple<Canvas>;

    CanvasScaler();
    ~CanvasScaler() override;

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode value);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value);
    // ConstantPixelSize; at least 0.01.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float value);
    Vector2 referenceResolution() const { return referenceResolution_; }
    // Sides below 0.00001 are raised to it.
    void SetReferenceResolution(Vector2 value);
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode value);
    // Clamped to 0..1.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float value);
    Unit physicalUnit() const { return physicalUnit_; }
    void SetPhysicalUnit(Unit value);
    float fallbackScreenDPI() const { return fallbackScreenDPI_; }
    void SetFallbackScreenDPI(float value);
    float defaultSpriteDPI() const { return defaultSpriteDPI_; }
    // At least 1.
    void SetDefaultSpriteDPI(float value);
    float dynamicPixelsPerUnit() const { return dynamicPixelsPerUnit_; }
    void SetDynamicPixelsPerUnit(float value);

    // Applies the mode to the canvas now.
    void Handle();
    // The factor ScaleWithScreenSize gives for a display size.
    float ScaleWithScreenSizeFactor(Vector2 screenSize) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleConstantPixelSize();
    void HandleScaleWithScreenSize();
    void HandleConstantPhysicalSize();
    void HandleWorldCanvas();
    void ApplyToCanvas(float scaleFactor, float referencePixelsPerUnit);
    Canvas* canvas() const;

    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float referencePixelsPerUnit_ = 100;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{800, 600};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0;
    Unit physicalUnit_ = Unit::Points;
    float fallbackScreenDPI_ = 96;
    float defaultSpriteDPI_ = 96;
    float dynamicPixelsPerUnit_ = 1;
};

}  // namespace Engine
