#pragma once

#include <string>

#include "localserver/ServiceContext.h"
#include "proto/profile.pb.h"

namespace LocalServer {

// The caller's mid: its account's, or the token subject for a test token without an account.
std::string MidOfCaller(const ServiceContext& context, const std::string& uid);
// The key the social store keeps a user under: its account's uid, or the mid of a user without one.
std::string SocialKeyOfMid(const ServiceContext& context, const std::string& mid);
// The mid of a social store key: the account's mid, or the key itself for a user without one.
std::string MidOfSocialKey(const ServiceContext& context, const std::string& key);

// The user `mid` as the caller sees them: the account's profile, else the seeded person's; the
// follow relation between the caller and them; `fan_of_self` when they joined the caller's fan
// club; the caller's join status with their fan club, `fan_of_target` when joined. Towards the
// caller themself there is no relation.
pb::UserProfileSummary CardAsSeenBy(const ServiceContext& context, const std::string& callerUid,
                                    const std::string& callerMid, const std::string& mid);

}  // namespace LocalServer
