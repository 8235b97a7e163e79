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

// pb.AuthService over the account store and its policy, on the server's clock. SignUp refuses
// SERVICE_CLOSED, CLIENT_UPDATE_REQUIRED (a client version below the minimum), DEVICE_SUSPENDED and
// DEVICE_INSTALL_LIMITED (the device made the day's limit of accounts), in that order, else makes
// a guest account with a random uid; every answer carries the device's count of the day and the
// limit. SignIn takes a guest by uid or an identity-provider ID token (signed with the context's
// IdpSecret and not expired) of a user linked to an account; it refuses CLIENT_UPDATE_REQUIRED,
// DEVICE_SUSPENDED, NOT_FOUND and ACCOUNT_BANNED, else answers SUCCESS with an access token, a
// refresh token bound to the device, the server time and the profile, and notes the device as the
// account's; a token that does not verify is refused INVALID_ARGUMENT. RefreshAccessToken asks for
// no access token and answers INVALID_REFRESH_TOKEN (unknown or expired), OTHER_DEVICE_LOGGING_IN
// (the account signed in from another device since), ACCOUNT_BANNED, DEVICE_SUSPENDED, else
// SUCCESS with a new access token. Link (FAILED for a token that does not verify, ALREADY_LINK for
// another account's provider user or a platform that links another) and Unlink need a valid access
// token. Wakeup answers the record's result and UpdateFCMToken answers empty, each noting the call
// in the record, both for a valid access token only. Results the record queues replace the
// refusals. The other RPCs answer UNIMPLEMENTED.
class AuthServiceHandler final : public pb::AuthService::Service {
public:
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
