#pragma once

#include "localserver/ServiceContext.h"
#include "proto/comment.grpc.pb.h"

namespace LocalServer {

// pb.CommentService over the comment store: the top-level comments of a post, news or schedule
// target (FetchPostComment), a thread's replies (FetchThreadComment), the comments around one
// (FetchPostCommentById), posting a text or GIF comment or reply (PostComment: the schema's length
// rule on the text, counted in code points, answers INVALID_ARGUMENT; a seed `ngwords` word answers
// NG_WORD; the daily caps of the comment store), deleting (the writer's own, or any on the
// caller's post) and the caller's good and bad votes. Every answered comment carries the caller's
// own vote. Needs a valid access token.
class CommentServiceHandler final : public pb::CommentService::Service {
public:
    explicit CommentServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status PostComment(grpc::ServerContext* context, const pb::PostCommentRequest* request,
                             pb::PostCommentResponse* response) override;
    grpc::Status FetchPostComment(grpc::ServerContext* context, const pb::FetchPostCommentRequest* request,
                                  pb::FetchPostCommentResponse* response) override;
    grpc::Status DeleteComment(grpc::ServerContext* context, const pb::DeleteCommentRequest* request,
                               pb::DeleteCommentResponse* response) override;
    grpc::Status FetchThreadComment(grpc::ServerContext* context, const pb::FetchThreadCommentRequest* request,
                                    pb::FetchThreadCommentResponse* response) override;
    grpc::Status LikeToComment(grpc::ServerContext* context, const pb::LikeToCommentRequest* request,
                               pb::LikeToCommentResponse* response) override;
    grpc::Status UnlikeToComment(grpc::ServerContext* context, const pb::UnlikeToCommentRequest* request,
                                 pb::UnlikeToCommentResponse* response) override;
    grpc::Status DislikeToComment(grpc::ServerContext* context, const pb::DislikeToCommentRequest* request,
                                  pb::DislikeToCommentResponse* response) override;
    grpc::Status UnDislikeToComment(grpc::ServerContext* context, const pb::UnDislikeToCommentRequest* request,
                                    pb::UnDislikeToCommentResponse* response) override;
    grpc::Status FetchPostCommentById(grpc::ServerContext* context, const pb::FetchPostCommentByIdRequest* request,
                                      pb::FetchPostCommentByIdResponse* response) override;

private:
    ServiceContext& context_;
};

}  // namespace LocalServer
