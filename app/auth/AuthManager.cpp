/*
 * Signs users in anonymously, with Google or with Apple, and refreshes tokens, links, unlinks,
 * reauthenticates and deletes through an identity provider. The public class forwards to a shared
 * implementation object, which running coroutines keep alive even after the public object is gone.
 * Google sign-in takes a credential from a native dialog, while Apple sign-in uses the identity
 * provider's own flow and keeps the native dialog for reauthentication. Google and Apple sign-ins
 * must end with a non-empty ID token to succeed. Their start times are remembered, so that a
 * recent sign-in spares the user another dialog before the account is deleted.
 */
#include "app/auth/AuthManager.h"

#include <string_view>

#include "app/auth/Nonce.h"
#include "app/system/PushAnalyticsCore.h"
#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/TimeSpan.h"
#include "engine/platform/AppleSignIn.h"
#include "engine/platform/GoogleSignIn.h"
#include "engine/platform/IdentityProvider.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::Auth {

using Engine::DateTime;
using Engine::Task;
using Engine::Platform::AppleAuthLoginArgs;
using Engine::Platform::AppleAuthManager;
using Engine::Platform::AppleError;
using Engine::Platform::AppleIDCredential;
using Engine::Platform::AppleLoginOptions;
using Engine::Platform::AppleSignIn;
using Engine::Platform::FederatedOAuthProvider;
using Engine::Platform::FederatedOAuthProviderData;
using Engine::Platform::GoogleAuthProvider;
using Engine::Platform::GoogleSignIn;
using Engine::Platform::ICredential;
using Engine::Platform::IdentityCredential;
using Engine::Platform::IdentityProvider;
using Engine::Platform::IdentityProviderException;
using Engine::Platform::IdentityUser;
using Engine::Platform::OAuthProvider;
using Engine::Platform::PayloadDeserializer;

namespace {

const Engine::TimeSpan ReauthenticationWindow = Engine::TimeSpan::FromMinutes(5);
constexpr int AppleNonceLength = 32;

// The earliest possible time, marked as UTC to match UtcNow(). Its distance from now is far beyond
// the reauthentication window, so a provider with no recorded sign-in is due at once.
DateTime NeverSignedIn() { return DateTime::SpecifyKind(DateTime::MinValue, Engine::DateTimeKind::Utc); }

// Failures are reported by kind and message only; messages of the stand-ins never carry tokens.
void LogAuthFailure(std::string_view step, const std::exception& error) {
    Brivel::R7Debug::LogWarning("AuthManager: " + std::string(step) + " failed: " + error.what());
}

// One native Apple login: its plug-in manager, the per-frame pump that lets the manager deliver
// its answer, and the completion the caller awaits. Only the caller's coroutine owns it.
struct AppleLogin {
    std::shared_ptr<AppleAuthManager> manager;
    Engine::PlayerLoopRegistration pump;
    Engine::TaskCompletionSource<std::shared_ptr<ICredential>> source;
};

}  // namespace

// Must be owned by a shared_ptr, since shared_from_this() throws otherwise. Each coroutine below
// stores that pointer in `self` as its first step; without it, `this` would dangle if the public
// object were destroyed during an await.
class AuthManager::Impl : public std::enable_shared_from_this<Impl> {
public:
    explicit Impl(std::shared_ptr<PushAnalyticsCore> core) : core_(std::move(core)) {}

    Task<std::optional<std::string>> SignInAnonymous(bool refreshForce);
    Task<std::optional<std::string>> SignInGoogle(bool isAlreadyLinked);
    Task<std::optional<std::string>> SignInApple(bool isAlreadyLinked);
    Task<std::pair<std::optional<std::string>, int>> RefreshProviderIdToken();
    Task<UnLinkResultType> UnlinkProvider(std::string providerIdString, bool forceUnlink);
    Task<bool> DeleteProviderUser();
    Task<bool> ReauthenticateProvider();
    SignInStatus GetSignInStatus() const;
    void Dispose();

private:
    Task<std::optional<IdentityCredential>> GetGoogleCredential();
    std::optional<FederatedOAuthProvider> CreateAppleProvider() const;
    Task<std::optional<IdentityCredential>> SignInWithApple();
    Task<std::shared_ptr<ICredential>> LoginWithAppleIdObservable(std::string rawNonce);

