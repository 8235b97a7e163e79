/*
 * Builds fade and colour tweens by handing a shared helper the component, the end value, the
 * duration and a getter and setter pair for the animated property.
 */
#include "engine/ui/UITweens.h"

#include "engine/tween/ComponentTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

Tween DOFade(CanvasGroup* canvasGroup, float endValue, float duration) {
    return Detail::ComponentTween(
        canvasGroup, "canvasGroup", endValue, duration, [](CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, float alpha) { g.SetAlpha(alpha); });
}

Tween DOFade(Graphic* graphic, float endValue, float duration) {
    return Detail::ComponentTween(
        graphic, "graphic", endValue, duration, [](Graphic& g) { return g.color().a; },
        [](Graphic& g, float alpha) {
            // The colour is read again at each step, so red, green and blue changes made during
            // the fade survive.
            Color c = g.color();
            c.a = alpha;
            g.SetColor(c);
        });
}

// Each step writes all four channels, so a DOFade running on the same graphic competes for alpha.
Tween DOColor(Graphic* graphic, Color endValue, float duration) {
    return Detail::ComponentTween(
        graphic, "graphic", endValue, duration, [](Graphic& g) { return g.color(); },
        [](Graphic& g, Color color) { g.SetColor(color); });
}

}  // namespace Engine
