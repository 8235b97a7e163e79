/*
 * Builds the row with the edit and save-picture buttons and exposes their clicks. The builder
 * stores both buttons in the cell, and the click streams look them up there when asked. Updating
 * the data only sets the height, since nothing shown depends on it.
 */
#include "app/ui/profile/ProfileEditListItem.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/profile/ProfileTemplateParts.h"
#include "engine/rx/Factories.h"

namespace Tamsine::UI::Profile {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
using namespace ProfileTemplateParts;

Engine::GameObject* BuildProfileEditListItem(Engine::Transform* parent) {
    auto* cell = StartRow<ProfileEditListItem>("ProfileEditListItem", parent, ProfileEditListItem::RowHeight);
    Engine::Transform* at = cell->transform();
    // The buttons span 30 to 480 and 500 to 720, leaving 30 units at either edge; 20 + 70 + 20
    // gives the row height of 110.
    cell->editButton = FaceButton("editButton", at, 30, 20, 450, 70, Field, ProfileEditListItem::EditText, Ink);
    cell->openDownloadThumbnailsButton =
        FaceButton("openDownloadThumbnailsButton", at, 500, 20, 220, 70, Field, ProfileEditListItem::DownloadText, Ink, 24);
    return cell->gameObject();
}

// A missing button yields a stream that never emits, so callers can subscribe without checking.
Engine::Rx::Observable<Engine::Rx::Unit> ClicksOfEditRow(const Engine::ObjectRef<ExButton>& button) {
    ExButton* shown = button.Get();
    return shown ? OnClickAsObservable(shown) : Engine::Rx::Never<Engine::Rx::Unit>();
}

}  // namespace

RowKind ProfileEditListItem::DataType() const { return RowKind::Of<Data>(); }

void ProfileEditListItem::OnCreate() { gameObject()->SetActive(true); }

Engine::Task<void> ProfileEditListItem::UpdateData(std::shared_ptr<AsyncListItemData>) {
    SetRowHeight(*this, RowHeight, laidOut);
    co_return;
}

Engine::Rx::Observable<Engine::Rx::Unit> ProfileEditListItem::OnEditObs() const { return ClicksOfEditRow(editButton); }

Engine::Rx::Observable<Engine::Rx::Unit> ProfileEditListItem::OnOpenDownloadThumbnailsObs() const {
    return ClicksOfEditRow(openDownloadThumbnailsButton);
}

void ProfileEditListItem::RegisterTemplate() { RegisterOnce(TemplatePath, &BuildProfileEditListItem); }

}  // namespace Tamsine::UI::Profile