    Task<bool> SignInAsync(IdentityCredential credential, bool isAlreadyLinked);
    Task<bool> SignInAsync(FederatedOAuthProvider provider, bool isAlreadyLinked);
    Task<std::shared_ptr<IdentityUser>> ProviderSignInWithCredential(IdentityCredential credential);
    Task<std::shared_ptr<IdentityUser>> ProviderSignInWithProvider(FederatedOAuthProvider provider);
    Task<std::shared_ptr<IdentityUser>> ProviderLinkWithCredential(IdentityCredential credential);
    Task<std::shared_ptr<IdentityUser>> ProviderLinkWithProvider(FederatedOAuthProvider provider);
    template <class StartLink>
    Task<std::shared_ptr<IdentityUser>> LinkCurrentUser(std::string step, StartLink link);
    Task<void> SignInWithProviderToken();
    Task<std::optional<std::string>> GetProviderIdToken();
    Task<std::string> RefreshProviderIdTokenInternal(bool refresh);

    static std::shared_ptr<IdentityUser> CurrentUser() { return IdentityProvider::DefaultInstance().CurrentUser(); }

    std::shared_ptr<PushAnalyticsCore> core_;
    // Held in memory only, so with a new AuthManager both providers are due for reauthentication,
    // even if the user is still signed in from before.
    DateTime lastSignInTimeApple_ = NeverSignedIn();
    DateTime lastSignInTimeGoogle_ = NeverSignedIn();
};

// ---- sign-in

Task<std::optional<std::string>> AuthManager::Impl::SignInAnonymous(bool refreshForce) {
    auto self = shared_from_this();
    auto valid = core_->CheckValidAsync();
    // An invalid core gives null before the identity provider is touched.
    if (!co_await valid) co_return std::nullopt;
    try {
        auto signIn = IdentityProvider::DefaultInstance().SignInAnonymouslyAsync();
        auto result = co_await signIn;
        auto token = result.user->TokenAsync(refreshForce);
        // Awaiting inside the try block matters: a failure while fetching the token is caught and
        // logged here and becomes null, like a failed sign-in.
        co_return co_await token;
    } catch (const std::exception& e) {
        LogAuthFailure("the anonymous sign-in", e);
    }
    co_return std::nullopt;
}

// With `isAlreadyLinked` true the Google credential is first linked to the current user, so
// somebody must be signed in; with false it goes straight to the sign-in. Null stands for an
// invalid core, no chosen account, a failed link or a logged exception.
Task<std::optional<std::string>> AuthManager::Impl::SignInGoogle(bool isAlreadyLinked) {
    auto self = shared_from_this();
    auto valid = core_->CheckValidAsync();
    if (!co_await valid) co_return std::nullopt;
    try {
        auto choice = GetGoogleCredential();
        auto credential = co_await choice;
        if (!credential) co_return std::nullopt;
        // Taken after the dialog has answered, so the time spent choosing an account does not use
        // up the reauthentication window.
        lastSignInTimeGoogle_ = DateTime::UtcNow();
        auto signIn = SignInAsync(std::move(*credential), isAlreadyLinked);
        if (!co_await signIn) co_return std::nullopt;
        auto token = GetProviderIdToken();
        co_return co_await token;
    } catch (const std::exception& e) {
        LogAuthFailure("the Google sign-in", e);
    }
    co_return std::nullopt;
}

Task<std::optional<std::string>> AuthManager::Impl::SignInApple(bool isAlreadyLinked) {
    auto self = shared_from_this();
    // This test needs no await, so where Apple login is unavailable the call ends without waiting
    // for the core's check.
    if (!core_->AppleLoginAvailable()) co_return std::nullopt;
    auto valid = core_->CheckValidAsync();
    if (!co_await valid) co_return std::nullopt;
    try {
        auto provider = CreateAppleProvider();
        if (!provider) co_return std::nullopt;
        // Taken before the provider's flow starts, so time the user spends in that flow counts
        // towards the reauthentication window.
        lastSignInTimeApple_ = DateTime::UtcNow();
        auto signIn = SignInAsync(std::move(*provider), isAlreadyLinked);
        if (!co_await signIn) co_return std::nullopt;
        auto token = GetProviderIdToken();
        co_return co_await token;
    } catch (const std::exception& e) {
        LogAuthFailure("the Apple sign-in", e);
    }
    co_return std::nullopt;
}

