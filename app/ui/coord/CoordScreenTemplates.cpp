#include "app/ui/coord/CoordScreenTemplates.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordAI.h"
#include "app/ui/coord/CoordAdjust.h"
#include "app/ui/coord/CoordAvatar.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordConfirmPositionList.h"
#include "app/ui/coord/CoordDraftListView.h"
#include "app/ui/coord/CoordDraftSavedDialog.h"
#include "app/ui/coord/CoordFilter.h"
#include "app/ui/coord/CoordItemSetting.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordListTemplate.h"
#include "app/ui/coord/CoordLog.h"
#include "app/ui/coord/CoordMenu.h"
#include "app/ui/coord/CoordBalloon.h"
#include "app/ui/coord/CoordPostViews.h"
#include "app/ui/coord/CoordText.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/coord/MultiCoordPreviewView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;
using Coord::UiEvent;

constexpr Engine::Color PanelColorOfCoordScreens{0.97f, 0.96f, 0.98f, 1};
constexpr Engine::Color DimColorOfCoordScreens{0, 0, 0, 0.45f};
constexpr Engine::Color ButtonColorOfCoordScreens{0.45f, 0.36f, 0.68f, 1};
constexpr Engine::Color TextColorOfCoordScreens{0.15f, 0.15f, 0.2f, 1};

Engine::RectTransform* RectOfCoordScreens(Engine::GameObject* go) {
    return static_cast<Engine::RectTransform*>(go->transform());
}

Engine::GameObject* BoxOfCoordScreens(const char* name, Engine::Transform* parent, Engine::Vector2 size,
                                      Engine::Vector2 offset = {}) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    RectOfCoordScreens(go)->SetSizeDelta(size);
    RectOfCoordScreens(go)->SetAnchoredPosition(offset);
    return go;
}

Engine::Image* PanelOfCoordScreens(Engine::GameObject* go, Engine::Color color, bool blocksTouches) {
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(blocksTouches);
    return image;
}

ExTmpText* LabelOfCoordScreens(const char* name, Engine::Transform* parent, Engine::Vector2 size,
                               Engine::Vector2 offset, int fontSize, Engine::Color color = TextColorOfCoordScreens) {
    Engine::GameObject* go = BoxOfCoordScreens(name, parent, size, offset);
    auto* text = go->AddComponent<ExTmpText>();
    text->SetFontSize(fontSize);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    text->SetSupportRichText(false);
    return text;
}

// The screen's root over the whole canvas, dimmed or clear, and a panel of `panelSize` at
// `panelOffset` with the screen's name on top.
template <class T>
T* ScreenOfCoordScreens(const char* name, Engine::Transform* parent, Engine::Vector2 panelSize,
                        Engine::Vector2 panelOffset, bool dim, Engine::GameObject*& panel) {
    Engine::GameObject* root = Engine::GameObject::CreateUI(name, parent);
    RectTransformExtension::Stretch(RectOfCoordScreens(root));
    if (dim) PanelOfCoordScreens(root, DimColorOfCoordScreens, true);
    auto* view = root->AddComponent<T>();
    panel = BoxOfCoordScreens("panel", root->transform(), panelSize, panelOffset);
    PanelOfCoordScreens(panel, PanelColorOfCoordScreens, true);
    view->titleText = Engine::ObjectRef<ExTmpText>(
        LabelOfCoordScreens("title", panel->transform(), {panelSize.x - 40, 56}, {0, panelSize.y / 2 - 40}, 32));
    view->titleText->SetText(name);
    return view;
}

// The lower part of the screen, below the live picture.
CoordList* BuildCoordList(Engine::Transform* parent) { return CoordListTemplate::Build(parent); }

// The upper part of the screen, behind everything else.
CoordAvatar* BuildCoordAvatar(Engine::Transform* parent) { return CoordAvatar::BuildTemplate(parent); }

CoordMenu* BuildCoordMenu(Engine::Transform* parent) { return CoordMenu::BuildTemplate(parent); }

CoordDraftListView* BuildCoordDraftList(Engine::Transform* parent) {
    Engine::GameObject* panel = nullptr;
    auto* view = ScreenOfCoordScreens<CoordDraftListView>("CoordDraftListView", parent, {750, 1334}, {0, 0}, false,
                                                          panel);
    Engine::GameObject* button = BoxOfCoordScreens("deleteIcon", panel->transform(), {120, 64}, {280, 560});
    PanelOfCoordScreens(button, ButtonColorOfCoordScreens, true);
    view->deleteIconButton = Engine::ObjectRef<ExButton>(button->AddComponent<ExButton>());
    return view;
}

template <class F>
void RegisterCoordScreen(SubLayerType kind, F builder) {
    const std::string path = SubLayerTypeExtension::ToResourcePath(kind);
    if (!Engine::Templates::IsRegistered(path))
        Engine::Templates::Register(path, [builder](Engine::Transform* parent) -> Engine::GameObject* {
            return builder(parent)->gameObject();
        });
}

}  // namespace

void CoordScreenTemplates::Register() {
    RegisterCoordScreen(SubLayerType::CoordList, &BuildCoordList);
    RegisterCoordScreen(SubLayerType::CoordAvatar, &BuildCoordAvatar);
    CoordAdjust::RegisterTemplate();
    RegisterCoordScreen(SubLayerType::CoordMenu, &BuildCoordMenu);
    CoordAI::RegisterTemplate();
    CoordLog::RegisterTemplate();
    CoordItemSetting::RegisterTemplate();
    MultiCoordPreviewView::RegisterTemplate();
    CoordConfirm::RegisterTemplate();
    RegisterCoordScreen(SubLayerType::CoordDraftListView, &BuildCoordDraftList);
    CoordDraftSavedDialog::RegisterTemplate();
    CoordFilter::RegisterTemplate();
    CoordText::RegisterTemplates();
    CoordBalloon::RegisterTemplate();
    CoordConfirmPositionList::RegisterTemplate();
    CoordPostDialog::RegisterTemplates();
    CoordPostPreview::RegisterTemplate();
    CoordCaptionBodyEditView::RegisterTemplate();
    PostLoadingView::RegisterTemplate();
}

}  // namespace Tamsine::UI
