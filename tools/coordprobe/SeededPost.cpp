/*
 * Makes one blocking gRPC call each to fetch a post or sign an account in, and chooses the folder
 * the probe keeps its data in. Each network function opens its own channel and stub and turns a
 * failed call into an exception, so the two share no connection. Signing in has to come first when
 * the access token for the post is to be taken from its answer. The folder choice sets paths
 * through static setters, so it belongs before the code that reads those paths.
 */
#include "tools/coordprobe/SeededPost.h"

#include <filesystem>
#include <memory>

#include <grpcpp/grpcpp.h>

#include "app/post/PostThumbInfo.h"
#include "engine/core/Exceptions.h"
#include "proto/auth.grpc.pb.h"
#include "proto/post.grpc.pb.h"

namespace Tools {

Tamsine::Coord::Define::CoordSceneParam SeededSourceParam(const std::string& grpcTarget, const std::string& accessToken,
                                                         const std::string& postId,
                                                         const Tamsine::Master::IBannedGiphyMaster& bannedGifs) {
    auto channel = grpc::CreateChannel(grpcTarget, grpc::InsecureChannelCredentials());
    auto posts = pb::PostService::NewStub(channel);
    pb::GetPostRequest request;
    request.set_post_id(postId);
    pb::GetPostResponse response;
    grpc::ClientContext context;
    context.AddMetadata("authorization", "Bearer " + accessToken);
    const grpc::Status status = posts->GetPost(&context, request, &response);
    if (!status.ok()) throw Engine::InvalidOperationException("GetPost failed: " + status.error_message());
    // A call can succeed and still carry a refusal in its result. A post without pictures is
    // treated the same way because image_list(0) below needs at least one entry.
    if (response.result() != pb::GetPostResponse::SUCCESS || response.post_info().image_list_size() == 0)
        throw UnknownSeededPost("no seeded post " + postId);
    const pb::PostInfo& post = response.post_info();
    const pb::PostImage& image = post.image_list(0);
    Tamsine::Coord::Define::CoordSceneParam param;
    param.info = std::make_shared<Tamsine::Post::PostThumbInfo>(image, bannedGifs);
    param.postId = post.post_id();
    // The first kind present decides whose mid is taken: a solo picture has it in profile, a mix
    // or mash-up in post_profile. A picture of none of these kinds leaves it empty.
    param.targetMid = image.has_solo_v2()      ? image.solo_v2().profile().mid()
                      : image.has_mix_v2()     ? image.mix_v2().post_profile().mid()
                      : image.has_mash_up_v2() ? image.mash_up_v2().post_profile().mid()
                                               : std::string();
    param.targetMixOption = post.mix_publish_option();
    param.targetMashupOption = post.mash_up_publish_option();
    return param;
}

void UseDataDirectory(const std::string& dir, std::optional<Engine::ScopedPaths>& scratch) {
    if (dir.empty()) {
        // Built inside the caller's optional so that the scratch paths outlive this function.
        scratch.emplace();
        return;
    }
    // An existing folder is no error here, so a second run can reuse the data of the first. The
    // cache folder is only named below, not created.
    std::filesystem::create_directories(dir);
    Engine::Paths::SetPersistentDataPath(dir);
    Engine::Paths::SetTemporaryCachePath(std::filesystem::path(dir) / "cache");
}

pb::SignInResponse SignInSeededAccount(const std::string& grpcTarget, const std::string& uid, const std::string& device) {
    auto channel = grpc::CreateChannel(grpcTarget, grpc::InsecureChannelCredentials());
    auto auth = pb::AuthService::NewStub(channel);
    pb::SignInRequest request;
    request.set_uid(uid);
    request.set_device_id(device);
    request.set_sign_in_type(pb::SignInType::GUEST);
    pb::SignInResponse response;
    grpc::ClientContext context;
    const grpc::Status status = auth->SignIn(&context, request, &response);
    if (!status.ok() || response.result() != pb::SignInResponse::SUCCESS)
        throw Engine::InvalidOperationException("the first seeded account did not sign in");
    return response;
}

}  // namespace Tools
