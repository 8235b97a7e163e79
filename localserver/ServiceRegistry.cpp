/*
 * Builds the gRPC service objects the local server answers with. Where a handler class exists,
 * CreateServices hands it the shared ServiceContext, so that handlers meet in the same stores,
 * clock and script; SystemServiceHandler alone takes none. Where there is no handler, the
 * generated base class itself is put in the list. gRPC finds a method by its service name, so the
 * order of the lines has no effect on answers. Ownership of the objects passes to the caller in
 * the returned vector.
 */
#include "localserver/ServiceRegistry.h"

#include "proto/achievement.grpc.pb.h"
#include "proto/activity_notify.grpc.pb.h"
#include "proto/auth.grpc.pb.h"
#include "proto/avatar.grpc.pb.h"
#include "proto/challenge.grpc.pb.h"
#include "proto/chat.grpc.pb.h"
#include "proto/comment.grpc.pb.h"
#include "proto/develop.grpc.pb.h"
#include "proto/fanclub.grpc.pb.h"
#include "proto/giftbox.grpc.pb.h"
#include "proto/hash_tag.grpc.pb.h"
#include "proto/master.grpc.pb.h"
#include "proto/meetup.grpc.pb.h"
#include "proto/news.grpc.pb.h"
#include "proto/post.grpc.pb.h"
#include "proto/present.grpc.pb.h"
#include "proto/profile.grpc.pb.h"
#include "proto/report.grpc.pb.h"
#include "proto/shop.grpc.pb.h"
#include "proto/social.grpc.pb.h"
#include "proto/system.grpc.pb.h"
#include "proto/top.grpc.pb.h"
#include "proto/trade.grpc.pb.h"
#include "proto/upload.grpc.pb.h"
#include "proto/user.grpc.pb.h"
#include "proto/useritem.grpc.pb.h"
#include "localserver/ActivityNotifyServiceHandler.h"
#include "localserver/ChallengeServiceHandler.h"
#include "localserver/AuthServiceHandler.h"
#include "localserver/ChatServiceHandler.h"
#include "localserver/CommentServiceHandler.h"
#include "localserver/HashTagServiceHandler.h"
#include "localserver/MeetUpServiceHandler.h"
#include "localserver/AvatarServiceHandler.h"
#include "localserver/MasterServiceHandler.h"
#include "localserver/ProfileServiceHandler.h"
#include "localserver/SandboxServiceHandler.h"
#include "localserver/ShopServiceHandler.h"
#include "localserver/TradeServiceHandler.h"
#include "localserver/SocialServiceHandlers.h"
#include "localserver/SystemServiceHandler.h"
#include "localserver/UploadServiceHandler.h"
#include "localserver/UserItemServiceHandler.h"
#include "localserver/UserServiceHandler.h"

namespace LocalServer {

// A handler such as ShopServiceHandler keeps a reference to the context, not a copy. The context
// must therefore outlive the returned services, and a store put into it after this call is still
// seen by them. grpc::ServerBuilder takes plain service pointers without owning them, so the
// vector has to live as long as the server that runs the services.
std::vector<std::unique_ptr<grpc::Service>> CreateServices(ServiceContext& context) {
    std::vector<std::unique_ptr<grpc::Service>> services;
    services.push_back(std::make_unique<SandboxServiceHandler>(context));
    services.push_back(std::make_unique<AuthServiceHandler>(context));
    services.push_back(std::make_unique<MasterServiceHandler>(context));
    // Services without a handler yet: every call answers UNIMPLEMENTED. A handler replaces the
    // service's line here.
    services.push_back(std::make_unique<pb::AchievementService::Service>());
    services.push_back(std::make_unique<ActivityNotifyServiceHandler>(context));
    services.push_back(std::make_unique<AvatarServiceHandler>(context));
    services.push_back(std::make_unique<ChallengeServiceHandler>(context));
    services.push_back(std::make_unique<ChatServiceHandler>(context));
    services.push_back(std::make_unique<CommentServiceHandler>(context));
    // The generated class can be instantiated as it is: its methods are not pure virtual, and
    // their base versions return UNIMPLEMENTED. Clients thus get a proper status for the service.
    services.push_back(std::make_unique<pb::DevelopService::Service>());
    services.push_back(std::make_unique<FanclubServiceHandler>(context));
    services.push_back(std::make_unique<pb::GiftBoxService::Service>());
    services.push_back(std::make_unique<HashTagServiceHandler>(context));
    services.push_back(std::make_unique<MeetUpServiceHandler>(context));
    services.push_back(std::make_unique<NewsServiceHandler>(context));
    services.push_back(std::make_unique<PostServiceHandler>(context));
    services.push_back(std::make_unique<pb::PresentService::Service>());
    services.push_back(std::make_unique<ProfileServiceHandler>(context));
    services.push_back(std::make_unique<ReportServiceHandler>(context));
    services.push_back(std::make_unique<ShopServiceHandler>(context));
    services.push_back(std::make_unique<SocialServiceHandler>(context));
    // Takes no context, so its constructor gives it no way to the shared stores, the clock or the
    // script.
    services.push_back(std::make_unique<SystemServiceHandler>());
    services.push_back(std::make_unique<pb::TopService::Service>());
    services.push_back(std::make_unique<TradeServiceHandler>(context));
    services.push_back(std::make_unique<UploadServiceHandler>(context));
    services.push_back(std::make_unique<UserServiceHandler>(context));
    services.push_back(std::make_unique<UserItemServiceHandler>(context));
    return services;
}

}  // namespace LocalServer
