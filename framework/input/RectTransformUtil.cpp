/*
 * Turns a UI rectangle into screen pixels measured from the top left. GetNativeRect finds the
 * pivot's screen position according to the canvas mode, takes the size from the local rect times
 * GetScaleFactor, and steps from the pivot to the top left corner. Settings without a calculation
 * are logged and a result is still returned.
 */
#include "framework/input/RectTransformUtil.h"

#include <algorithm>

#include "engine/core/EnumInfo.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/core/R7Debug.h"

namespace Brivel::Input {

float RectTransformUtil::GetScaleFactor(const Engine::RectTransform& rect) {
    auto* scaler = rect.GetComponentInParent<Engine::CanvasScaler>(true);
    if (!scaler) return 1.0f;
    if (scaler->uiScaleMode() == Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize &&
        scaler->screenMatchMode() == Engine::CanvasScaler::ScreenMatchMode::Expand) {
        // On a 1080x2400 screen with a 720x1280 reference the ratios are 1.5 and 1.875; the factor
        // 1.5 lets the whole reference area fit.
        const Engine::Vector2 reference = scaler->referenceResolution();
        return std::min(static_cast<float>(Engine::Screen::width()) / reference.x,
                        static_cast<float>(Engine::Screen::height()) / reference.y);
    }
    R7Debug::LogErrorFormat("UiScaleMode:{0} MatchMode:{1} の計算は対応していません",
                            Engine::Enums::ToString(scaler->uiScaleMode()),
                            Engine::Enums::ToString(scaler->screenMatchMode()));
    return 1.0f;
}

Engine::Rect RectTransformUtil::GetNativeRect(const Engine::RectTransform& rect) {
    const float scale = GetScaleFactor(rect);
    auto* canvas = rect.GetComponentInParent<Engine::Canvas>(true);
    const auto mode = canvas ? canvas->renderMode() : Engine::RenderMode::ScreenSpaceOverlay;
    Engine::Vector3 position = rect.position();
    if (mode == Engine::RenderMode::ScreenSpaceCamera) {
        // canvas is set in this branch, since a missing one counts as overlay above.
        const Engine::Vector2 screen = Engine::RectTransformUtility::WorldToScreenPoint(canvas->worldCamera(), position);
        position = {screen.x, screen.y, 0};
    } else if (mode != Engine::RenderMode::ScreenSpaceOverlay) {
        R7Debug::LogWarningFormat("NativeEditText:{0}は対応していません", Engine::Enums::ToString(mode));
    }
    const Engine::Rect local = rect.rect();
    const Engine::Vector2 pivot = rect.pivot();
    const float width = local.width(), height = local.height();
    const float x = position.x - pivot.x * scale * width;
    // Position y grows upwards, so the top edge is found first and then taken from the screen
    // height: with screen height 1920, position.y 1000, scale 2, height 100 and pivot.y 0.5, the
    // top is at 1100 and y is 820.
    const float y = static_cast<float>(Engine::Screen::height()) - (position.y + scale * height * (1 - pivot.y));
    return {x, y, scale * width, scale * height};
}

}  // namespace Brivel::Input
