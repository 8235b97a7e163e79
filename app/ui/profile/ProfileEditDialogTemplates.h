#pragma once

namespace Tamsine::UI::Profile {

// The built-in templates of the profile's text dialogs: the name, the user id with its
// confirmation, and the self-introduction.
class ProfileEditDialogTemplates {
public:
    // Registers each at its sub-layer's path unless something registered one there before.
    static void Register();
};

}  // namespace Tamsine::UI::Profile
