#include "app/ui/userlist/UserListHashTagItem.h"

#include <string>
#include <unordered_map>

#include "app/ui/control/ExButton.h"
#include "app/ui/userlist/UserListRowParts.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/StringUtility.h"
#include "app/utility/text/TextExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

// The count's text. Lists show the same counts again and again and the shortened forms take
// the decimal formatting, so those are kept (main thread; the table is emptied when it fills).
std::string CountTextOfHashTagCells(std::int64_t count) {
    if (count > -10000 && count < 10000) return std::to_string(count) + " 件";
    static std::unordered_map<std::int64_t, std::string> shortened;
    if (auto found = shortened.find(count); found != shortened.end()) return found->second;
    if (shortened.size() >= 4096) shortened.clear();
    return shortened.emplace(count, StringUtility::ConvertLargeNumberToMinimumString(count) + " 件").first->second;
}

// Another user's tag may run past the count: cut to its band with "...". Measuring the text is
// the dearest part of a bind and the same tags come back on every keystroke and scroll, so the
// cut of each name is kept (main thread; the table is emptied when it fills).
void SetNameOfHashTagCells(ExTmpText& name, const std::string& tagName) {
    static std::unordered_map<std::string, std::string> fitted;
    if (auto found = fitted.find(tagName); found != fitted.end()) {
        name.SetText(found->second);
        return;
    }
    name.SetText(tagName);
    TextExtension::DecreaseTextWithinWidth(&name, UserListHashTagItem::NameMaxWidth, "...");
    if (fitted.size() >= 4096) fitted.clear();
    fitted.emplace(tagName, name.text());
}

}  // namespace

RowKind UserListHashTagItem::DataType() const { return RowKind::Of<Data>(); }

void UserListHashTagItem::OnCreate() {
    gameObject()->SetActive(true);
    if (listening) return;
    listening = true;
    // The listeners read the row bound at the time of the tap, so a rebinding needs no new ones.
    if (selectButton) selectButton->onClick().AddListener([this] { TapRow(); });
    if (deleteButton) deleteButton->onClick().AddListener([this] { TapDelete(); });
}

Engine::Task<void> UserListHashTagItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    current = std::dynamic_pointer_cast<Data>(data);
    if (current) {
        if (ExTmpText* name = nameText.Get()) SetNameOfHashTagCells(*name, current->tagName);
        if (countText) countText->SetText(CountTextOfHashTagCells(current->tagCount));
    }
    ShowDelete();
    // The parts never change the row's size: laid out again only when the list moved it.
    UserListRowParts::KeepRowHeight(*this, RowHeight, laidOut);
    co_return;
}

bool UserListHashTagItem::IsDeleteShown() const {
    return current && current->canDelete && (CanDeleteCampaign || current->tagDataType != TagDataType::Campaign);
}

void UserListHashTagItem::ShowDelete() {
    if (deleteButton) deleteButton->gameObject()->SetActive(IsDeleteShown());
}

void UserListHashTagItem::TapRow() {
    // The subjects may end the list that holds this cell: keep the record alive for the call.
    if (auto row = current) row->OnSelectSubject.OnNext(Engine::Rx::Unit{});
}

void UserListHashTagItem::TapDelete() {
    if (!IsDeleteShown()) return;
    if (auto row = current) row->OnDeleteSubject.OnNext(Engine::Rx::Unit{});
}

}  // namespace Tamsine::UI