Task<std::optional<IdentityCredential>> AuthManager::Impl::GetGoogleCredential() {
    auto self = shared_from_this();
    auto dialog = GoogleSignIn::DefaultInstance().SignIn();
    auto user = co_await dialog;
    // The plug-in stays signed out: the identity provider keeps the session.
    GoogleSignIn::DefaultInstance().SignOut();
    // Tested after the sign-out above, so the plug-in is signed out whether or not an account was
    // chosen. The ID token is then read from the user object still held here.
    if (!user) co_return std::nullopt;
    co_return GoogleAuthProvider::GetCredential(user->IdToken(), {});
}

std::optional<FederatedOAuthProvider> AuthManager::Impl::CreateAppleProvider() const {
    if (!core_->AppleLoginAvailable()) return std::nullopt;
    return FederatedOAuthProvider(FederatedOAuthProviderData{std::string(IdentityProvider::AppleProviderId)});
}

// Links (when asked) and then signs in with the same credential.
Task<bool> AuthManager::Impl::SignInAsync(IdentityCredential credential, bool isAlreadyLinked) {
    auto self = shared_from_this();
    if (isAlreadyLinked) {
        // Passes a copy, because the same credential is needed again for the sign-in below. A
        // failed link ends the method, and the sign-in is not attempted.
        auto link = ProviderLinkWithCredential(credential);
        if (!co_await link) co_return false;
    }
    auto signIn = ProviderSignInWithCredential(credential);
    if (!co_await signIn) co_return false;
    // Throws when there is no usable token, so false is not the only failure: the exception
    // reaches the catch block of the public sign-in method, which logs it and returns null.
    auto checkToken = SignInWithProviderToken();
    co_await checkToken;
    co_return true;
}

// Links or signs in through the provider's own flow.
Task<bool> AuthManager::Impl::SignInAsync(FederatedOAuthProvider provider, bool isAlreadyLinked) {
    auto self = shared_from_this();
    // Unlike the credential overload, this one either links or signs in, never both. The
    // conditional operator evaluates just the chosen side, so `provider` is moved once.
    auto flow = isAlreadyLinked ? ProviderLinkWithProvider(std::move(provider))
                                : ProviderSignInWithProvider(std::move(provider));
    auto user = co_await flow;
    if (!user) co_return false;
    auto checkToken = SignInWithProviderToken();
    co_await checkToken;
    co_return true;
}

Task<std::shared_ptr<IdentityUser>> AuthManager::Impl::ProviderSignInWithCredential(IdentityCredential credential) {
    auto self = shared_from_this();
    // Exceptions are not caught here. They pass through SignInAsync to the public sign-in method,
    // whereas a failed link is already logged and turned into null by LinkCurrentUser.
    auto signIn = IdentityProvider::DefaultInstance().SignInWithCredentialAsync(std::move(credential));
    co_return co_await signIn;
}

Task<std::shared_ptr<IdentityUser>> AuthManager::Impl::ProviderSignInWithProvider(FederatedOAuthProvider provider) {
    auto self = shared_from_this();
    auto signIn = IdentityProvider::DefaultInstance().SignInWithProviderAsync(std::move(provider));
    auto result = co_await signIn;
    co_return result.user;
}

// Links the signed-in user through `link`, which starts the link on that user; null when nobody
// is signed in or the link fails (the failure is logged under `step`).
template <class StartLink>
Task<std::shared_ptr<IdentityUser>> AuthManager::Impl::LinkCurrentUser(std::string step, StartLink link) {
    // `step` and `link` are taken by value so that they live in this coroutine's frame. The lambda
    // holds the credential or provider, and `step` is needed after the await if the link fails;
    // references to the caller's variables could dangle by then.
    auto self = shared_from_this();
    auto user = CurrentUser();
    if (!user) co_return nullptr;
    try {
        // The local shared pointer keeps the user object alive until the link has finished, even
        // if the current user changes meanwhile.
        auto linking = link(*user);
        auto result = co_await linking;
        co_return result.user;
    } catch (const std::exception& e) {
        LogAuthFailure(step, e);
    }
    co_return nullptr;
}

Task<std::shared_ptr<IdentityUser>> AuthManager::Impl::ProviderLinkWithCredential(IdentityCredential credential) {
    // Mutable so that the captured credential can be moved out, which makes the lambda good for
    // one call. LinkCurrentUser calls it at most once.
    auto link = [credential = std::move(credential)](IdentityUser& user) mutable {
        return user.LinkWithCredentialAsync(std::move(credential));
    };
    return LinkCurrentUser("linking with a credential", std::move(link));
}

