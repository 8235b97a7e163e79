/*
 * Gathers the headers of the user's part models, such as wallet, tickets, news and wishes, behind
 * one include, and declares nothing of its own but the client's class name.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/user/AvatarData.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFavoritePostModel.h"
#include "app/user/UserFollowModel.h"
#include "app/user/IClearable.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserNewsModel.h"
#include "app/user/UserProfileModel.h"
#include "app/user/UserReportModel.h"
#include "app/user/UserTicketModel.h"
#include "app/user/UserWalletModel.h"
#include "app/user/UserWishModel.h"
#include "engine/rx/Observer.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/avatar.pb.h"
#include "proto/profile.pb.h"
#include "proto/useritem.pb.h"

namespace Brivel::Net {
/* Enough for pointers and references to the client; code that calls its methods needs the full
   header. */
class GrpcClient;
}
