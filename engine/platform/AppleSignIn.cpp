#include "engine/platform/AppleSignIn.h"

#include <array>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/platform/StandInTokens.h"
#include "engine/platform/token/IdentityToken.h"

namespace Engine::Platform {
namespace {

constexpr std::string_view ApplePluginErrorDomain = "com.brivel.appleauth";

struct AppleSignInState {
    std::optional<AppleSignInAnswer> answer;
    std::optional<bool> supported;
    int providerFlows = 0;
    int nativeDialogs = 0;
    std::string lastNativeNonce;
    PlayerLoopRegistration shutdown;
};

AppleSignInState& AppleState() {
    static AppleSignInState state;
    if (!state.shutdown.IsActive()) {
        state.shutdown = Application::OnShutdown([] {
            auto& s = AppleState();
            s.answer.reset();
            s.supported.reset();
            s.providerFlows = 0;
            s.nativeDialogs = 0;
            s.lastNativeNonce.clear();
        });
    }
    return state;
}

AppleSignInAnswer AppleAnswerFromSetting() {
    AppleSignInAnswer answer;
    const std::string text = Settings::GetOr(AppleSignIn::AnswerSetting, "ok");
    if (text == "ok") return answer;
    if (text == "cancel") {
        answer.kind = AppleSignInAnswer::Kind::Cancel;
        answer.errorCode = AppleSignIn::CanceledErrorCode;
        return answer;
    }
    answer.kind = AppleSignInAnswer::Kind::Error;
    answer.errorCode = AppleSignIn::UnknownErrorCode;
    if (text.starts_with("error:")) {
        int code = 0;
        const auto [end, error] = std::from_chars(text.data() + 6, text.data() + text.size(), code);
        if (error == std::errc() && end == text.data() + text.size()) {
            answer.errorCode = code;
            if (code == AppleSignIn::CanceledErrorCode) answer.kind = AppleSignInAnswer::Kind::Cancel;
            return answer;
        }
    }
    if (text != "error")
        Debug::LogWarning("The setting " + std::string(AppleSignIn::AnswerSetting) +
                          " is none of ok, cancel, error and error:CODE; the dialogs fail with the unknown error.");
    return answer;
}

std::string AppleRandomHex(std::size_t bytes) {
    std::vector<std::uint8_t> random(bytes);
    Random::GetSecureBytes(random);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (auto b : random) {
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }
    return hex;
}

// What the system dialog sends back for one login.
std::string AppleAnswerPayload(const AppleAuthLoginArgs& args, const AppleSignInAnswer& answer) {
    nlohmann::ordered_json payload;
    if (answer.kind == AppleSignInAnswer::Kind::Success) {
        const std::string user = AppleSignIn::User();
        const std::string identityToken = StandInTokens::Issue("apple", user, args.nonce);
        const std::string authorizationCode = AppleRandomHex(16);
        payload["success"] = true;
        payload["appleIdCredential"] = {
            {"user", user},
            {"identityToken", IdentityToken::Base64UrlEncode(identityToken)},
            {"authorizationCode", IdentityToken::Base64UrlEncode(authorizationCode)},
            {"state", args.state},
        };
    } else {
        payload["success"] = false;
        payload["error"] = {
            {"code", answer.errorCode},
            {"domain", AppleError::AuthorizationErrorDomain},
            {"localizedFailureReason", answer.kind == AppleSignInAnswer::Kind::Cancel
                                           ? "The user canceled the authorization attempt."
                                           : "The authorization attempt failed."},
        };
    }
    return payload.dump();
}

std::optional<std::vector<std::uint8_t>> AppleBytesMember(const nlohmann::json& object, const char* name) {
    const auto member = object.find(name);
    if (member == object.end() || !member->is_string()) return std::nullopt;
    auto decoded = IdentityToken::Base64UrlDecode(member->get<std::string>());
    if (!decoded) return std::nullopt;
    return std::vector<std::uint8_t>(decoded->begin(), decoded->end());
}

}  // namespace

AppleSignInAnswer AppleSignIn::Answer() {
    const auto& state = AppleState();
    return state.answer ? *state.answer : AppleAnswerFromSetting();
}

bool AppleSignIn::IsPlatformSupported() {
    const auto& state = AppleState();
    if (state.supported) return *state.supported;
    return Settings::GetBool(SupportedSetting).value_or(true);
}

std::string AppleSignIn::User() { return Settings::GetOr(UserSetting, DefaultUser); }

AppleSignInAnswer AppleSignIn::AnswerProviderFlow() {
    ENGINE_ASSERT_MAIN_THREAD("AppleSignIn");
    ++AppleState().providerFlows;
    return Answer();
}

void AppleSignIn::SetAnswer(std::optional<AppleSignInAnswer> answer) { AppleState().answer = answer; }
void AppleSignIn::SetPlatformSupported(std::optional<bool> supported) { AppleState().supported = supported; }
int AppleSignIn::ProviderFlowCount() { return AppleState().providerFlows; }
int AppleSignIn::NativeDialogCount() { return AppleState().nativeDialogs; }
const std::string& AppleSignIn::LastNativeNonce() { return AppleState().lastNativeNonce; }

int AppleError::GetAuthorizationErrorCode() const { return domain_ == AuthorizationErrorDomain ? code_ : -1; }

PayloadDeserializer::LoginResponse PayloadDeserializer::DeserializeLoginWithAppleIdResponse(std::string_view payload) const {
    LoginResponse response;
    const auto unreadable = [&response] {
        response.credential.reset();
        response.error.emplace(-1, std::string(ApplePluginErrorDomain), "The sign-in answer could not be read.");
        return response;
    };
    const auto root = Engine::OutsideJson::ParseOrDiscarded(payload);
    if (root.is_discarded() || !root.is_object()) return unreadable();
    const auto success = root.find("success");
    if (success == root.end() || !success->is_boolean()) return unreadable();
    if (success->get<bool>()) {
        const auto credential = root.find("appleIdCredential");
        if (credential == root.end() || !credential->is_object()) return unreadable();
        const auto user = credential->find("user");
        auto identityToken = AppleBytesMember(*credential, "identityToken");
        auto authorizationCode = AppleBytesMember(*credential, "authorizationCode");
        if (user == credential->end() || !user->is_string() || !identityToken || !authorizationCode) return unreadable();
        response.credential = std::make_shared<AppleIDCredential>(user->get<std::string>(), std::move(*identityToken),
                                                                  std::move(*authorizationCode));
        return response;
    }
    const auto error = root.find("error");
    if (error == root.end() || !error->is_object()) return unreadable();
    const auto code = error->find("code");
    const auto domain = error->find("domain");
    const auto reason = error->find("localizedFailureReason");
    if (code == error->end() || !code->is_number_integer() || domain == error->end() || !domain->is_string() ||
        reason == error->end() || !reason->is_string())
        return unreadable();
    response.error.emplace(code->get<int>(), domain->get<std::string>(), reason->get<std::string>());
    return response;
}

AppleAuthManager::AppleAuthManager(std::shared_ptr<PayloadDeserializer> deserializer) : deserializer_(std::move(deserializer)) {
    if (!deserializer_) deserializer_ = std::make_shared<PayloadDeserializer>();
}

bool AppleAuthManager::IsCurrentPlatformSupported() { return AppleSignIn::IsPlatformSupported(); }

void AppleAuthManager::LoginWithAppleId(const AppleAuthLoginArgs& args, CredentialCallback success, ErrorCallback error) {
    ENGINE_ASSERT_MAIN_THREAD("AppleAuthManager");
    auto& state = AppleState();
    ++state.nativeDialogs;
    state.lastNativeNonce = args.nonce;
    const AppleSignInAnswer answer = IsCurrentPlatformSupported()
                                         ? AppleSignIn::Answer()
                                         : AppleSignInAnswer{AppleSignInAnswer::Kind::Error, AppleSignIn::UnknownErrorCode};
    pending_.push_back({AppleAnswerPayload(args, answer), std::move(success), std::move(error)});
}

void AppleAuthManager::Update() {
    ENGINE_ASSERT_MAIN_THREAD("AppleAuthManager");
    // Only locals from here on: a callback may destroy this manager.
    auto deserializer = deserializer_;
    auto arrived = std::move(pending_);
    pending_.clear();
    for (auto& login : arrived) {
        auto response = deserializer->DeserializeLoginWithAppleIdResponse(login.payload);
        if (response.credential) {
            if (login.success) login.success(std::move(response.credential));
        } else if (login.error) {
            login.error(*response.error);
        }
    }
}

}  // namespace Engine::Platform
