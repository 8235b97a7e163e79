#pragma once

namespace Tamsine::UI::Avatar {

// The plain built-in templates of the avatar screens: "UI/Avatar/AvatarSelect/AvatarSelectView"
// (a horizontal row, at least three avatars in view), "UI/Avatar/ProfileEdit/AvatarProfileEditView",
// "UI/Avatar/ProfileEdit/AvatarProfileListView", "UI/Avatar/ProfileEdit/AvatarProfileNameEditView",
// and their cells "UI/Avatar/AvatarSelect/AvatarSelectListItem" and
// "UI/Avatar/ProfileEdit/AvatarProfileListItem".
class AvatarScreenTemplates {
public:
    static constexpr const char* SelectItemPath = "UI/Avatar/AvatarSelect/AvatarSelectListItem";
    static constexpr const char* ProfileItemPath = "UI/Avatar/ProfileEdit/AvatarProfileListItem";
    // The size of a choose-avatar cell.
    static constexpr float SelectItemWidth = 220;
    static constexpr float SelectItemHeight = 300;

    // Registers each at its path unless something registered one there before.
    static void Register();
};

}  // namespace Tamsine::UI::Avatar
