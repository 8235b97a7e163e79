#pragma once

// Tweens of UI properties. Each targets the component (Tweens::Kill(component) finds it, and it
// stops once the component is destroyed) and reads its start when it starts. A null component
// throws ArgumentNullException.

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace Engine {

class CanvasGroup;
class Graphic;

// The group's alpha.
Tween DOFade(CanvasGroup* canvasGroup, float endValue, float duration);
// The alpha of the graphic's colour (the colour channels stay).
Tween DOFade(Graphic* graphic, float endValue, float duration);
// The graphic's colour, alpha included.
Tween DOColor(Graphic* graphic, Color endValue, float duration);

}  // namespace Engine
