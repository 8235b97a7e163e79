/*
 * Drives the profile's link row, whose text, height and tap behaviour all depend on the number of
 * links. OnCreate wires the button and notes the full height; UpdateData binds a row, and
 * UpdateText recomputes everything whenever the count or first link changes. currentUrl ties the
 * two halves together: UpdateText sets it, and the tap handler reads it to choose between the
 * browser and linkDetailSubject.
 */
#include "app/ui/profile/ProfileLinkListItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/profile/ProfileLinkOpener.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/StringExtension.h"
#include "engine/core/Format.h"
#include "engine/rx/Operators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::Profile {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

ProfileLinkListItem::ProfileLinkListItem() = default;
ProfileLinkListItem::~ProfileLinkListItem() = default;

RowKind ProfileLinkListItem::DataType() const { return RowKind::Of<Data>(); }

void ProfileLinkListItem::OnCreate() {
    gameObject()->SetActive(true);
    // A repeated call must not wire the button twice, nor take a height that UpdateText has since
    // set to 0 as the default.
    if (created) return;
    created = true;
    if (Engine::RectTransform* rect = RectTransform()) defaultHeight = rect->rect().height();
    if (ExButton* button = linkButton.Get())
        buttons.Add(OnClickAsObservable(button).Subscribe([this](Engine::Rx::Unit) {
            // The address is filled only for exactly one link, so an empty one sends the tap to
            // the detail stream.
            if (!currentUrl.empty())
                ProfileLinkOpener::Open(currentUrl);
            else
                linkDetailSubject.OnNext({});
        }));
}

Engine::Task<void> ProfileLinkListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    bindDisposables.Clear();
    currentData = std::dynamic_pointer_cast<Data>(data);
    const auto row = currentData;
    if (!row) co_return;
    // Shows the current values at once, without asking the list to reload the row during its own
    // binding.
    UpdateText(false);
    const Engine::ObjectRef<ProfileLinkListItem> self(this);
    // Subscribing to a reactive property delivers its present value first. Skip(1) drops it, since
    // it was just shown and would otherwise trigger a reload at every binding.
    bindDisposables.Add(row->linkCount.Skip(1).Subscribe([self](std::int32_t) {
        if (ProfileLinkListItem* cell = self.Get()) cell->UpdateText(true);
    }));
    bindDisposables.Add(row->firstLink.Skip(1).Subscribe([self](const std::string&) {
        if (ProfileLinkListItem* cell = self.Get()) cell->UpdateText(true);
    }));
    co_return;
}

// With 3 links the format receives the shortened first link and 3 - 1 = 2, giving the link
// followed by "他2件". With 1 link the shortened link stands alone.
std::string ProfileLinkListItem::LinkTextOf(const std::string& firstLink, std::int32_t linkCount, int maxUrlCount) {
    if (linkCount <= 0) return {};
    const std::string shortened = StringExtension::TruncateAndAppendEllipsis(firstLink, maxUrlCount);
    if (linkCount == 1) return shortened;
    return Engine::Format(SeveralLinksFormat, shortened, linkCount - 1);
}

void ProfileLinkListItem::UpdateText(bool measured) {
    const auto row = currentData;
    if (!row) return;
    const std::int32_t count = row->linkCount.Value();
    const std::string& firstLink = row->firstLink.Value();
    const bool shown = count > 0;
    currentUrl = count == 1 ? firstLink : std::string();
    if (ExTmpText* text = linkText.Get()) text->SetText(LinkTextOf(firstLink, count, maxUrlCount));
    if (Engine::GameObject* root = rootObj.Get()) root->SetActive(shown);
    // Height 0 collapses the row when there are no links; defaultHeight brings it back when one is
    // added.
    if (Engine::RectTransform* rect = RectTransform())
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, shown ? defaultHeight : 0);
    ForceRebuild();
    // A change after the binding: the list measures the row again.
    if (measured) ReloadSelf();
}

void ProfileLinkListItem::OnDestroy() {
    bindDisposables.Dispose();
    buttons.Dispose();
    currentData.reset();
    // Tells subscribers that no more taps will come, after the button's subscription has ended.
    linkDetailSubject.OnCompleted();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
