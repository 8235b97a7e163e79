#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "framework/ui/ExpansionDirection.h"
#include "framework/ui/SafeAreaSize.h"

namespace Engine {
class RectTransform;
}

namespace Brivel::UI {

// The screen's safe area in both directions: shrinking a layer's content into it (Reduction) and
// stretching single elements back out over the insets to the physical edges (Expansion). Built
// once from the sizes of one moment; later changes of screen or safe area are not followed.
class SafeAreaHandler {
public:
    // `canvasSize`: the reference resolution; `screenSize`: the screen in pixels; `safeArea`: the
    // safe rectangle in pixels, from the bottom-left corner.
    SafeAreaHandler(Engine::Vector2 canvasSize, Engine::Vector2 screenSize, Engine::Rect safeArea);

    // The insets in canvas units.
    const Brivel::UI::SafeAreaSize& SafeAreaSize() const { return safeAreaSize_; }
    // The safe area's corners as fractions of the screen.
    Engine::Vector2 anchorMin() const { return anchorMin_; }
    Engine::Vector2 anchorMax() const { return anchorMax_; }

    // Clamps the target's anchors into the safe area. Null: nothing.
    void Reduction(Engine::RectTransform* target) const;
    // Adds the insets of the named sides to the target's offsets, divided by its own local scale on
    // that axis. Null: nothing.
    void Expansion(Engine::RectTransform* target, ExpansionDirection direction) const;

    // The scale, or 1 for a scale of 0.
    static float GetSafeScale(float scale);

private:
    Engine::Vector2 anchorMin_;
    Engine::Vector2 anchorMax_;
    // x left, y bottom, width right, height top.
    Engine::Rect expansion_;
    Brivel::UI::SafeAreaSize safeAreaSize_;
};

// Where a simulated safe area would be plugged in; the stack reads the platform's directly.
class SafeAreaSimulateData {
public:
    static Engine::Rect GetSafeArea(Engine::Vector2 screenSize, Engine::Rect safeArea) { return safeArea; }
};

}  // namespace Brivel::UI
