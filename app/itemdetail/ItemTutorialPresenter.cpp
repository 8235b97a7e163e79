#include "app/itemdetail/ItemTutorialPresenter.h"

#include <utility>

#include "app/itemdetail/ItemTutorialModel.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::Tutorial {

ItemTutorialPresenter::ItemTutorialPresenter(std::string id, std::unique_ptr<ItemTutorialModel> model,
                                             LayerHandler& layerHandler)
    : id_(std::move(id)), model_(std::move(model)), layerHandler_(layerHandler) {}

ItemTutorialPresenter::~ItemTutorialPresenter() { Dispose(); }

Engine::Task<void> ItemTutorialPresenter::ShowWishTutorial(UI::ItemDetailView* view) {
    if (!view || model_->IsWishOnce() || pop_) co_return;
    Engine::RectTransform* anchor = view->WishToggleRect();
    if (!anchor || !anchor->gameObject()->activeInHierarchy()) co_return;
    Engine::RectTransform* front = layerHandler_.GetContentTransform(LayerType::Front);
    if (!front) co_return;

    Engine::GameObject* pop = Engine::GameObject::CreateUI(PopName, front);
    auto* rect = static_cast<Engine::RectTransform*>(pop->transform());
    rect->SetSizeDelta({420, 70});
    rect->SetPivot({1, 0});
    rect->SetPosition(anchor->position());
    pop->AddComponent<Engine::Image>()->SetColor({0.2f, 0.2f, 0.25f, 0.92f});
    Engine::GameObject* label = Engine::GameObject::CreateUI("text", pop->transform());
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(label->transform()));
    auto* text = label->AddComponent<UI::ExTmpText>();
    text->SetFontSize(24);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor({1, 1, 1, 1});
    text->SetRaycastTarget(false);
    text->SetText(WishTutorialText);
    pop_ = pop;
    model_->SetWishOnce();

    popSubscriptions_.Add(view->WishObservable().Subscribe([this](const UI::ItemDetailView::WishChange&) { ClosePop(); }));
    popSubscriptions_.Add(view->ClosingObservable().Subscribe([this](bool) { ClosePop(); }));
    popSubscriptions_.Add(view->OnDestroyAsObservable().Subscribe([this](const Engine::Rx::Unit&) { ClosePop(); }));
}

void ItemTutorialPresenter::ClosePop() {
    if (pop_) Engine::Object::Destroy(pop_.Get());
    pop_ = nullptr;
    popSubscriptions_.Clear();
}

void ItemTutorialPresenter::Dispose() { ClosePop(); }

}  // namespace Tamsine::Tutorial
