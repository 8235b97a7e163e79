#pragma once

namespace Tamsine {

// The app's components data templates may hold, beside the engine's render kinds:
// "AvatarItemConfiguration", "MultiTexture" and "RoomItemObject", each with its fields' names, and
// the spring kinds (SpringTemplateKinds).
class TemplateKinds {
public:
    // Registers the render kinds and the app's; main thread, calling it again does nothing.
    static void Register();
};

}  // namespace Tamsine
