/*
 * Fills one reusable list cell from a row's data and turns its button taps into streams. OnCreate
 * wires the buttons once. UpdateData then runs for each row given to the cell: it drops what the
 * previous row had subscribed, stores the new row in currentData and sets pictures, buttons, icons
 * and texts from it. The tap handlers read currentData when the tap comes. Hence two sets of
 * subscriptions: `buttons` lasts as long as the cell, `disposable` only as long as the row.
 */
#include "app/notification/ActivityListItem.h"

#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/StringExtension.h"
#include "app/utility/text/TextExtension.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::Notification {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

void ShowActivityPart(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Switches the whole object that carries the part, not just the component. A part the template
// left unset is skipped.
void ShowActivityPart(Engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

// Pictures come from other users' data: only web addresses reach the URL picture cache.
std::string LoadableActivityPicture(const std::string& url) {
    return StringExtension::IsValidUrl(url) ? url : std::string();
}

}  // namespace

// Defined here, where the types that the header only forward-declares are complete.
ActivityListItem::ActivityListItem() = default;
ActivityListItem::~ActivityListItem() = default;

Engine::Rx::Observable<std::string> ActivityListItem::UserThumbnailClickObs() const { return userThumbnailClickSubject; }
Engine::Rx::Observable<std::string> ActivityListItem::ProfileClickObs() const { return profileClickSubject; }
Engine::Rx::Observable<std::string> ActivityListItem::ClickObs() const { return clickSubject; }
Engine::Rx::Observable<std::tuple<std::string, std::string, bool>> ActivityListItem::ChangeFollowObs() const {
    return changeFollowSubject;
}
Engine::Rx::Observable<Engine::Rx::Unit> ActivityListItem::FollowerListClickObs() const {
    return followerListClickSubject;
}

// The kind comes from the same Data type that UpdateData casts to, so the two must change
// together.
RowKind ActivityListItem::DataType() const { return RowKind::Of<Data>(); }

void ActivityListItem::OnCreate() {
    gameObject()->SetActive(true);
    // A repeated call only activates the object again. Without this guard the buttons would be
    // wired twice and one tap would be emitted twice.
    if (created) return;
    created = true;
    // Names are other users' words: never read as markup, whatever the template says.
    if (Brivel::UI::NativeText* name = userName.Get()) name->SetSupportRichText(false);
    if (Brivel::UI::NativeText* text = description.Get()) text->SetSupportRichText(false);

    // The taps read the row shown at the time, so the wiring survives the cell's reuse.
    buttons.Add(OnClickAsObservable(rootButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        // The local copy keeps the row alive while subscribers run, even if one of them causes the
        // cell to take another row.
        if (const auto row = currentData) clickSubject.OnNext(row->activityId);
    }));
    buttons.Add(OnClickAsObservable(userThumbnailButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (const auto row = currentData; row && !row->activityUserMid.empty())
            userThumbnailClickSubject.OnNext(row->activityUserMid);
    }));
    buttons.Add(OnClickAsObservable(profileButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (const auto row = currentData; row && !row->activityUserMid.empty())
            profileClickSubject.OnNext(row->activityUserMid);
    }));
    // One loop wires both buttons: a tap on the follow button emits (id, mid, true), one on the
    // unfollow button (id, mid, false). The tap only reports; the buttons swap when the row's
    // toggle changes, in ShowFollow.
    for (auto [button, follow] : {std::pair{followButton.Get(), true}, std::pair{unfollowButton.Get(), false}}) {
        buttons.Add(OnClickAsObservable(button).Subscribe([this, follow = follow](Engine::Rx::Unit) {
            if (const auto row = currentData)
                changeFollowSubject.OnNext(std::make_tuple(row->activityId, row->activityUserMid, follow));
        }));
    }
    // Carries no row data, so unlike the other taps it does not look at currentData.
    buttons.Add(OnClickAsObservable(followerListButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        followerListClickSubject.OnNext(Engine::Rx::Unit{});
    }));
}

Engine::Task<void> ActivityListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // Has to come before anything is shown: the old row's toggle or a late picture load would
    // otherwise still write into the cell. Clear, not Dispose, because the set is filled again
    // below.
    disposable.Clear();
    // Null for a null row or one of another kind. The cell then keeps its old look, but the taps
    // that need a row emit nothing.
    currentData = std::dynamic_pointer_cast<Data>(std::move(data));
    const auto row = currentData;
    if (!row) co_return;

    ShowThumbnails(*row);
    ShowFollow(*row);
    // The follower-list and profile buttons exclude each other by type. The follow buttons depend
    // on the toggle instead, and the template puts all three roots in the same place.
    ShowActivityPart(followerListButtonRoot.Get(), row->activityType == ActivityType::FollowMany);
    ShowActivityPart(profileButtonRoot.Get(), row->activityType == ActivityType::Fan);
    ShowActivityPart(postThumbnailRoot.Get(), !row->postThumbUrl.empty());
    if (!row->postThumbUrl.empty()) LoadThumbnail(postThumbnail.Get(), row->postThumbUrl, defaultPostThumbnail);
    ShowIcons(*row);
    ShowName(*row);
    if (Brivel::UI::NativeText* text = description.Get()) text->SetText(row->description);
    ShowTime(*row);
    ShowActivityPart(fanIcon.Get(), row->fanOfMySelf);
    // Comes last, so that it works from the row's finished content.
    ForceRebuild();
    co_return;
}

