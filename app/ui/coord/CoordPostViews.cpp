#include "app/ui/coord/CoordPostViews.h"

#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

void CoordPostPreview::Setup(std::shared_ptr<Engine::Texture> picture,
                             const std::vector<Coord::ClientEquippedItem>& decorations, std::int32_t postType,
                             const std::vector<std::string>& avatarNames,
                             const std::vector<std::string>& sourceAvatarNames, bool isMulti,
                             Engine::Color footerColor, bool isRental) {
    Record("Setup", picture != nullptr, static_cast<std::int32_t>(decorations.size()), postType, isMulti, isRental);
    if (CoordUIEvent* save = FindEventButton(Coord::UiEvent::Save)) save->gameObject()->SetActive(!isMulti);
    if (CoordUIEvent* saveMulti = FindEventButton(Coord::UiEvent::SaveDraftMulti))
        saveMulti->gameObject()->SetActive(isMulti);
}

void CoordPostDialog::Setup(const PostSettingData& setting, bool isRental, bool isCollab, bool isTwin, bool isMulti,
                            bool showDraftButton, bool campaign) {
    Record("Setup", isRental, isCollab, isTwin, isMulti, showDraftButton, campaign);
    if (ExTmpText* title = titleText.Get()) title->SetText("コーデを投稿");
}

}  // namespace Tamsine::UI