Task<std::shared_ptr<IdentityUser>> AuthManager::Impl::ProviderLinkWithProvider(FederatedOAuthProvider provider) {
    auto link = [provider = std::move(provider)](IdentityUser& user) mutable {
        return user.LinkWithProviderAsync(std::move(provider));
    };
    return LinkCurrentUser("linking through the provider", std::move(link));
}

// Signs nobody in by itself: it forces a token refresh and throws when the result is empty. This
// is the last check of both SignInAsync overloads, so a sign-in without an ID token counts as
// failed.
Task<void> AuthManager::Impl::SignInWithProviderToken() {
    auto self = shared_from_this();
    auto refresh = RefreshProviderIdTokenInternal(true);
    const auto token = co_await refresh;
    if (token.empty()) throw Engine::InvalidOperationException("The identity provider's ID token is null.");
}

// Turns the empty string that stands for "no token" into null for the sign-in methods. It forces a
// refresh of its own, apart from the one made by the check in SignInAsync.
Task<std::optional<std::string>> AuthManager::Impl::GetProviderIdToken() {
    auto self = shared_from_this();
    auto refresh = RefreshProviderIdTokenInternal(true);
    auto token = co_await refresh;
    if (token.empty()) co_return std::nullopt;
    co_return token;
}

// Gives an empty string when nobody is signed in. A failing token request throws, and the callers
// decide what to make of it. `refresh` is handed to the identity provider, and the callers here
// pass true.
Task<std::string> AuthManager::Impl::RefreshProviderIdTokenInternal(bool refresh) {
    auto self = shared_from_this();
    auto user = CurrentUser();
    if (!user) co_return std::string();
    auto token = user->TokenAsync(refresh);
    co_return co_await token;
}

// ---- the native Apple dialog

Task<std::optional<IdentityCredential>> AuthManager::Impl::SignInWithApple() {
    auto self = shared_from_this();
    if (!core_->AppleLoginAvailable() || !AppleAuthManager::IsCurrentPlatformSupported()) co_return std::nullopt;
    std::string rawNonce = Nonce::GenerateRandomString(AppleNonceLength);
    // Passes a copy of the nonce, since the raw value is needed again for the credential below.
    auto login = LoginWithAppleIdObservable(rawNonce);
    const auto credential = co_await login;
    // The cast gives null both for a null answer and for another kind of credential, so one test
    // covers the two cases.
    const auto apple = std::dynamic_pointer_cast<AppleIDCredential>(credential);
    if (!apple) co_return std::nullopt;
    std::string idToken(apple->IdentityToken().begin(), apple->IdentityToken().end());
    // The authorization code fills the access-token place of the credential.
    std::string accessToken(apple->AuthorizationCode().begin(), apple->AuthorizationCode().end());
    // The dialog was given the hash; the credential carries the raw nonce.
    co_return OAuthProvider::GetCredential(std::string(IdentityProvider::AppleProviderId), std::move(idToken),
                                           std::move(rawNonce), std::move(accessToken));
}

