/*
 * Turns each comment RPC into one operation on the comment store and copies the outcome into the
 * response. A call authenticates first, then resolves the token's subject into the mid that the
 * store uses for ownership, votes and daily caps. Calls that return comments or delete one also
 * work out who owns the post, because that decides what is shown and who may delete. The calls
 * that change something ask the script first and leave the store alone when it answers instead;
 * the fetches never ask it. Only failed authentication and unacceptable comment text end in an
 * error status, while other refusals are an OK status with a result code.
 */
#include "localserver/CommentServiceHandler.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "localserver/AccountStore.h"
#include "localserver/CommentStore.h"
#include "localserver/HashTagStore.h"
#include "localserver/PostStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/RpcStatus.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialStore.h"
#include "proto/fanclub_enum.pb.h"
#include "proto/validate/validate.pb.h"

namespace LocalServer {
namespace {

constexpr std::int64_t millisPerCommentDay = 24LL * 60 * 60 * 1000;

// Day number since the Unix epoch, rounded down. Integer division rounds toward zero, so a
// negative remainder takes one more day off: -1 ms gives 0 - 1 = day -1, not day 0. Without this,
// day 0 would last nearly two days and the daily caps would span both.
std::int64_t ServerDayOfComments(const ServiceContext& context) {
    const auto now = context.clock.NowUnixMilliseconds();
    return now / millisPerCommentDay - (now % millisPerCommentDay < 0 ? 1 : 0);
}

// The longest comment text, in code points, as the schema's rule on PostCommentRequest.comment has it.
std::uint64_t MaxCommentCodePoints() {
    // Read from the schema once, on the first call; initialisation of a function-local static is
    // thread-safe, so concurrent calls need no lock.
    static const std::uint64_t max = [] {
        const auto* field = pb::PostCommentRequest::descriptor()->FindFieldByName("comment");
        const auto& rules = field->options().GetExtension(validate::rules);
        // A schema without a max_len yields the largest number, so the comparison in PostComment
        // then refuses no length.
        return rules.string().has_max_len() ? rules.string().max_len() : std::numeric_limits<std::uint64_t>::max();
    }();
    return max;
}

// Code points of a UTF-8 text; nothing for bytes that are not UTF-8.
std::optional<std::uint64_t> CodePointsOfComment(const std::string& utf8) {
    // U8_NEXT works here with 32-bit signed offsets, so a longer text is refused before the cast
    // below could turn its size negative.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto size = static_cast<std::int32_t>(utf8.size());
    std::int32_t at = 0;
    std::uint64_t count = 0;
    while (at < size) {
        UChar32 c = 0;
        // Moves `at` past one whole sequence and sets c negative when the bytes are malformed.
        // "é!" is three bytes but passes here twice, giving 2; an empty text never enters the loop
        // and gives 0.
        U8_NEXT(bytes, at, size, c);
        if (c < 0) return std::nullopt;
        ++count;
    }
    return count;
}

bool WebAddressOfGif(const std::string& url) { return url.starts_with("https://") || url.starts_with("http://"); }

// The caller under both identities: uid for account and fan club lookups, mid for everything the
// comment store keeps. The writer summary is copied into a new comment, so it shows the profile as
// it was when posting.
struct CallerOfComments {
    std::string uid;
    std::string mid;
    pb::UserProfileSummary writer;
};

// Never fails: the uid stands in as mid until a profile with a non-empty mid replaces it. A caller
// without a profile can therefore still post and vote, with a writer summary that holds nothing
// but that mid.
CallerOfComments CallerOfCommentCall(const ServiceContext& context, const std::string& uid) {
    CallerOfComments caller{uid, uid, {}};
    if (auto profile = context.accounts.Profile(uid)) {
        if (!profile->mid().empty()) caller.mid = profile->mid();
        caller.writer.set_name(profile->name());
        caller.writer.set_player_code(profile->player_code());
        caller.writer.set_online(profile->online());
        caller.writer.set_thumb_url(profile->thumb_url());
    }
    // Set outside the profile branch so that the writer always carries the same mid the store
    // later compares on deletion.
    caller.writer.set_mid(caller.mid);
    return caller;
}

// The caller's view of a target's comments: with the owner of the post they are on, when known.
CommentViewer ViewerOfCommentCall(const ServiceContext& context, const CallerOfComments& caller,
                       const pb::CommentTargetId& target) {
    // Every early return below leaves postOwnerMid unset. The store then omits the post owner's
    // fields from its answers and lets only the writer delete.
    CommentViewer viewer{caller.mid};
    if (target.target_case() != pb::CommentTargetId::kPostId) return viewer;
    const auto post = context.posts->Stored(target.post_id());
    if (!post) return viewer;
    const auto owner = PostStore::OwnerOf(*post);
    // An empty owner counts as unknown, so it never reaches the store as an identity to compare
    // with.
    if (owner.empty()) return viewer;
    viewer.postOwnerMid = owner;
    // Profiles are looked up by uid, so the owner's mid is mapped back first. If either lookup
    // finds nothing, the owner stays known and only the thumbnail is left out.
    if (const auto ownerUid = context.accounts.UidOfMid(owner))
        if (const auto profile = context.accounts.Profile(*ownerUid)) viewer.postOwnerThumbUrl = profile->thumb_url();
    return viewer;
}

// Posts must exist; news and schedule notices are not kept here, so any id names one.
bool TargetOfCommentsExists(const ServiceContext& context, const pb::CommentTargetId& target) {
    // An empty key means that no target kind is set or that its id is empty; such a target is
    // refused whatever its kind.
    if (CommentStore::TargetKey(target).empty()) return false;
    if (target.target_case() == pb::CommentTargetId::kPostId) return context.social->PostExists(target.post_id());
    return true;
}

// A template because each fetch has its own result enum and response type. The comments are moved
// out, so the page's list must not be read afterwards; its other fields stay intact, which
// FetchThreadComment relies on.
template <class Page, class Response>
void CopyOfCommentPage(Page& page, Response* response) {
    response->set_result(page.result);
    for (auto& comment : page.comments) *response->add_comments() = std::move(comment);
    response->set_last_id(page.lastId);
}

}  // namespace

// Checks run from cheap to costly and the store comes last, so a refusal before it uses up none of
// the caller's daily allowance.
grpc::Status CommentServiceHandler::PostComment(grpc::ServerContext* context, const pb::PostCommentRequest* request,
                                                pb::PostCommentResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    // Comes before the script check, so text that is malformed or too long is an error even for a
    // call the script would answer. An empty comment passes, as a GIF post has no text.
    const auto codePoints = CodePointsOfComment(request->comment());
    if (!codePoints || *codePoints > MaxCommentCodePoints())
        return ErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, "invalid_argument",
                           "comment must be UTF-8 of at most " + std::to_string(MaxCommentCodePoints()) + " characters");
    // From here on the response may be settled without the store: a true result ends the call with
    // nothing posted.
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    *response->mutable_target_id() = request->target_id();
    if (!TargetOfCommentsExists(context_, request->target_id())) {
        response->set_result(pb::PostCommentResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    const bool text = !request->comment().empty();
    const bool gif = !request->giphy_url().empty();
    // The two flags are equal when both text and GIF are given or neither is, so exactly one must
    // be present.
    if (text == gif || (gif && !WebAddressOfGif(request->giphy_url()))) {
        response->set_result(pb::PostCommentResponse::FAILED);
        return grpc::Status::OK;
    }
    if (text && context_.hashTags->HoldsNgWord(request->comment())) {
        response->set_result(pb::PostCommentResponse::NG_WORD);
        return grpc::Status::OK;
    }
    const auto caller = CallerOfCommentCall(context_, auth.token->subject);
    const auto viewer = ViewerOfCommentCall(context_, caller, request->target_id());
    NewComment comment{request->target_id(), request->target_comment_id(), request->comment(), request->giphy_url(),
                       caller.writer};
    // Decided once, at posting, and stored with the comment; joining or leaving the fan club later
    // does not change it. With no known owner it is false.
    comment.fanOfPostOwner = viewer.postOwnerMid &&
                             context_.social->FanclubStatus(caller.uid, *viewer.postOwnerMid) == pb::FanclubJoinStatus::JOINED;
    pb::Comment stored;
    // The day number selects the daily counts and the milliseconds become the creation time.
    // `stored` is filled only on SUCCESS, so it is not read before the result has been checked.
    const auto result = context_.comments->Post(viewer, std::move(comment), ServerDayOfComments(context_),
                                                context_.clock.NowUnixMilliseconds(), stored);
    response->set_result(result);
    if (result != pb::PostCommentResponse::SUCCESS) return grpc::Status::OK;
    response->set_giphy_url(stored.giphy_url());
    *response->mutable_comment() = std::move(stored);
    return grpc::Status::OK;
}

grpc::Status CommentServiceHandler::FetchPostComment(grpc::ServerContext* context,
                                                     const pb::FetchPostCommentRequest* request,
                                                     pb::FetchPostCommentResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    // Separates an unknown target, which is NOT_FOUND, from a known one without comments, which is
    // SUCCESS with an empty page.
    if (!TargetOfCommentsExists(context_, request->target_id())) {
        response->set_result(pb::FetchPostCommentResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    const auto caller = CallerOfCommentCall(context_, auth.token->subject);
    auto page = context_.comments->TopLevel(ViewerOfCommentCall(context_, caller, request->target_id()),
                                            CommentStore::TargetKey(request->target_id()), request->sort_type(),
                                            request->limit(), request->last_id());
    CopyOfCommentPage(page, response);
    return grpc::Status::OK;
}

grpc::Status CommentServiceHandler::FetchThreadComment(grpc::ServerContext* context,
                                                       const pb::FetchThreadCommentRequest* request,
                                                       pb::FetchThreadCommentResponse* response) {
    // No existence check on the target is needed: the store compares the target's key with the
    // thread's own and answers NOT_FOUND when they differ.
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    const auto caller = CallerOfCommentCall(context_, auth.token->subject);
    auto page = context_.comments->Replies(ViewerOfCommentCall(context_, caller, request->target_id()),
                                           CommentStore::TargetKey(request->target_id()), request->target_comment_id(),
                                           request->limit(), request->last_id());
    CopyOfCommentPage(page, response);
    // Set by the store only when the thread was found, so the field stays absent in a NOT_FOUND
    // answer.
    if (page.targetComment) *response->mutable_target_comment() = std::move(*page.targetComment);
    return grpc::Status::OK;
}

grpc::Status CommentServiceHandler::FetchPostCommentById(grpc::ServerContext* context,
                                                         const pb::FetchPostCommentByIdRequest* request,
                                                         pb::FetchPostCommentByIdResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    // The request names only a comment, so its target is fetched first to find the post owner. The
    // store's lock is released between the two calls, and ByComment looks the comment up again for
    // itself.
    const auto target = context_.comments->TargetOf(request->comment_id());
    if (!target) {
        response->set_result(pb::FetchPostCommentByIdResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    const auto caller = CallerOfCommentCall(context_, auth.token->subject);
    auto page = context_.comments->ByComment(ViewerOfCommentCall(context_, caller, *target), request->comment_id(),
                                             request->fetch_type(), request->limit(), request->last_id());
    CopyOfCommentPage(page, response);
    return grpc::Status::OK;
}

grpc::Status CommentServiceHandler::DeleteComment(grpc::ServerContext* context, const pb::DeleteCommentRequest* request,
                                                  pb::DeleteCommentResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // The target is needed to learn whether the caller owns the post, since a post owner may
    // delete other people's comments there.
    const auto target = context_.comments->TargetOf(request->comment_id());
    if (!target) {
        response->set_result(pb::DeleteCommentResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    const auto caller = CallerOfCommentCall(context_, auth.token->subject);
    response->set_result(context_.comments->Delete(ViewerOfCommentCall(context_, caller, *target), request->comment_id(),
                                                   context_.clock.NowUnixMilliseconds()));
    return grpc::Status::OK;
}

grpc::Status CommentServiceHandler::LikeToComment(grpc::ServerContext* context, const pb::LikeToCommentRequest* request,
                                                  pb::LikeToCommentResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto caller = CallerOfCommentCall(context_, auth.token->subject);
    // Votes need only the mid, because no comment is returned. The day is passed since likes,
    // unlike the other three vote calls, have a daily cap.
    response->set_result(context_.comments->Like(caller.mid, request->comment_id(), ServerDayOfComments(context_)));
    return grpc::Status::OK;
}

grpc::Status CommentServiceHandler::UnlikeToComment(grpc::ServerContext* context,
                                                    const pb::UnlikeToCommentRequest* request,
                                                    pb::UnlikeToCommentResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(context_.comments->Unlike(CallerOfCommentCall(context_, auth.token->subject).mid, request->comment_id()));
    return grpc::Status::OK;
}

grpc::Status CommentServiceHandler::DislikeToComment(grpc::ServerContext* context,
                                                     const pb::DislikeToCommentRequest* request,
                                                     pb::DislikeToCommentResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(context_.comments->Dislike(CallerOfCommentCall(context_, auth.token->subject).mid, request->comment_id()));
    return grpc::Status::OK;
}

grpc::Status CommentServiceHandler::UnDislikeToComment(grpc::ServerContext* context,
                                                       const pb::UnDislikeToCommentRequest* request,
                                                       pb::UnDislikeToCommentResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    response->set_result(
        context_.comments->UnDislike(CallerOfCommentCall(context_, auth.token->subject).mid, request->comment_id()));
    return grpc::Status::OK;
}

}  // namespace LocalServer
