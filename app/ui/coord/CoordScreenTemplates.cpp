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

// A button carrying `code`, labelled with the code's name.
CoordUIEvent* EventButtonOfCoordScreens(Engine::Transform* parent, UiEvent code, Engine::Vector2 size,
                                        Engine::Vector2 offset) {
    const std::string name = Engine::Enums::ToString(code);
    Engine::GameObject* go = BoxOfCoordScreens(name.c_str(), parent, size, offset);
    PanelOfCoordScreens(go, ButtonColorOfCoordScreens, true);
    auto* button = go->AddComponent<ExButton>();
    auto* event = go->AddComponent<CoordUIEvent>();
    event->eventType = code;
    event->button = Engine::ObjectRef<ExButton>(button);
    LabelOfCoordScreens("label", go->transform(), size, {}, 22, Engine::Color::white())->SetText(name);
    return event;
}

// Rows of three buttons from `top` (measured from the panel's centre) downwards.
void EventGridOfCoordScreens(Engine::Transform* parent, std::initializer_list<UiEvent> codes, float top,
                             float width = 230, float height = 64) {
    int index = 0;
    for (UiEvent code : codes) {
        const float x = static_cast<float>(index % 3 - 1) * (width + 10);
        const float y = top - static_cast<float>(index / 3) * (height + 10);
        EventButtonOfCoordScreens(parent, code, {width, height}, {x, y});
        ++index;
    }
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

CoordItemSetting* BuildCoordItemSetting(Engine::Transform* parent) {
    Engine::GameObject* panel = nullptr;
    return ScreenOfCoordScreens<CoordItemSetting>("CoordItemSetting", parent, {720, 800}, {0, 0}, true, panel);
}

MultiCoordPreviewView* BuildMultiCoordPreview(Engine::Transform* parent) {
    Engine::GameObject* panel = nullptr;
    auto* view = ScreenOfCoordScreens<MultiCoordPreviewView>("MultiCoordPreviewView", parent, {750, 1334}, {0, 0},
                                                             false, panel);
    EventGridOfCoordScreens(panel->transform(), {UiEvent::SaveMulti, UiEvent::SaveDraft}, -500);
    return view;
}

CoordDraftListView* BuildCoordDraftList(Engine::Transform* parent) {
    Engine::GameObject* panel = nullptr;
    auto* view = ScreenOfCoordScreens<CoordDraftListView>("CoordDraftListView", parent, {750, 1334}, {0, 0}, false,
                                                          panel);
    Engine::GameObject* button = BoxOfCoordScreens("deleteIcon", panel->transform(), {120, 64}, {280, 560});
    PanelOfCoordScreens(button, ButtonColorOfCoordScreens, true);
    view->deleteIconButton = Engine::ObjectRef<ExButton>(button->AddComponent<ExButton>());
    return view;
}

// The filter panel over the lower part of the picture, with its tab bar.
CoordFilter* BuildCoordFilter(Engine::Transform* parent) {
    Engine::GameObject* panel = nullptr;
    auto* view = ScreenOfCoordScreens<CoordFilter>("CoordFilter", parent, {750, 420}, {0, -457}, false, panel);
    Engine::ObjectRef<CoordFilter> owner(view);
    for (std::size_t i = 0; i < CoordFilter::TabLabelDict().size(); ++i) {
        const auto& [tab, label] = CoordFilter::TabLabelDict()[i];
        const float x = (static_cast<float>(i) - 0.5f) * 240;
        Engine::GameObject* go = BoxOfCoordScreens(label, panel->transform(), {230, 64}, {x, 90});
        PanelOfCoordScreens(go, ButtonColorOfCoordScreens, true);
        auto* button = go->AddComponent<ExButton>();
        LabelOfCoordScreens("label", go->transform(), {230, 64}, {}, 26, Engine::Color::white())->SetText(label);
        button->onClick().AddListener([owner, tab = tab] {
            if (CoordFilter* still = owner.Get()) still->OnTabTapped(tab);
        });
        view->tabButtons[i] = Engine::ObjectRef<ExButton>(button);
    }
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
    RegisterCoordScreen(SubLayerType::CoordItemSetting, &BuildCoordItemSetting);
    RegisterCoordScreen(SubLayerType::CoordConnect, &BuildMultiCoordPreview);
    CoordConfirm::RegisterTemplate();
    RegisterCoordScreen(SubLayerType::CoordDraftListView, &BuildCoordDraftList);
    RegisterCoordScreen(SubLayerType::CoordFilter, &BuildCoordFilter);
    CoordText::RegisterTemplates();
    CoordBalloon::RegisterTemplate();
    CoordConfirmPositionList::RegisterTemplate();
    CoordPostDialog::RegisterTemplates();
    CoordPostPreview::RegisterTemplate();
    CoordCaptionBodyEditView::RegisterTemplate();
    PostLoadingView::RegisterTemplate();
}

}  // namespace Tamsine::UI
