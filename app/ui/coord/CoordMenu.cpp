#include "app/ui/coord/CoordMenu.h"

#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"

namespace Tamsine::UI {

CoordMenu::CoordMenu() = default;
CoordMenu::~CoordMenu() = default;

void CoordMenu::Setup(bool isCollab, bool isRental, bool isMulti, const std::string& title,
                      std::shared_ptr<Engine::Texture> texture, const std::vector<Coord::DecoItem>& decorations,
                      std::int32_t draftCount) {
    Record("Setup", isCollab, isRental, isMulti, title, texture != nullptr,
           static_cast<std::int32_t>(decorations.size()), draftCount);
    if (ExTmpText* text = titleText.Get()) text->SetText(title);
    if (Engine::RawImage* image = picture.Get()) image->SetTexture(std::move(texture));
    if (ExTmpText* text = draftText.Get()) text->SetText("下書き(" + std::to_string(draftCount) + ")");
    const auto show = [this](Coord::UiEvent code, bool active) {
        if (CoordUIEvent* button = FindEventButton(code)) button->gameObject()->SetActive(active);
    };
    show(Coord::UiEvent::MenuAI, !isRental);
    show(Coord::UiEvent::MenuLog, !isRental);
    show(Coord::UiEvent::DraftList, !isMulti);
}

}  // namespace Tamsine::UI
