#include "app/ui/coord/CoordPostPreview.h"

#include "app/ui/coord/CoordUIEvent.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

void CoordPostPreview::Setup(std::shared_ptr<Engine::Texture> picture,
                             const std::vector<Coord::ClientEquippedItem>& decorations, std::int32_t postType,
                             const ClientUser::IReadOnlyProfileBasicModel* owner,
                             const std::vector<std::string>& avatarNames,
                             const std::vector<std::string>& sourceAvatarNames, bool isMulti,
                             Engine::Color footerColor, bool isRental) {
    (void)owner;
    (void)avatarNames;
    (void)sourceAvatarNames;
    (void)footerColor;
    Record("Setup", picture != nullptr, static_cast<std::int32_t>(decorations.size()), postType, isMulti, isRental);
    if (CoordUIEvent* save = FindEventButton(Coord::UiEvent::Save)) save->gameObject()->SetActive(!isMulti);
    if (CoordUIEvent* saveMulti = FindEventButton(Coord::UiEvent::SaveDraftMulti))
        saveMulti->gameObject()->SetActive(isMulti);
}

}  // namespace Tamsine::UI
