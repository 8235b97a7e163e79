/*
 * Answers the account RPCs (sign-up, sign-in, linking, token refresh, wake-up and push token) from
 * the account store, while a shared record lets results be scripted and calls be read back. A
 * handler checks its input or access token where it needs one, then lets the RPC script answer
 * instead, and only then takes a queued result or asks the store. Refusals travel in the
 * response's result field with a gRPC OK status; error statuses are kept for malformed requests
 * and failed authentication. The record has its own mutex, as handlers and the code that scripts
 * them may run on different threads.
 */
#include "localserver/AuthServiceHandler.h"

#include <chrono>

#include "engine/platform/token/IdentityToken.h"
#include "localserver/AccountStore.h"
#include "localserver/NewsStore.h"
#include "localserver/RpcAuth.h"
#include "localserver/RpcScript.h"
#include "localserver/RpcStatus.h"
#include "localserver/ServerClock.h"
#include "localserver/SocialStore.h"
#include "localserver/TokenIssuer.h"

namespace LocalServer {
namespace {

// Divides Unix milliseconds into a day number that changes at midnight UTC: 1,700,000,000,000 /
// 86,400,000 gives day 19675.
constexpr std::int64_t millisPerDay = 24LL * 3600 * 1000;

// The cast cuts off any fraction of a millisecond.
std::int64_t UnixMillisOfAuthHandler(ServerClock::TimePoint time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace

void AuthRecord::SetWakeupResult(pb::WakeupResponse::ResultType result) {
    std::lock_guard lock(mutex_);
    wakeupResult_ = result;
}

pb::WakeupResponse::ResultType AuthRecord::WakeupResult() const {
    std::lock_guard lock(mutex_);
    return wakeupResult_;
}

void AuthRecord::AddWakeup(Wakeup wakeup) {
    std::lock_guard lock(mutex_);
    wakeups_.push_back(std::move(wakeup));
}

// Returns a copy, so the caller can read it without the lock while further calls are noted.
std::vector<AuthRecord::Wakeup> AuthRecord::Wakeups() const {
    std::lock_guard lock(mutex_);
    return wakeups_;
}

void AuthRecord::EnqueueResult(const std::string& method, int result) {
    std::lock_guard lock(mutex_);
    results_[method].push_back(result);
}

// Takes the oldest queued result. A drained queue stays in the map, so a method may be present
// with nothing left, which counts the same as never scripted. The handlers treat a taken SUCCESS
// as no override: it uses up its place in the queue and the ordinary checks decide. Queuing
// SUCCESS and then a refusal therefore leaves the first call alone and refuses the second.
std::optional<int> AuthRecord::TakeResult(const std::string& method) {
    std::lock_guard lock(mutex_);
    const auto queued = results_.find(method);
    if (queued == results_.end() || queued->second.empty()) return std::nullopt;
    const int result = queued->second.front();
    queued->second.pop_front();
    return result;
}

void AuthRecord::DropNextTokens(const std::string& method) {
    std::lock_guard lock(mutex_);
    ++dropTokens_[method];
}

// Uses up one pending drop. Handlers ask only once an answer is sure to be SUCCESS, so a refused
// call leaves the drop for a later one.
bool AuthRecord::TakeDropTokens(const std::string& method) {
    std::lock_guard lock(mutex_);
    const auto pending = dropTokens_.find(method);
    if (pending == dropTokens_.end() || pending->second == 0) return false;
    --pending->second;
    return true;
}

void AuthRecord::AddFcmToken(std::string token) {
    std::lock_guard lock(mutex_);
    fcmTokens_.push_back(std::move(token));
}

std::vector<std::string> AuthRecord::FcmTokens() const {
    std::lock_guard lock(mutex_);
    return fcmTokens_;
}

// Without a configured secret no token is accepted. The clock's milliseconds are divided down
// because Verify is given the time in seconds. Claims without a user are refused too, as they name
// nobody an account could be linked to.
std::optional<std::string> AuthServiceHandler::IdentityOf(const std::string& token) const {
    if (context_.idpSecret.empty()) return std::nullopt;
    const auto now = context_.clock.NowUnixMilliseconds() / 1000;
    auto claims = Engine::Platform::IdentityToken::Verify(token, context_.idpSecret, now);
    if (!claims || claims->user.empty()) return std::nullopt;
    return claims->user;
}

grpc::Status AuthServiceHandler::SignUp(grpc::ServerContext* context, const pb::SignUpRequest* request,
                                        pb::SignUpResponse* response) {
    // The device id keys the day's count: a bounded, non-empty text.
    if (request->device_id().empty() || request->device_id().size() > MaxDeviceIdLength)
        return ErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, "invalid_argument", "device_id is empty or too long");
    // Malformed requests are refused before this, so the script does not get to answer them.
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto day = context_.clock.NowUnixMilliseconds() / millisPerDay;
    const auto policy = context_.accounts.Policy();
    // The first match wins, so a scripted refusal hides the policy checks, and a closed service is
    // reported even to an outdated client.
    std::optional<pb::SignUpResponse::ResultType> refusal;
    if (const auto scripted = context_.auth->TakeResult("SignUp"); scripted && *scripted != pb::SignUpResponse::SUCCESS)
        refusal = static_cast<pb::SignUpResponse::ResultType>(*scripted);
    else if (policy.serviceClosed)
        refusal = pb::SignUpResponse::SERVICE_CLOSED;
    else if (ClientVersionBelow(request->client_version(), policy.minClientVersion))
        refusal = pb::SignUpResponse::CLIENT_UPDATE_REQUIRED;
    else if (context_.accounts.DeviceSuspended(request->device_id()))
        refusal = pb::SignUpResponse::DEVICE_SUSPENDED;
    // A refusal only looks up the device's day and does not call SignUpGuest, so no account is
    // made. The counts are the stored ones even when the refusal is scripted.
    if (refusal) {
        const auto today = context_.accounts.DeviceDay(request->device_id(), day);
        response->set_result(*refusal);
        if (*refusal == pb::SignUpResponse::ALREADY_REGISTERED) response->set_uid(today.uid);
        response->set_today_create_count(today.todayCount);
        response->set_limit_create_count(today.limit);
        return grpc::Status::OK;
    }
    // The day's limit is applied inside SignUpGuest, which reports through its created flag
    // whether an account was made.
    const auto made = context_.accounts.SignUpGuest(request->device_id(), day);
    response->set_result(made.created ? pb::SignUpResponse::SUCCESS : pb::SignUpResponse::DEVICE_INSTALL_LIMITED);
    response->set_uid(made.uid);
    response->set_today_create_count(made.todayCount);
    response->set_limit_create_count(made.limit);
    return grpc::Status::OK;
}

grpc::Status AuthServiceHandler::SignIn(grpc::ServerContext* context, const pb::SignInRequest* request,
                                        pb::SignInResponse* response) {
    // Unlike in SignUp, an empty device id is accepted here.
    if (request->device_id().size() > MaxDeviceIdLength)
        return ErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, "invalid_argument", "device_id is too long");
    // Stays empty for an unlinked identity or an unknown guest. That is not answered at once: the
    // version and device checks further down come first, so an outdated client is told to update
    // and not that its account is missing.
    std::optional<std::string> uid;
    if (request->sign_in_type() == pb::SignInType::SOCIAL) {
        auto identity = IdentityOf(request->idaas_token());
        if (!identity) return ErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, "invalid_token", "the ID token does not verify");
        uid = context_.accounts.UidOfIdentity(*identity);
    } else if (request->sign_in_type() == pb::SignInType::GUEST) {
        if (!request->uid().empty() && context_.accounts.Exists(request->uid())) uid = request->uid();
    } else {
        return ErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, "invalid_argument", "unknown sign_in_type");
    }
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto now = context_.clock.Now();
    // Set before the checks, so refusals carry the server time as well.
    response->set_server_time(UnixMillisOfAuthHandler(now));
    response->set_real_server_time(UnixMillisOfAuthHandler(now));
    const auto policy = context_.accounts.Policy();
    // A scripted NONE answers NONE too: only SUCCESS lets the sign-in through.
    std::optional<int> refusal;
    // The order of the branches matters: the test for a missing uid must stand before the ban and
    // per-account checks, which dereference it. A per-account refusal of 0 means none is set.
    if (const auto scripted = context_.auth->TakeResult("SignIn"); scripted && *scripted != pb::SignInResponse::SUCCESS)
        refusal = *scripted;
    else if (ClientVersionBelow(request->client_version(), policy.minClientVersion))
        refusal = pb::SignInResponse::CLIENT_UPDATE_REQUIRED;
    else if (context_.accounts.DeviceSuspended(request->device_id()))
        refusal = pb::SignInResponse::DEVICE_SUSPENDED;
    else if (!uid)
        refusal = pb::SignInResponse::NOT_FOUND;
    else if (context_.accounts.Banned(*uid))
        refusal = pb::SignInResponse::ACCOUNT_BANNED;
    else if (const int set = context_.accounts.SignInRefusal(*uid); set != 0)
        refusal = set;
    if (refusal) {
        response->set_result(static_cast<pb::SignInResponse::ResultType>(*refusal));
        return grpc::Status::OK;
    }
    auto profile = context_.accounts.Profile(*uid);
    // Refused sign-ins have returned by now, so they do not renew the refresh token. An account
    // for which either the profile or the token is missing is answered as not found.
    auto refreshToken = context_.accounts.RenewRefreshToken(*uid, request->device_id(), UnixMillisOfAuthHandler(now));
    if (!profile || !refreshToken) {
        response->set_result(pb::SignInResponse::NOT_FOUND);
        return grpc::Status::OK;
    }
    // The assignment replaces the whole message, including the times set above, so they are
    // written again. Seeded tokens are cleared so that they cannot stand in for real ones when the
    // tokens are to be left out below. The result is set after this block for the same reason: a
    // seeded one would overwrite it.
    if (auto seeded = context_.accounts.SeededSignIn(*uid)) {
        // The seeded answer, with what only the server can know laid over it.
        *response = std::move(*seeded);
        response->set_server_time(UnixMillisOfAuthHandler(now));
        response->set_real_server_time(UnixMillisOfAuthHandler(now));
        response->clear_access_token();
        response->clear_refresh_token();
    }
    response->set_result(pb::SignInResponse::SUCCESS);
    // Leaves early, after the refresh token was renewed in the store but before an access token is
    // issued. The answer then holds SUCCESS, the times and whatever was seeded, without the
    // profile, rooms and news added below.
    if (context_.auth->TakeDropTokens("SignIn")) return grpc::Status::OK;
    // The lifetime comes from the policy read at the start, the same copy that decided the version
    // check.
    const auto issued = context_.tokens.IssueToken(*uid, policy.tokenLifetime);
    response->mutable_access_token()->set_token(issued.token);
    response->mutable_access_token()->set_expire_at(UnixMillisOfAuthHandler(issued.expiresAt));
    response->mutable_refresh_token()->set_token(*refreshToken);
    // If the account is set to sign in without a profile, this adds none, and one from the seeded
    // answer stays.
    if (context_.accounts.SignInHasProfile(*uid)) *response->mutable_profile() = std::move(*profile);
    // As a post last saved them, else as seeded.
    response->clear_avatar_room_items();
    // The list was cleared first because adding appends, and seeded items would otherwise remain
    // in front of the stored ones.
    for (auto& item : context_.accounts.RoomItems(*uid)) *response->add_avatar_room_items() = std::move(item);
    const auto [postPinCount, initialTrial] = context_.accounts.SignInFacts(*uid);
    response->set_post_pin_count(postPinCount);
    response->set_initial_trial(initialTrial);
    // After the account's own seeded ones: the published forced notices it has not read yet.
    for (auto& news : context_.news->ForcedNews(UnixMillisOfAuthHandler(now), context_.social->ReadNews(*uid)))
        *response->add_force_pop_news_list() = std::move(news);
    return grpc::Status::OK;
}

