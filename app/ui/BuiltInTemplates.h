#pragma once

namespace Tamsine::UI {

// The plain built-in templates of the screens the layer facade opens itself: "UI/Common/Dialog",
// "UI/Common/TopToast", "UI/System/Connecting", "UI/System/Fader", "UI/System/Splash" and "UI/Common/AssetDownload" (flat
// panels, native texts, engine buttons).
class BuiltInTemplates {
public:
    // Registers each at its kind's path unless something registered one there before.
    static void Register();
};

}  // namespace Tamsine::UI
