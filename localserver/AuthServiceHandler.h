#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "localserver/ServiceContext.h"
#include "proto/auth.grpc.pb.h"

namespace LocalServer {

// What AuthService took down and what its wake-up call answers: tests script the result and read
// the calls. Thread-safe.
class AuthRecord {
public:
    struct Wakeup {
        std::string deviceId;
        std::string deviceName;
    };

    // SUCCESS until set.
    void SetWakeupResult(pb::WakeupResponse::ResultType result);
    pb::WakeupResponse::ResultType WakeupResult() const;
    void AddWakeup(Wakeup wakeup);
    std::vector<Wakeup> Wakeups() const;
    // The next answer of `method` ("SignUp", "SignIn", "RefreshAccessToken" or "Link") carries this
    // result in place of the one the accounts give; results queue in order. SignUp creates an
    // account only for SUCCESS and answers ALREADY_REGISTERED with the device's last account.
    void EnqueueResult(const std::string& method, int result);
    std::optional<int> TakeResult(const std::string& method);
    // The next SUCCESS answer of `method` ("SignIn" or "RefreshAccessToken") leaves out its tokens,
    // for tests of clients given a malformed success.
    void DropNextTokens(const std::string& method);
    bool TakeDropTokens(const std::string& method);
    void AddFcmToken(std::string token);
    std::vector<std::string> FcmTokens() const;

private:
    mutable std::mutex mutex_;
    pb::WakeupResponse::ResultType wakeupResult_ = pb::WakeupResponse::SUCCESS;
    std::vector<Wakeup> wakeups_;
    std::vector<std::string> fcmTokens_;
    std::map<std::string, std::deque<int>> results_;
    std::map<std::string, int> dropTokens_;
};

// pb.AuthService. SignUp makes a guest account for the device, at most the account store's daily
// limit a day on the server's clock, and answers its uid with the day's count and the limit
// (DEVICE_INSTALL_LIMITED once the limit is reached). SignIn takes a guest by uid or an
// identity-provider ID token (signed with the context's IdpSecret and not expired on the server's
// clock) of a user linked to an account, and answers SUCCESS
// with an access token, a new refresh token, the server time and the profile, or NOT_FOUND; a
// token that does not verify is refused INVALID_ARGUMENT. Link and Unlink attach and detach the
// caller's identity-provider user and need a valid access token. RefreshAccessToken answers SUCCESS with a new access token, valid for an hour on
// the server's clock, for a refresh token of a known account, and INVALID_REFRESH_TOKEN for any
// other; it asks for no access token. Wakeup answers the record's result and UpdateFCMToken
// answers empty, each noting the call in the record, both for a valid access token only. The
// other RPCs answer UNIMPLEMENTED.
class AuthServiceHandler final : public pb::AuthService::Service {
public:
    static constexpr std::chrono::seconds AccessTokenLifetime{3600};
    static constexpr std::size_t MaxDeviceIdLength = 256;

    explicit AuthServiceHandler(ServiceContext& context) : context_(context) {}

    grpc::Status SignUp(grpc::ServerContext* context, const pb::SignUpRequest* request,
                        pb::SignUpResponse* response) override;
    grpc::Status SignIn(grpc::ServerContext* context, const pb::SignInRequest* request,
                        pb::SignInResponse* response) override;
    grpc::Status Link(grpc::ServerContext* context, const pb::LinkRequest* request, pb::LinkResponse* response) override;
    grpc::Status Unlink(grpc::ServerContext* context, const pb::UnlinkRequest* request,
                        pb::UnlinkResponse* response) override;
    grpc::Status RefreshAccessToken(grpc::ServerContext* context, const pb::RefreshAccessTokenRequest* request,
                                    pb::RefreshAccessTokenResponse* response) override;
    grpc::Status Wakeup(grpc::ServerContext* context, const pb::WakeupRequest* request,
                        pb::WakeupResponse* response) override;
    grpc::Status UpdateFCMToken(grpc::ServerContext* context, const pb::UpdateFCMTokenRequest* request,
                                google::protobuf::Empty* response) override;

private:
    // The identity-provider user of a verified ID token.
    std::optional<std::string> IdentityOf(const std::string& token) const;

    ServiceContext& context_;
};

}  // namespace LocalServer