// The account to link is the subject of the access token, not a field of the request. A scripted
// refusal is answered before the ID token is looked at, so it changes no link. An ID token that
// does not verify gives FAILED in the response, whereas SignIn answers the same case with an error
// status.
grpc::Status AuthServiceHandler::Link(grpc::ServerContext* context, const pb::LinkRequest* request,
                                      pb::LinkResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (request->platform() != pb::PlatformType::GOOGLE && request->platform() != pb::PlatformType::APPLE)
        return ErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, "invalid_argument", "unknown platform");
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    if (const auto scripted = context_.auth->TakeResult("Link"); scripted && *scripted != pb::LinkResponse::SUCCESS) {
        response->set_result(static_cast<pb::LinkResponse::ResultType>(*scripted));
        return grpc::Status::OK;
    }
    const auto identity = IdentityOf(request->jwt_token());
    if (!identity) {
        response->set_result(pb::LinkResponse::FAILED);
        return grpc::Status::OK;
    }
    // An unknown account shares FAILED with an unverified token, so the caller cannot tell the two
    // apart.
    switch (context_.accounts.Link(auth.token->subject, *identity, request->platform())) {
        case LinkOutcome::Linked: response->set_result(pb::LinkResponse::SUCCESS); break;
        case LinkOutcome::AlreadyLinked: response->set_result(pb::LinkResponse::ALREADY_LINK); break;
        case LinkOutcome::UnknownAccount: response->set_result(pb::LinkResponse::FAILED); break;
    }
    return grpc::Status::OK;
}

