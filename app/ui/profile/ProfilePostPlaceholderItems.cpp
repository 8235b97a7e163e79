/*
 * Builds the rows that show one centred text in place of posts. The three cell kinds differ in
 * record, height and text, so they share one builder and one class template, and each registers
 * its own builder under its own path.
 */
#include "app/ui/profile/ProfilePostPlaceholderItems.h"

#include "app/ui/profile/ProfileTemplateParts.h"

namespace Tamsine::UI::Profile {

namespace {

using namespace ProfileTemplateParts;

template <class Cell>
Engine::GameObject* BuildPlainRow(const char* name, Engine::Transform* parent, float height, const char* text) {
    auto* cell = StartRow<Cell>(name, parent, height);
    // Kept in the cell because UpdateData applies the height again at binding and has no other
    // source for it.
    cell->rowHeight = height;
    OwnText(TemplatePlacement::Stretched("text", cell->transform()), 26, SubInk, Engine::TextAnchor::MiddleCenter, text);
    return cell->gameObject();
}

}  // namespace

template <class Record>
Engine::Task<void> ProfilePlainListItem<Record>::UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData>) {
    SetRowHeight(*this, rowHeight, laidOut);
    co_return;
}

// The body of UpdateData stands in this source file, so the template is instantiated here for each
// record kind. A new kind needs its own line, or other files using it can fail to link.
template class ProfilePlainListItem<ProfilePostNoneListItemData>;
template class ProfilePlainListItem<ProfileLoadingListItemData>;
template class ProfilePlainListItem<ProfilePostInitLoadingListItemData>;

void ProfilePostNoneListItem::RegisterTemplate() {
    RegisterOnce(TemplatePath, [](Engine::Transform* parent) {
        return BuildPlainRow<ProfilePostNoneListItem>("ProfilePostNoneListItem", parent, 300, NoPostsText);
    });
}

void ProfileLoadingListItem::RegisterTemplate() {
    RegisterOnce(TemplatePath, [](Engine::Transform* parent) {
        return BuildPlainRow<ProfileLoadingListItem>("ProfileLoadingListItem", parent, 100, LoadingText);
    });
}

void ProfilePostInitLoadingListItem::RegisterTemplate() {
    // Tall enough to fill the view under the tabs while the first page loads.
    RegisterOnce(TemplatePath, [](Engine::Transform* parent) {
        return BuildPlainRow<ProfilePostInitLoadingListItem>("ProfilePostInitLoadingListItem", parent, 600,
                                                             ProfileLoadingListItem::LoadingText);
    });
}

}  // namespace Tamsine::UI::Profile