// Makes the plug-in's callbacks awaitable: success sets the result of the completion source and an
// error sets its exception, and the coroutine waits on that source.
Task<std::shared_ptr<ICredential>> AuthManager::Impl::LoginWithAppleIdObservable(std::string rawNonce) {
    auto self = shared_from_this();
    auto login = std::make_shared<AppleLogin>();
    login->manager = std::make_shared<AppleAuthManager>(std::make_shared<PayloadDeserializer>());
    // The callbacks get a weak pointer because the login owns the manager they are given to. A
    // strong one could close a circle in which the login keeps itself alive.
    std::weak_ptr<AppleLogin> weak = login;
    login->pump = Engine::PlayerLoop::Register(Engine::FramePhase::Update, [weak] {
        // Locking keeps the login and its manager alive for the whole Update call. The answer may
        // arrive inside it and let the waiting coroutine finish and drop its own pointer.
        if (auto running = weak.lock()) running->manager->Update();
    });

    AppleAuthLoginArgs args;
    // The options field is a set of bits, so the two flags are cast to integers and combined.
    args.options = static_cast<std::int32_t>(AppleLoginOptions::IncludeFullName) |
                   static_cast<std::int32_t>(AppleLoginOptions::IncludeEmail);
    // Apple places this value in the identity token. The identity provider can hash the raw nonce
    // from the credential and compare the two, which ties the token to this one login.
    args.nonce = Nonce::GenerateSHA256NonceFromRawNonce(rawNonce);
    login->manager->LoginWithAppleId(
        args,
        [weak](std::shared_ptr<ICredential> credential) {
            if (auto running = weak.lock()) {
                // The pump stops before the source is completed, because completing it may resume
                // the waiting code; by then no further frame should drive this login. TrySetResult
                // leaves a source that is already completed as it is.
                running->pump.Dispose();
                running->source.TrySetResult(std::move(credential));
            }
        },
        [weak](const AppleError& error) {
            if (auto running = weak.lock()) {
                running->pump.Dispose();
                // A dialog closed by the user becomes a cancellation, so callers can tell it from
                // a real failure. Neither is caught in this class on the reauthentication path.
                if (error.GetAuthorizationErrorCode() == AppleSignIn::CanceledErrorCode)
                    running->source.TrySetException(Engine::OperationCanceledException(error.LocalizedFailureReason()));
                else
                    running->source.TrySetException(Engine::Exception(error.LocalizedFailureReason()));
            }
        });
    // `login` stays in this frame during the wait and is the lasting strong pointer. If the frame
    // is destroyed early, the weak pointers no longer lock and a late answer is dropped.
    auto answer = login->source.GetTask();
    co_return co_await answer;
}

// ---- tokens, status, unlink, reauthentication, deletion

Task<std::pair<std::optional<std::string>, int>> AuthManager::Impl::RefreshProviderIdToken() {
    auto self = shared_from_this();
    // Handlers are tried in order. Cancellation comes first and is left out of the log, then the
    // exception that carries a code, then the rest.
    try {
        auto refresh = RefreshProviderIdTokenInternal(true);
        auto token = co_await refresh;
        co_return std::pair<std::optional<std::string>, int>{std::move(token), 0};
    } catch (const Engine::OperationCanceledException&) {
    } catch (const IdentityProviderException& e) {
        LogAuthFailure("refreshing the ID token", e);
        co_return std::pair<std::optional<std::string>, int>{std::nullopt, e.ErrorCode()};
    } catch (const std::exception& e) {
        LogAuthFailure("refreshing the ID token", e);
    }
    co_return std::pair<std::optional<std::string>, int>{std::nullopt, 0};
}

// Combines flags from the current user's provider entries: a user with Google and Apple entries
// gets both. None can mean that nobody is signed in, but also a user who is not anonymous and has
// neither entry.
AuthManager::SignInStatus AuthManager::Impl::GetSignInStatus() const {
    auto user = CurrentUser();
    if (!user) return SignInStatus::None;
    SignInStatus status = user->IsAnonymous() ? SignInStatus::Anonymous : SignInStatus::None;
    for (const auto& entry : user->ProviderData())
        if (entry.providerId == IdentityProvider::GoogleProviderId) {
            status = status | SignInStatus::Google;
            break;
        }
    // Google is compared with the exact provider id, while Apple matches an id that contains the
    // lowercase word anywhere.
    for (const auto& entry : user->ProviderData())
        if (entry.providerId.find("apple") != std::string::npos) {
            status = status | SignInStatus::Apple;
            break;
        }
    return status;
}

Task<AuthManager::UnLinkResultType> AuthManager::Impl::UnlinkProvider(std::string providerIdString, bool forceUnlink) {
    auto self = shared_from_this();
    try {
        auto user = CurrentUser();
        if (!user) co_return UnLinkResultType::Error;
        // Works on its own copy of the list, so the count and the search below see the same
        // entries.
        const auto providers = user->ProviderData();
        // Keeps a user from losing the last provider unless the caller forces it. This comes
        // before the search, so a user with one entry who asks to unlink a different provider gets
        // LessProviderCount, not NotLinked.
        if (!forceUnlink && providers.size() <= 1) co_return UnLinkResultType::LessProviderCount;
        bool linked = false;
        for (const auto& entry : providers) linked = linked || entry.providerId == providerIdString;
        if (!linked) co_return UnLinkResultType::NotLinked;
        auto unlink = user->UnlinkAsync(providerIdString);
        co_await unlink;
        co_return UnLinkResultType::Success;
    } catch (const std::exception& e) {
        LogAuthFailure("unlinking a provider", e);
    }
    co_return UnLinkResultType::Error;
}

