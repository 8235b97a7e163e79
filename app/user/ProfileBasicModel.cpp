/*
 * Holds a user's basic profile as reactive properties, filled from a full profile or a summary.
 * firstLink mirrors the address of the link at position 0: changes of the list call
 * FollowFirstLink, which moves the subscription to the link that is now first. The model also owns
 * the thumbnail texture, which SetThumb replaces and Dispose destroys.
 */
#include "app/user/ProfileBasicModel.h"

#include "app/user/UserFanModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"

namespace Tamsine::ClientUser {
namespace {

void DestroyTextureOfProfile(const std::shared_ptr<Engine::Texture2D>& texture) {
    if (texture) Engine::Object::Destroy(texture.get());
}

}  // namespace

ProfileBasicModel::ProfileBasicModel(const pb::UserProfile& profile, const std::vector<pb::EquippedItem>& roomItems,
                                     UserFanModel* fanModel, bool isSelf)
    : avatar(profile.avatars(), roomItems), mid_(profile.mid()), isSelf_(isSelf), fanOfSelf_(profile.fan_of_self()) {
    name.SetValue(profile.name());
    id.SetValue(profile.player_code());
    idEditableDate.SetValue(TimeUtility::ServerTimeToUtcDateTime(profile.available_date()));
    // A full profile can do without a fan model; the summary constructor throws instead.
    if (fanModel) fanOfTargetStatus_ = fanModel->AddFanStatus(mid_, profile.fanclub_join_status());
    thumbUrl.SetValue({profile.thumb_url(), nullptr});
    loginStatus.SetValue(profile.online());
    comment.SetValue(profile.intro());
    // Must come before the links are added, so that adding the first one already sets off
    // FollowFirstLink.
    StartFirstLinkRule();
    for (const auto& wire : profile.links()) {
        auto link = std::make_shared<ProfileLinkModel>();
        link->Title.SetValue(wire.name());
        link->Url.SetValue(wire.url());
        links.Add(std::move(link));
    }
}

ProfileBasicModel::ProfileBasicModel(const pb::UserProfileSummary& profile, UserFanModel* fanModel, bool isSelf)
    : mid_(profile.mid()), isSelf_(isSelf), fanOfSelf_(profile.fan_of_self()) {
    if (!fanModel) throw Engine::ArgumentNullException("fanModel");
    name.SetValue(profile.name());
    id.SetValue(profile.player_code());
    fanOfTargetStatus_ = fanModel->AddFanStatus(mid_, profile.fanclub_join_status());
    thumbUrl.SetValue({profile.thumb_url(), nullptr});
    loginStatus.SetValue(profile.online());
    StartFirstLinkRule();
}

ProfileBasicModel::~ProfileBasicModel() { Dispose(); }

void ProfileBasicModel::StartFirstLinkRule() {
    // A move or a replacement keeps the count but may change the link at position 0.
    subscriptions_.Add(links.ObserveCountChanged().Subscribe([this](int) { FollowFirstLink(); }));
    subscriptions_.Add(links.ObserveMove().Subscribe([this](const auto&) { FollowFirstLink(); }));
    subscriptions_.Add(links.ObserveReplace().Subscribe([this](const auto&) { FollowFirstLink(); }));
}

void ProfileBasicModel::FollowFirstLink() {
    // Ends the subscription to the former first link; otherwise its later address changes would
    // still overwrite firstLink.
    std::exchange(firstLinkSubscription_, {}).Dispose();
    if (links.Count() < 1) {
        firstLink.SetValue(std::string());
        return;
    }
    auto target = firstLink;
    firstLinkSubscription_ = links[0]->Url.Subscribe([target](const std::string& url) mutable { target.SetValue(url); });
}

void ProfileBasicModel::SetThumb(const std::string& url, std::shared_ptr<Engine::Texture2D> texture) {
    auto previous = thumbUrl.Value().second;
    // The new pair is set before the old texture is destroyed, so the property no longer holds a
    // texture that is going away. Passing the texture already held, say with a new address, keeps
    // it alive.
    thumbUrl.SetValue({url, texture});
    if (previous != texture) DestroyTextureOfProfile(previous);
}

std::vector<pb::ProfileLink> ProfileBasicModel::CreateProtoLinkModel() const {
    std::vector<pb::ProfileLink> list;
    list.reserve(static_cast<std::size_t>(links.Count()));
    int order = 0;
    for (const auto& link : links) {
        pb::ProfileLink& wire = list.emplace_back();
        wire.set_name(link->Title.Value());
        wire.set_url(link->Url.Value());
        // The order is numbered afresh from the current positions: three links are sent as 0, 1
        // and 2.
        wire.set_order(order++);
    }
    return list;
}

// A second call returns at once, so an owner may call this before the destructor does.
void ProfileBasicModel::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    std::exchange(firstLinkSubscription_, {}).Dispose();
    subscriptions_.Dispose();
    // The texture is fetched from thumbUrl while the property is still in use, hence before its
    // disposal.
    DestroyTextureOfProfile(thumbUrl.Value().second);
    thumbUrl.Dispose();
}

}  // namespace Tamsine::ClientUser
