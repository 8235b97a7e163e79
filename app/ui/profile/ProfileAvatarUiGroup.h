#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class RawImage;
}

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Profile {

// One arrangement of a profile's avatars: a fixed number of slots, each a picture over a name.
class ProfileAvatarUiGroup : public Engine::MonoBehaviour {
public:
    struct ProfileAvatarUi {
        Engine::ObjectRef<Engine::RawImage> image;
        Engine::ObjectRef<ExTmpText> nameText;
    };

    // Set by the template.
    std::vector<ProfileAvatarUi> avatarUiList;

    int Count() const { return static_cast<int>(avatarUiList.size()); }
};

}  // namespace Tamsine::UI::Profile
