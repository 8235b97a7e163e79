#pragma once

#include <memory>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"

namespace Engine {
class Texture;
}

namespace Tamsine::UI {
class AvatarThumb;
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Avatar {

// The avatar profile card: the avatar's picture, its name in the header (shortened to fit) and in
// full, and a button to rename it.
class AvatarProfileEditView : public AbstractSubLayer {
public:
    static constexpr const char* Ellipsis = "...";

    // Set by the template. The header's width is what the name is shortened to.
    Engine::ObjectRef<AvatarThumb> avatarThumb;
    Engine::ObjectRef<ExTmpText> headerText;
    Engine::ObjectRef<ExTmpText> nameText;
    Engine::ObjectRef<ExButton> nameEditButton;

    AvatarProfileEditView& SetThumbnail(std::shared_ptr<Engine::Texture> texture);
    AvatarProfileEditView& SetName(const std::string& avatarName);
    Engine::Rx::Observable<Engine::Rx::Unit> OnClickNameEditObs() const;
};

}  // namespace Tamsine::UI::Avatar
