#pragma once

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/rx/Subjects.h"

namespace Tamsine::UI {

// The post preview ("UI/Coord/CoordPostPreview", CoordPostPreview 53).
class CoordPostPreview final : public CoordViewBase, public ICoordPostPreview {
public:
    void Setup(std::shared_ptr<Engine::Texture> picture, const std::vector<Coord::ClientEquippedItem>& decorations,
               std::int32_t postType, const ClientUser::IReadOnlyProfileBasicModel* owner,
               const std::vector<std::string>& avatarNames, const std::vector<std::string>& sourceAvatarNames,
               bool isMulti, Engine::Color footerColor, bool isRental) override;
    Engine::Rx::Observable<Coord::UiEvent> UiEventObservable() override { return uiEventSubject; }
};

}  // namespace Tamsine::UI