grpc::Status AuthServiceHandler::Unlink(grpc::ServerContext* context, const pb::UnlinkRequest* request,
                                        pb::UnlinkResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // A failed unlink shows only in the success field; the gRPC status is OK either way.
    response->set_success(context_.accounts.Unlink(auth.token->subject, request->platform()));
    response->set_platform(request->platform());
    return grpc::Status::OK;
}

// Works without an access token, since a client calls this when its own may have expired; the
// refresh token alone identifies the account. The answer has no new refresh token, so the client
// goes on using the one it has.
grpc::Status AuthServiceHandler::RefreshAccessToken(grpc::ServerContext* context,
                                                    const pb::RefreshAccessTokenRequest* request,
                                                    pb::RefreshAccessTokenResponse* response) {
    // A scripted failure replaces the answer: no token is issued for it.
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    const auto nowMs = context_.clock.NowUnixMilliseconds();
    const auto lookup = context_.accounts.CheckRefreshToken(request->refresh_token(), nowMs);
    // Starts as SUCCESS, which the Valid case leaves as it is; the other cases each replace it.
    auto result = pb::RefreshAccessTokenResponse::SUCCESS;
    switch (lookup.check) {
        case RefreshCheck::Valid: break;
        case RefreshCheck::Invalid: result = pb::RefreshAccessTokenResponse::INVALID_REFRESH_TOKEN; break;
        case RefreshCheck::OtherDevice: result = pb::RefreshAccessTokenResponse::OTHER_DEVICE_LOGGING_IN; break;
        case RefreshCheck::Banned: result = pb::RefreshAccessTokenResponse::ACCOUNT_BANNED; break;
        case RefreshCheck::DeviceSuspended: result = pb::RefreshAccessTokenResponse::DEVICE_SUSPENDED; break;
    }
    // A scripted failure replaces whatever the check found, but a scripted SUCCESS does not lift a
    // real refusal. SUCCESS below therefore means the refresh token was valid, and lookup.uid may
    // be used to issue a token.
    if (const auto scripted = context_.auth->TakeResult("RefreshAccessToken");
        scripted && *scripted != pb::RefreshAccessTokenResponse::SUCCESS)
        result = static_cast<pb::RefreshAccessTokenResponse::ResultType>(*scripted);
    response->set_result(result);
    if (result != pb::RefreshAccessTokenResponse::SUCCESS) return grpc::Status::OK;
    if (context_.auth->TakeDropTokens("RefreshAccessToken")) return grpc::Status::OK;
    const auto issued = context_.tokens.IssueToken(lookup.uid, context_.accounts.Policy().tokenLifetime);
    auto* token = response->mutable_access_token();
    token->set_token(issued.token);
    token->set_expire_at(UnixMillisOfAuthHandler(issued.expiresAt));
    return grpc::Status::OK;
}

// The call is noted whatever result is set, so a wake-up answered with a failure appears in the
// record too. Calls that fail authentication or that the script answers are not noted.
grpc::Status AuthServiceHandler::Wakeup(grpc::ServerContext* context, const pb::WakeupRequest* request,
                                        pb::WakeupResponse* response) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    context_.auth->AddWakeup({request->device_id(), request->device_name()});
    response->set_result(context_.auth->WakeupResult());
    return grpc::Status::OK;
}

grpc::Status AuthServiceHandler::UpdateFCMToken(grpc::ServerContext* context, const pb::UpdateFCMTokenRequest* request,
                                                google::protobuf::Empty*) {
    auto auth = Authenticate(*context, context_.tokens);
    if (!auth.ok()) return auth.status;
    if (context_.script.AnswersInstead(*context)) return grpc::Status::OK;
    // Each call adds an entry, so a token sent twice is listed twice, in order of arrival.
    context_.auth->AddFcmToken(request->fcm_token());
    return grpc::Status::OK;
}

}  // namespace LocalServer
