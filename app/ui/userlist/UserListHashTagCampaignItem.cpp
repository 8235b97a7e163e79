/*
 * Builds and binds a list row with an explanation text and a button that opens a news item.
 * UpdateData stores the record in current, fills in the text and shows the button when the record
 * has a news id. A tap goes through TapOpenNews, which sends that id out on openNewsSubject.
 */
#include "app/ui/userlist/UserListHashTagCampaignItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
namespace RowParts = UserListRowParts;

constexpr Engine::Color ExplanationFillOfCampaignItem{0.98f, 0.96f, 0.97f, 1};
constexpr Engine::Color NewsButtonOfCampaignItem{1, 0.4f, 0.55f, 1};
// With its margin of 24 the button takes 204 from the right edge. The text stops 180 + 48 = 228
// from that edge, which leaves 24 between them.
constexpr float NewsButtonWidthOfCampaignItem = 180;

Engine::GameObject* BuildHashTagCampaignItem(Engine::Transform* parent) {
    Engine::GameObject* root = RowParts::Row("UserListHashTagCampaignItem", parent, UserListHashTagCampaignItem::RowHeight,
                                             ExplanationFillOfCampaignItem);
    auto* cell = root->AddComponent<UserListHashTagCampaignItem>();
    // The explanation may run to a few lines; it keeps clear of the button's column.
    ExTmpText* detail = RowParts::Label(RowParts::Band("detailText", root->transform(), 32, NewsButtonWidthOfCampaignItem + 48),
                                        22, RowParts::SubInkColor, Engine::TextAnchor::MiddleLeft);
    cell->detailText = Engine::ObjectRef<ExTmpText>(detail);

    Engine::GameObject* news = Engine::GameObject::CreateUI("openNewsButton", root->transform());
    auto* newsRect = static_cast<Engine::RectTransform*>(news->transform());
    // Anchored and pivoted at the middle of the right edge, so the button stays vertically centred
    // and 24 from the right whatever the size of the row.
    newsRect->SetAnchorMin({1, 0.5f});
    newsRect->SetAnchorMax({1, 0.5f});
    newsRect->SetPivot({1, 0.5f});
    newsRect->SetSizeDelta({NewsButtonWidthOfCampaignItem, 64});
    newsRect->SetAnchoredPosition({-24, 0});
    auto* face = news->AddComponent<ExImage>();
    face->SetColor(NewsButtonOfCampaignItem);
    face->SetRaycastTarget(true);
    auto* button = news->AddComponent<ExButton>();
    button->SetTargetGraphic(face);
    button->useAnimation = false;
    button->useDisablePanel = false;
    cell->openNewsButton = Engine::ObjectRef<ExButton>(button);
    RowParts::Label(RowParts::Band("label", news->transform(), 0, 0), 22, Engine::Color(1, 1, 1, 1), Engine::TextAnchor::MiddleCenter)
        ->SetText(UserListHashTagCampaignItem::OpenNewsLabel);
    // Hidden until a record with a news id is bound.
    news->SetActive(false);
    RowParts::BottomLine(root->transform(), UserListHashTagCampaignItem::RowHeight, 750);
    return root;
}

}  // namespace

RowKind UserListHashTagCampaignItem::DataType() const { return RowKind::Of<Data>(); }

void UserListHashTagCampaignItem::OnCreate() {}

// Binds a record. Null or a record of another kind hides the button but leaves the old explanation
// text in place; the height is set either way.
Engine::Task<void> UserListHashTagCampaignItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // The tap is subscribed anew at each binding, so the earlier subscription has to go first;
    // without this, a cell bound three times would send the id three times per tap.
    subscriptions.Clear();
    current = std::dynamic_pointer_cast<Data>(data);
    if (current) {
        if (ExTmpText* text = detailText.Get()) text->SetText(current->detailText);
        if (ExButton* button = openNewsButton.Get()) {
            button->gameObject()->SetActive(IsOpenNewsShown());
            // Subscribed even while the button is hidden, since TapOpenNews checks for an id
            // itself.
            subscriptions.Add(OnClickAsObservable(button).Subscribe([this](Engine::Rx::Unit) { TapOpenNews(); }));
        }
    } else if (ExButton* button = openNewsButton.Get()) {
        button->gameObject()->SetActive(false);
    }
    RowParts::SetRowHeight(*this, RowHeight);
    co_return;
}

// An empty news id means there is nothing to open. UpdateData and TapOpenNews share this test, so
// the button's visibility and its effect agree.
bool UserListHashTagCampaignItem::IsOpenNewsShown() const { return current && !current->newsId.empty(); }

void UserListHashTagCampaignItem::TapOpenNews() {
    if (!IsOpenNewsShown()) return;
    // A listener may rebind or end this cell: the id and the stream outlive it for the call.
    const std::string newsId = current->newsId;
    auto stream = openNewsSubject;
    stream.OnNext(newsId);
}

void UserListHashTagCampaignItem::RegisterTemplate() { RowParts::RegisterOnce(TemplatePath, &BuildHashTagCampaignItem); }

// The tap handler captures this, so it is ended before the base class tears down.
void UserListHashTagCampaignItem::OnDestroy() {
    subscriptions.Dispose();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI
