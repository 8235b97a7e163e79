#include "app/ui/talklist/MessageRequestItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "framework/figma/FigmaImage.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
using namespace TemplatePlacement;

constexpr float WidthOfRequestEntry = 750;
const Engine::Color IconColorOfRequestEntry{0.55f, 0.5f, 0.95f, 1};
const Engine::Color BadgeColorOfRequestEntry{1, 0.86f, 0.9f, 1};
const Engine::Color BadgeInkOfRequestEntry{0.78f, 0.08f, 0.3f, 1};

Engine::GameObject* BuildMessageRequestItem(Engine::Transform* parent) {
    Engine::GameObject* root = UserListRowParts::Row("MessageRequestItem", parent, MessageRequestItem::RowHeight,
                                                     UserListRowParts::RowColor);
    auto* cell = root->AddComponent<MessageRequestItem>();
    Engine::GameObject* touch = Stretched("Button", root->transform());
    auto* touchImage = touch->AddComponent<ExImage>();
    touchImage->SetColor(Engine::Color(1, 1, 1, 0));
    auto* button = touch->AddComponent<ExButton>();
    button->SetTargetGraphic(touchImage);
    button->useAnimation = false;
    button->useDisablePanel = false;
    cell->button = button;

    auto* icon = PlaceTopLeft("Icon", root->transform(), 20, 15, 80, 80)->AddComponent<ExImage>();
    icon->SetColor(IconColorOfRequestEntry);
    icon->SetShape(Brivel::Figma::FigmaImage::ShapeType::Ellipse);
    icon->SetRaycastTarget(false);
    cell->label = UserListRowParts::Label(PlaceTopLeft("Label", root->transform(), 124, 25, 480, 60), 28,
                                          UserListRowParts::InkColor, Engine::TextAnchor::MiddleLeft);
    cell->label->SetText(MessageRequestItem::LabelText);

    Engine::GameObject* badge = PlaceTopLeft("Badge", root->transform(), 660, 35, 70, 40);
    auto* badgeImage = badge->AddComponent<ExImage>();
    badgeImage->SetColor(BadgeColorOfRequestEntry);
    badgeImage->SetShape(Brivel::Figma::FigmaImage::ShapeType::Ellipse);
    badgeImage->SetRaycastTarget(false);
    cell->badge = badge;
    cell->countText = UserListRowParts::Label(Stretched("Count", badge->transform()), 24, BadgeInkOfRequestEntry,
                                              Engine::TextAnchor::MiddleCenter);
    badge->SetActive(false);

    UserListRowParts::BottomLine(root->transform(), MessageRequestItem::RowHeight, WidthOfRequestEntry);
    return root;
}

}  // namespace

RowKind MessageRequestItem::DataType() const { return RowKind::Of<Data>(); }

void MessageRequestItem::OnCreate() {
    gameObject()->SetActive(true);
    if (created) return;
    created = true;
    buttons.Add(OnClickAsObservable(button.Get()).Subscribe([this](Engine::Rx::Unit) {
        openSubject.OnNext(Engine::Rx::Unit{});
    }));
}

Engine::Task<void> MessageRequestItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    currentItem = std::dynamic_pointer_cast<Data>(data);
    UserListRowParts::KeepRowHeight(*this, RowHeight, laidOut);
    const auto row = currentItem;
    if (!row) co_return;
    const std::string count = BadgeTextOf(row->unreadRequestCount);
    if (ExTmpText* text = countText.Get()) text->SetText(count);
    if (Engine::GameObject* shown = badge.Get()) shown->SetActive(!count.empty());
    co_return;
}

std::string MessageRequestItem::BadgeTextOf(int unreadRequestCount) {
    if (unreadRequestCount <= 0) return {};
    return unreadRequestCount >= BadgeLimit ? std::string(OverLimitText) : std::to_string(unreadRequestCount);
}

void MessageRequestItem::RegisterTemplate() { UserListRowParts::RegisterOnce(TemplatePath, &BuildMessageRequestItem); }

void MessageRequestItem::OnDestroy() {
    buttons.Dispose();
    currentItem.reset();
    openSubject.OnCompleted();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI
