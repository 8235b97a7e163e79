// The posting cover's template: a dim layer over the whole screen that takes every touch, with the
// common spinner and a line of text under it.

#include <string>

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/coord/CoordPostViews.h"
#include "app/ui/coord/CoordTemplateParts.h"
#include "app/utility/graphics/LoadingIndicator.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"

namespace Tamsine::UI {

namespace {

constexpr Engine::Color DimOfPostLoading{0, 0, 0, 0.55f};

Engine::GameObject* BuildPostLoading(Engine::Transform* parent) {
    Engine::GameObject* root = CoordTemplateParts::Stretched("PostLoading", parent);
    CoordTemplateParts::Fill(root, DimOfPostLoading, true);
    auto* view = root->AddComponent<PostLoadingView>();
    // The post is on its way: the back key neither closes the cover nor reaches what lies below.
    view->ignoreBackReason = Brivel::UI::AbstractSubLayerBase::IgnoreBackReason::Block;
    LoadingIndicator::RegisterTemplate();
    const auto spinner = Engine::Template<Engine::GameObject>::Load(LoadingIndicator::TemplatePath);
    if (!spinner.IsEmpty()) {
        Engine::GameObject* mark = spinner.Instantiate(root->transform());
        auto* rect = CoordTemplateParts::Rect(mark);
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetAnchoredPosition({0, 40});
    }
    CoordTemplateParts::Label("label", root->transform(), {400, 60}, {0, -60}, 32, PostLoadingView::Label,
                              Engine::Color::white());
    return root;
}

}  // namespace

void PostLoadingView::RegisterTemplate() {
    const std::string path = SubLayerTypeExtension::ToResourcePath(SubLayerType::PostLoading);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildPostLoading);
}

}  // namespace Tamsine::UI
