/*
 * Translates between the two names a user goes by, the account's uid and the public mid, and
 * builds the profile summary that the handlers send to clients. The social store is asked by owner
 * key but holds mids as the targets, so a card needs both forms of both users. CardAsSeenBy
 * requires context.social for any card but the caller's own, while the chat store may be absent.
 */
#include "localserver/UserCard.h"

#include "localserver/AccountStore.h"
#include "localserver/ChatStore.h"
#include "localserver/SocialStore.h"

namespace LocalServer {

std::string MidOfCaller(const ServiceContext& context, const std::string& uid) {
    const auto profile = context.accounts.Profile(uid);
    // An account whose mid is still empty falls back to the uid as well, so callers get an empty
    // string only for an empty uid.
    return profile && !profile->mid().empty() ? profile->mid() : uid;
}

std::string SocialKeyOfMid(const ServiceContext& context, const std::string& mid) {
    return context.accounts.UidOfMid(mid).value_or(mid);
}

std::string MidOfSocialKey(const ServiceContext& context, const std::string& key) { return MidOfCaller(context, key); }

pb::UserProfileSummary CardAsSeenBy(const ServiceContext& context, const std::string& callerUid,
                                    const std::string& callerMid, const std::string& mid) {
    const std::string uid = SocialKeyOfMid(context, mid);
    pb::UserProfileSummary card;
    card.set_mid(mid);
    if (const auto known = context.accounts.Profile(uid)) {
        card.set_name(known->name());
        card.set_player_code(known->player_code());
        card.set_online(known->online());
        card.set_thumb_url(known->thumb_url());
    } else if (const auto person = context.chats ? context.chats->FindPerson(mid) : std::nullopt) {
        card.set_name(person->name);
        card.set_player_code(person->code);
        card.set_online(person->online);
        card.set_thumb_url(person->thumb);
    }
    // Returning here leaves the relation and fan club fields at their protobuf defaults, and the
    // social store is not touched.
    if (mid == callerMid) return card;
    const auto& social = *context.social;
    const bool following = social.Following(callerUid).contains(mid);
    const bool followed = social.Following(uid).contains(callerMid);
    card.set_follow_relation(following && followed ? pb::FollowRelation::FRIEND
                             : following           ? pb::FollowRelation::FOLLOWING
                             : followed            ? pb::FollowRelation::FOLLOWER
                                                   : pb::FollowRelation::NO_RELATION);
    // The first argument is the one who joins and the second the club's owner, so this asks about
    // them in the caller's club and the next call asks the reverse.
    card.set_fan_of_self(social.FanclubStatus(uid, callerMid) == pb::FanclubJoinStatus::JOINED);
    // The store's value is checked against the enum before use; a number the enum lacks becomes
    // NONE.
    const auto status = static_cast<pb::FanclubJoinStatus::Enum>(social.FanclubStatus(callerUid, mid));
    const auto joinStatus = pb::FanclubJoinStatus::Enum_IsValid(status) ? status : pb::FanclubJoinStatus::NONE;
    card.set_fanclub_join_status(joinStatus);
    card.set_fan_of_target(joinStatus == pb::FanclubJoinStatus::JOINED);
    return card;
}

}  // namespace LocalServer