void ActivityListItem::ShowThumbnails(const Data& row) {
    // Both roots go off first, so a row with no picture, or with three or more, shows neither.
    ShowActivityPart(userThumbnailRoot.Get(), false);
    ShowActivityPart(doubleThumbnailRoot.Get(), false);
    if (row.thumbUrls.size() == 1) {
        ShowActivityPart(userThumbnailRoot.Get(), true);
        LoadThumbnail(thumbnail.Get(), row.thumbUrls[0], defaultThumbnail);
    } else if (row.thumbUrls.size() == 2) {
        ShowActivityPart(doubleThumbnailRoot.Get(), true);
        for (std::size_t i = 0; i < 2 && i < doubleThumbnails.size(); ++i)
            LoadThumbnail(doubleThumbnails[i].Get(), row.thumbUrls[i], defaultThumbnail);
    }
}

void ActivityListItem::LoadThumbnail(ExRawImage* image, const std::string& url,
                                     const std::shared_ptr<Engine::Texture>& fallback) {
    if (!image) return;
    Engine::ObjectRef<ExRawImage> shown(image);
    // An address that is no web address loads nothing: the empty one ends a running load at once.
    disposable.Add(image->SetUrlObservable(LoadableActivityPicture(url), false)
                       .Subscribe([shown, fallback](Engine::Rx::Unit) {
                           // The picture is looked up again, since it may be gone by the time the
                           // load answers.
                           ExRawImage* picture = shown.Get();
                           // The fallback is only for a picture that still counts as loading at
                           // this point; otherwise what it shows is left alone.
                           if (!picture || !picture->IsLoadingTexture()) return;
                           picture->SetTexture(fallback);
                           picture->SetDefaultSize(1);
                           // With a fallback the picture is on and its loading child off; without
                           // one it is the other way round.
                           picture->SetEnabled(fallback != nullptr);
                           if (ExImage* loading = picture->LoadingChild())
                               loading->gameObject()->SetActive(fallback == nullptr);
                       }));
}

void ActivityListItem::ShowFollow(const Data& row) {
    ShowActivityPart(followButtonRoot.Get(), row.followToggle != nullptr);
    if (!row.followToggle) return;
    // Follows the toggle for as long as the row is shown, so a change made elsewhere also swaps
    // the buttons here.
    disposable.Add(row.followToggle->IsOn().Subscribe([this](const bool& on) {
        ShowActivityPart(unfollowButton.Get(), on);
        ShowActivityPart(followButton.Get(), !on);
    }));
}

// Points into iconDataList, so the result holds only while that list is unchanged. Null means no
// entry for the type, which differs from an entry whose sprite is empty. The first match wins.
const std::shared_ptr<Engine::Sprite>* ActivityListItem::TypeSprite(ActivityType type) const {
    for (const IconData& entry : iconDataList)
        if (entry.type == type) return &entry.sprite;
    return nullptr;
}

void ActivityListItem::ShowIcons(const Data& row) {
    const std::shared_ptr<Engine::Sprite>* typeSprite =
        row.activityType == ActivityType::None ? nullptr : TypeSprite(row.activityType);
    if (ExImage* icon = typeIconImage.Get()) {
        icon->gameObject()->SetActive(typeSprite != nullptr);
        if (typeSprite) icon->SetSprite(*typeSprite);
    }

    const bool marked = row.rightIconType != RightIconType::None;
    ShowActivityPart(rightIconRoot.Get(), marked);
    // The images below need no reset, since their hidden root hides them too.
    if (!marked) return;
    if (ExImage* icon = rightIcon.Get()) {
        const RightIconData* found = nullptr;
        for (const RightIconData& entry : rightIconDataList)
            if (entry.type == row.rightIconType) {
                found = &entry;
                break;
            }
        // With no entry for the kind only this image is hidden; the root and the type image below
        // still show.
        icon->gameObject()->SetActive(found != nullptr);
        if (found) icon->SetSprite(found->sprite);
    }
    if (ExImage* icon = rightIconTypeImage.Get()) {
        icon->gameObject()->SetActive(typeSprite != nullptr);
        if (typeSprite) icon->SetSprite(*typeSprite);
    }
}

void ActivityListItem::ShowName(const Data& row) {
    Brivel::UI::NativeText* name = userName.Get();
    if (!name) return;
    name->gameObject()->SetActive(!row.userName.empty());
    name->SetText(row.userName);
    // Shortening works on the text already set, so the full name goes in first. A maximum of 0
    // turns it off.
    if (userNameMaxWidth > 0 && !row.userName.empty())
        TextExtension::DecreaseTextWithinWidth(name, static_cast<float>(userNameMaxWidth), NameSuffix);
}

std::string ActivityListItem::TimeLabel(const Data& row) {
    // Compares calendar days, not 24 hours. At 00:10 a row from 23:50 is not today's, though 20
    // minutes old: it gets the days-ago text if new and no label otherwise.
    const bool today = TimeUtility::IsSameLocalDay(row.activityTime, TimeUtility::UtcNow());
    if (today) return TimeExtension::ToHowLongAgoString(row.activityTime);
    return row.isNew ? TimeExtension::ToHowManyDaysAgo(row.activityTime) : std::string();
}

void ActivityListItem::ShowTime(const Data& row) {
    ExTmpText* label = activityTime.Get();
    if (!label) return;
    const std::string text = TimeLabel(row);
    label->SetText(text);
    label->gameObject()->SetActive(!text.empty());
}

void ActivityListItem::OnDestroy() {
    // The subscriptions capture a bare `this`, so they end before the cell's members go.
    disposable.Dispose();
    buttons.Dispose();
    currentData.reset();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Notification