// Asks again for each linked provider whose sign-in is too old, so a user with both may see two
// dialogs. True also covers the case where nothing was due, and false means that a dialog gave no
// credential. Exceptions, including a cancelled Apple dialog, go on to the caller.
Task<bool> AuthManager::Impl::ReauthenticateProvider() {
    auto self = shared_from_this();
    auto user = CurrentUser();
    // With nobody signed in the status is None, so neither branch below runs and the null `user`
    // is not dereferenced.
    const SignInStatus status = GetSignInStatus();
    // The comparison is strict: a sign-in three minutes old, or exactly five, is accepted as it
    // is, while one of six minutes opens the dialog.
    if (HasFlag(status, SignInStatus::Google) && DateTime::UtcNow() - lastSignInTimeGoogle_ > ReauthenticationWindow) {
        auto choice = GetGoogleCredential();
        auto credential = co_await choice;
        if (!credential) co_return false;
        auto reauthenticate = user->ReauthenticateAsync(std::move(*credential));
        co_await reauthenticate;
    }
    if (HasFlag(status, SignInStatus::Apple) && DateTime::UtcNow() - lastSignInTimeApple_ > ReauthenticationWindow) {
        auto dialog = SignInWithApple();
        auto credential = co_await dialog;
        if (!credential) co_return false;
        auto reauthenticate = user->ReauthenticateAsync(std::move(*credential));
        co_await reauthenticate;
    }
    co_return true;
}

Task<bool> AuthManager::Impl::DeleteProviderUser() {
    auto self = shared_from_this();
    auto user = CurrentUser();
    if (!user) co_return false;
    // Has to succeed before the deletion; a false result leaves the account in place. The user was
    // fetched beforehand and is held here, so the deletion acts on that same object even after the
    // dialogs.
    auto reauthenticate = ReauthenticateProvider();
    if (!co_await reauthenticate) co_return false;
    auto deletion = user->DeleteAsync();
    co_await deletion;
    co_return true;
}

void AuthManager::Impl::Dispose() {
    // With an invalid core neither plug-in is touched. Otherwise both calls act on the default
    // instances, which are not owned by this object, so other code using them is affected too.
    if (!core_->IsValid()) return;
    IdentityProvider::ReleaseDefaultInstance();
    GoogleSignIn::DefaultInstance().Disconnect();
}

// ---- the facade

AuthManager::AuthManager(std::shared_ptr<PushAnalyticsCore> core) {
    // Checked here because the implementation uses the core without testing it for null.
    if (!core) throw Engine::ArgumentNullException("core");
    impl_ = std::make_shared<Impl>(std::move(core));
}

AuthManager::~AuthManager() {
    // An earlier explicit Dispose has set the flag, so the default instances are not released a
    // second time from here.
    if (!disposed_) Dispose();
}

Task<std::optional<std::string>> AuthManager::SignInAnonymous(bool refreshForce) { return impl_->SignInAnonymous(refreshForce); }
Task<std::optional<std::string>> AuthManager::SignInGoogle(bool isAlreadyLinked) { return impl_->SignInGoogle(isAlreadyLinked); }
Task<std::optional<std::string>> AuthManager::SignInApple(bool isAlreadyLinked) { return impl_->SignInApple(isAlreadyLinked); }
Task<std::pair<std::optional<std::string>, int>> AuthManager::RefreshProviderIdToken() { return impl_->RefreshProviderIdToken(); }
void AuthManager::SignOutProviderUser() { IdentityProvider::DefaultInstance().SignOut(); }
Task<AuthManager::UnLinkResultType> AuthManager::UnlinkProvider(std::string providerIdString, bool forceUnlink) {
    return impl_->UnlinkProvider(std::move(providerIdString), forceUnlink);
}
Task<bool> AuthManager::DeleteProviderUser() { return impl_->DeleteProviderUser(); }
AuthManager::SignInStatus AuthManager::GetSignInStatus() const { return impl_->GetSignInStatus(); }
Task<bool> AuthManager::ReauthenticateProvider() { return impl_->ReauthenticateProvider(); }

void AuthManager::Dispose() {
    // Set before the release: should that throw, the destructor does not repeat it. An exception
    // leaving a destructor would end the program.
    disposed_ = true;
    impl_->Dispose();
}

}  // namespace Tamsine::Auth
