#include "tools/coordprobe/SeededPost.h"

#include <memory>

#include <grpcpp/grpcpp.h>

#include "app/post/PostThumbInfo.h"
#include "engine/core/Exceptions.h"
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
    if (response.result() != pb::GetPostResponse::SUCCESS || response.post_info().image_list_size() == 0)
        throw UnknownSeededPost("no seeded post " + postId);
    const pb::PostInfo& post = response.post_info();
    const pb::PostImage& image = post.image_list(0);
    Tamsine::Coord::Define::CoordSceneParam param;
    param.info = std::make_shared<Tamsine::Post::PostThumbInfo>(image, bannedGifs);
    param.postId = post.post_id();
    param.targetMid = image.has_solo_v2()      ? image.solo_v2().profile().mid()
                      : image.has_mix_v2()     ? image.mix_v2().post_profile().mid()
                      : image.has_mash_up_v2() ? image.mash_up_v2().post_profile().mid()
                                               : std::string();
    param.targetMixOption = post.mix_publish_option();
    param.targetMashupOption = post.mash_up_publish_option();
    return param;
}

}  // namespace Tools
