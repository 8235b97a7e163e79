/*
 * Lays out the message-request row once as a template and then drives the cells that show it. The
 * builder stores the button, label, badge and count text on the cell, and the later steps work
 * through those references. Binding a record turns its unread count into badge text, and an empty
 * text hides the badge. A tap goes out through the cell's subject without any row data.
 */
#include "app/ui/talklist/MessageRequestItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/userlist/BadgedRowParts.h"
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
// The badge is centred on the row: 35 + 40 / 2 = 55, half of the 110 row height. The icon (15 + 80
// / 2) and the label (25 + 60 / 2) share that centre, so a new row height means moving all three.
constexpr UserListRowParts::BadgePlace BadgeOfRequestEntry{.x = 660, .y = 35, .width = 70, .height = 40};

Engine::GameObject* BuildMessageRequestItem(Engine::Transform* parent) {
    const auto row =
        UserListRowParts::StartBadgedRow<MessageRequestItem>("MessageRequestItem", parent, MessageRequestItem::RowHeight);
    Engine::GameObject* root = row.root;
    MessageRequestItem* cell = row.cell;
    cell->button = row.button;

    auto* icon = PlaceTopLeft("Icon", root->transform(), 20, 15, 80, 80)->AddComponent<ExImage>();
    icon->SetColor(IconColorOfRequestEntry);
    icon->SetShape(Brivel::Figma::FigmaImage::ShapeType::Ellipse);
    // The icon takes no touches, so a tap on it reaches the row's button.
    icon->SetRaycastTarget(false);
    cell->label = UserListRowParts::Label(PlaceTopLeft("Label", root->transform(), 124, 25, 480, 60), 28,
                                          UserListRowParts::InkColor, Engine::TextAnchor::MiddleLeft);
    cell->label->SetText(MessageRequestItem::LabelText);

    const UserListRowParts::CountBadge badge = UserListRowParts::FinishBadgedRow(
        root->transform(), MessageRequestItem::RowHeight, WidthOfRequestEntry, BadgeOfRequestEntry);
    cell->badge = badge.badge;
    cell->countText = badge.countText;
    return root;
}

}  // namespace

RowKind MessageRequestItem::DataType() const { return RowKind::Of<Data>(); }

void MessageRequestItem::OnCreate() {
    gameObject()->SetActive(true);
    // A second call stops here; another subscription would send two events for one tap.
    if (created) return;
    created = true;
    buttons.Add(OnClickAsObservable(button.Get()).Subscribe([this](Engine::Rx::Unit) {
        openSubject.OnNext(Engine::Rx::Unit{});
    }));
}

Engine::Task<void> MessageRequestItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // The cast gives null for a null record or one of another type. The row height is still kept
    // then, but the label and badge stay as they were.
    currentItem = std::dynamic_pointer_cast<Data>(data);
    UserListRowParts::KeepRowHeight(*this, RowHeight, laidOut);
    const auto row = currentItem;
    if (!row) co_return;
    const std::string count = BadgeTextOf(row->unreadRequestCount);
    if (ExTmpText* text = countText.Get()) text->SetText(count);
    if (Engine::GameObject* shown = badge.Get()) shown->SetActive(!count.empty());
    co_return;
}

// Gives an empty string for 0 and below, "99" for 99 and "99+" for 100.
std::string MessageRequestItem::BadgeTextOf(int unreadRequestCount) {
    if (unreadRequestCount <= 0) return {};
    return unreadRequestCount >= BadgeLimit ? std::string(OverLimitText) : std::to_string(unreadRequestCount);
}

void MessageRequestItem::RegisterTemplate() { UserListRowParts::RegisterOnce(TemplatePath, &BuildMessageRequestItem); }

void MessageRequestItem::OnDestroy() {
    // The click subscription ends before the subject completes, so no tap is sent into a finished
    // stream.
    buttons.Dispose();
    currentItem.reset();
    openSubject.OnCompleted();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI
