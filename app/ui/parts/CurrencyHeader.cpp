#include "app/ui/parts/CurrencyHeader.h"

#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {
namespace {

Engine::GameObject* BuildCurrencyHeader(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("CurrencyHeader", parent);
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(root->transform()));
    auto* header = root->AddComponent<CurrencyHeader>();
    header->isParts = true;
    // A balance in a corner: the screen's own texts stay in view around it.
    header->notHideNativeText = true;
    auto* itemObject = CurrencyItem::BuildParts(root->transform());
    auto* rect = static_cast<Engine::RectTransform*>(itemObject->transform());
    rect->SetAnchorMin({1, 1});
    rect->SetAnchorMax({1, 1});
    // Pivot in the middle of the top edge: what hangs from the display (the shop's currency hint)
    // hangs from its middle and stays on screen.
    rect->SetPivot({0.5f, 1});
    rect->SetAnchoredPosition({-16 - rect->sizeDelta().x / 2, -16});
    header->currencyItem = itemObject->GetComponent<CurrencyItem>();
    // A new balance counts quickly: screens over the header wait for the count to end.
    if (header->currencyItem) header->currencyItem->countEffectTime = 0.5f;
    return root;
}

}  // namespace

void CurrencyHeader::Setup(Engine::Rx::ReadOnlyReactiveProperty<Engine::Decimal> primaryCoinCount,
                           Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> ticketCount, CurrencyItem::Option option) {
    if (!currencyItem) return;
    currencyItem->Setup(std::move(primaryCoinCount), std::move(ticketCount));
    currencyItem->SetOption(option);
}

Engine::RectTransform* CurrencyHeader::CurrencyRect() const {
    return currencyItem ? static_cast<Engine::RectTransform*>(currencyItem->transform()) : nullptr;
}

float CurrencyHeader::CountEffectTime() const { return currencyItem ? currencyItem->CountEffectTime() : 0.0f; }

Engine::Rx::Observable<Engine::Rx::Unit> CurrencyHeader::OpenTicketDetailObservable() const {
    if (currencyItem) return currencyItem->TicketDetailButtonObservable();
    return Engine::Rx::Create<Engine::Rx::Unit>(
        [](const Engine::Rx::Observer<Engine::Rx::Unit>&) { return Engine::Disposable(); });
}

void CurrencyHeader::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::CurrencyHeader);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildCurrencyHeader);
}

}  // namespace Tamsine::UI
