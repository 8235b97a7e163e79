#pragma once

namespace Tamsine::UI {

// The plain built-in templates of the app's common and system screens (flat panels, native texts,
// engine buttons): "UI/Common/Dialog", "UI/Common/TopToast", "UI/Common/BottomToast",
// "UI/Post/FollowDialog", "UI/Common/OptionDialog", "UI/Common/OverlayMenu", "UI/System/Connecting",
// "UI/System/Fader", "UI/Coord/CoordResetDialog", "UI/System/ThumbnailEditor", "UI/System/Splash" and
// "UI/Common/AssetDownload", and the developer screen "UI/Develop/EditAvatar". The dialog and the
// sheet fade in and out, the toasts slide in from their edge and out to it; the others have no
// transition.
class BuiltInTemplates {
public:
    // Registers each at its kind's path unless something registered one there before.
    static void Register();
};

}  // namespace Tamsine::UI
