/*
 * Builds and binds a row of post thumbnails. The builder makes a fixed set of slots, OnCreate
 * wires their taps by slot index, and UpdateData fills the slots from the record's posts and hides
 * the rest. A tap looks up the post in currentData by the same index, so slot order and post order
 * must stay in step. Pin changes reach the slots through bindDisposables, which is cleared at each
 * binding, while the tap wiring in buttons lasts until the cell is destroyed.
 */
#include "app/ui/profile/ProfilePostGroupListItem.h"

#include "app/post/PostInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/profile/ProfilePostItem.h"
#include "app/ui/profile/ProfileTemplateParts.h"
#include "app/ui/widget/ExRawImage.h"

namespace Tamsine::UI::Profile {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;
using namespace ProfileTemplateParts;
using Group = ProfilePostGroupListItem;

ProfilePostItem* BuildPostItem(Engine::Transform* parent, float x) {
    Engine::GameObject* root = TemplatePlacement::PlaceTopLeft("ProfilePostItem", parent, x, 0, Group::CellWidth, Group::CellHeight);
    TemplatePlacement::Panel(root, Field, false);
    auto* item = root->AddComponent<ProfilePostItem>();
    Engine::GameObject* picture = TemplatePlacement::Stretched("thumbImage", root->transform());
    auto* raw = picture->AddComponent<ExRawImage>();
    // The picture takes no raycasts; the transparent button panel stretched over the whole cell is
    // the tap target.
    raw->SetRaycastTarget(false);
    item->thumbImage = raw;

    Engine::GameObject* tap = TemplatePlacement::Stretched("postButton", root->transform());
    auto* button = tap->AddComponent<ExButton>();
    button->useAnimation = false;
    button->useDisablePanel = false;
    button->SetTargetGraphic(TemplatePlacement::Panel(tap, Clear, true));
    item->postButton = button;

    // The badge begins at 246 - 52 = 194 and is 44 wide, which leaves a margin of 8 on the right,
    // the same as the pin has on the left.
    Engine::GameObject* multi = TemplatePlacement::PlaceTopLeft("multiBadge", root->transform(), Group::CellWidth - 52, 8, 44, 44);
    TemplatePlacement::Panel(multi, Mark, false);
    TemplatePlacement::FillText(multi, 24, Paper, Engine::TextAnchor::MiddleCenter, "+");
    // Badge and pin start hidden; the subscription made in UpdateData decides which of them shows.
    multi->SetActive(false);
    item->multiBadge = multi;

    Engine::GameObject* pin = TemplatePlacement::PlaceTopLeft("pinObject", root->transform(), 8, 8, 44, 44);
    TemplatePlacement::Panel(pin, Accent, false);
    TemplatePlacement::FillText(pin, 24, Paper, Engine::TextAnchor::MiddleCenter, "P");
    pin->SetActive(false);
    item->pinObject = pin;
    return item;
}

Engine::GameObject* BuildProfilePostGroupListItem(Engine::Transform* parent) {
    auto* cell = StartRow<Group>("ProfilePostGroupListItem", parent, Group::RowHeight, Clear);
    // Slot i begins at i * (246 + 4), so three cells stand at 0, 250 and 500 and the last ends at
    // 746.
    for (int i = 0; i < Group::Data::MaxGroupCount; ++i)
        cell->items.emplace_back(BuildPostItem(cell->transform(), static_cast<float>(i) * (Group::CellWidth + Group::Gap)));
    return cell->gameObject();
}

// Gives an empty string when the list is empty or its first entry is null; SetThumbTexture takes
// that as a post without a picture.
std::string FirstThumbUrlOfPost(const Post::PostInfo& post) {
    const auto& thumbs = post.thumbInfos.Value();
    if (thumbs.empty() || !thumbs.front()) return {};
    return thumbs.front()->thumbUrl;
}

// Either source is enough: a thumbCount of 3 counts as several even if the list holds a single
// entry so far.
bool HasSeveralPicturesOfPost(const Post::PostInfo& post) {
    return post.thumbCount > 1 || post.thumbInfos.Value().size() > 1;
}

}  // namespace

ProfilePostGroupListItem::ProfilePostGroupListItem() = default;
ProfilePostGroupListItem::~ProfilePostGroupListItem() = default;

RowKind ProfilePostGroupListItem::DataType() const { return RowKind::Of<Data>(); }

void ProfilePostGroupListItem::OnCreate() {
    gameObject()->SetActive(true);
    if (created) return;
    created = true;
    // Each tap reads the post bound to its slot at the time, so the wiring survives recycling.
    for (std::size_t i = 0; i < items.size(); ++i) {
        ProfilePostItem* item = items[i].Get();
        ExButton* button = item ? item->postButton.Get() : nullptr;
        if (!button) continue;
        buttons.Add(OnClickAsObservable(button).Subscribe([this, i](Engine::Rx::Unit) {
            // The local copy keeps the record alive while the subscribers run, even if one of them
            // causes this cell to be rebound.
            const auto row = currentData;
            if (!row || i >= row->postInfos.size() || !row->postInfos[i].postInfo) return;
            selectSubject.OnNext(row->postInfos[i].postInfo->postId);
        }));
    }
}

Engine::Task<void> ProfilePostGroupListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    bindDisposables.Clear();
    SetRowHeight(*this, RowHeight, laidOut);
    currentData = std::dynamic_pointer_cast<Data>(data);
    // Hides each slot before the record is checked, so a null or foreign record leaves an empty
    // row, and one with two posts leaves the third slot hidden.
    for (const auto& slot : items)
        if (ProfilePostItem* item = slot.Get()) item->gameObject()->SetActive(false);
    const auto row = currentData;
    if (!row) co_return;
    for (std::size_t i = 0; i < row->postInfos.size() && i < items.size(); ++i) {
        ProfilePostItem* item = items[i].Get();
        const std::shared_ptr<Post::PostInfo>& post = row->postInfos[i].postInfo;
        if (!item || !post) continue;
        item->SetThumbTexture(FirstThumbUrlOfPost(*post));
        // Counted once per binding: the subscription below reacts to pin changes, not to pictures
        // added later.
        const bool several = HasSeveralPicturesOfPost(*post);
        const Engine::ObjectRef<ProfilePostItem> ref(item);
        bindDisposables.Add(post->isPinned.Subscribe([ref, several](bool pinned) {
            ProfilePostItem* shown = ref.Get();
            if (!shown) return;
            if (Engine::GameObject* pin = shown->pinObject.Get()) pin->SetActive(pinned);
            // The pin takes precedence: a pinned post with several pictures shows just the pin,
            // and the badge returns once it is unpinned.
            if (Engine::GameObject* badge = shown->multiBadge.Get()) badge->SetActive(several && !pinned);
        }));
        // Shown last, after the picture and both marks have been set for the new post.
        item->gameObject()->SetActive(true);
    }
    co_return;
}

void ProfilePostGroupListItem::RegisterTemplate() { RegisterOnce(TemplatePath, &BuildProfilePostGroupListItem); }

void ProfilePostGroupListItem::OnDestroy() {
    bindDisposables.Dispose();
    buttons.Dispose();
    currentData.reset();
    selectSubject.OnCompleted();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Profile
