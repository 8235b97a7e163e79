#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Platform {

// What the next Apple ID dialogs answer, in the identity provider's own flow and in the native
// dialog alike: success, the user's cancellation (authorization error 1001), or another error.
struct AppleSignInAnswer {
    enum class Kind { Success, Cancel, Error };
    Kind kind = Kind::Success;
    // The authorization error code of an error.
    int errorCode = 0;
};

// The answers and the platform of the Apple ID stand-ins, from settings: AnswerSetting
// ("AppleSignInAnswer": "ok", the default, "cancel", or "error" / "error:CODE", code 1000 unknown
// by default), SupportedSetting ("AppleSignInSupported", true by default) and UserSetting
// ("AppleSignInUser", the Apple user id every success signs in as, DefaultUser by default). The
// test hooks take their place. Main thread only.
class AppleSignIn {
public:
    static constexpr std::string_view AnswerSetting = "AppleSignInAnswer";
    static constexpr std::string_view SupportedSetting = "AppleSignInSupported";
    static constexpr std::string_view UserSetting = "AppleSignInUser";
    static constexpr std::string_view DefaultUser = "000001.apple.player";
    static constexpr int CanceledErrorCode = 1001;
    static constexpr int UnknownErrorCode = 1000;

    static AppleSignInAnswer Answer();
    static bool IsPlatformSupported();
    static std::string User();

    // The identity provider's flow shows the dialog: counts it and gives its answer.
    static AppleSignInAnswer AnswerProviderFlow();

    // Test hooks, reset when the engine shuts down.
    static void SetAnswer(std::optional<AppleSignInAnswer> answer);
    static void SetPlatformSupported(std::optional<bool> supported);
    static int ProviderFlowCount();
    static int NativeDialogCount();
    // The nonce the last native dialog was given.
    static const std::string& LastNativeNonce();
};

// The native Apple sign-in plug-in, as the app drives it.

// Options of a login: flags combined by bitwise or.
enum class AppleLoginOptions : std::int32_t { None = 0, IncludeFullName = 1, IncludeEmail = 2 };

struct AppleAuthLoginArgs {
    std::int32_t options = 0;
    std::string nonce;
    std::string state;
};

class ICredential {
public:
    virtual ~ICredential() = default;
    const std::string& User() const { return user_; }

protected:
    explicit ICredential(std::string user) : user_(std::move(user)) {}

private:
    std::string user_;
};

class AppleIDCredential final : public ICredential {
public:
    AppleIDCredential(std::string user, std::vector<std::uint8_t> identityToken, std::vector<std::uint8_t> authorizationCode)
        : ICredential(std::move(user)), identityToken_(std::move(identityToken)), authorizationCode_(std::move(authorizationCode)) {}
    // UTF-8 bytes of a signed token (IdentityToken, provider "apple") that carries the nonce the
    // login was given. Never log it.
    const std::vector<std::uint8_t>& IdentityToken() const { return identityToken_; }
    const std::vector<std::uint8_t>& AuthorizationCode() const { return authorizationCode_; }

private:
    std::vector<std::uint8_t> identityToken_;
    std::vector<std::uint8_t> authorizationCode_;
};

class AppleError {
public:
    AppleError(int code, std::string domain, std::string localizedFailureReason)
        : code_(code), domain_(std::move(domain)), localizedFailureReason_(std::move(localizedFailureReason)) {}
    int Code() const { return code_; }
    const std::string& Domain() const { return domain_; }
    const std::string& LocalizedFailureReason() const { return localizedFailureReason_; }
    // The code when the error is an authorization error, else -1.
    int GetAuthorizationErrorCode() const;

    static constexpr std::string_view AuthorizationErrorDomain = "com.apple.AuthenticationServices.AuthorizationError";

private:
    int code_;
    std::string domain_;
    std::string localizedFailureReason_;
};

// Reads the plug-in's answers, which arrive as JSON payloads.
class PayloadDeserializer {
public:
    struct LoginResponse {
        std::shared_ptr<ICredential> credential;
        std::optional<AppleError> error;
    };
    // A payload it cannot read becomes an error of the plug-in's own domain.
    LoginResponse DeserializeLoginWithAppleIdResponse(std::string_view payload) const;
};

// Shows the system's Apple ID dialog. Its answer arrives as a payload that the next Update call
// reads and hands to one of the two callbacks, so the app pumps Update once per frame while a
// login is open. Main thread only.
class AppleAuthManager {
public:
    using CredentialCallback = std::function<void(std::shared_ptr<ICredential>)>;
    using ErrorCallback = std::function<void(const AppleError&)>;

    explicit AppleAuthManager(std::shared_ptr<PayloadDeserializer> deserializer);

    static bool IsCurrentPlatformSupported();

    void LoginWithAppleId(const AppleAuthLoginArgs& args, CredentialCallback success, ErrorCallback error);
    // Delivers the answers that arrived; a callback may start another login.
    void Update();
    std::size_t PendingCount() const { return pending_.size(); }

private:
    struct PendingLogin {
        std::string payload;
        CredentialCallback success;
        ErrorCallback error;
    };
    std::shared_ptr<PayloadDeserializer> deserializer_;
    std::vector<PendingLogin> pending_;
};

}  // namespace Engine::Platform
