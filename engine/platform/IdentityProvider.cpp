/*
 * Runs a local identity service: users sign in anonymously, with a credential or through a
 * provider's flow, then link, unlink, fetch tokens or get deleted. The public classes are thin and
 * forward to coroutines here, which start with BeginIdentityCall to wait a frame, raise a planned
 * failure and lock the store. Changes follow one pattern: copy the IdentityUserFile, edit the
 * copy, Commit it, so an error on the way leaves the stored users as they were. IdentityUser
 * handles carry a uid and look the user up on each use.
 */
#include "engine/platform/IdentityProvider.h"

#include <algorithm>
#include <array>
#include <utility>

#include <openssl/evp.h>

#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/platform/AppleSignIn.h"
#include "engine/platform/IdentityUserStore.h"
#include "engine/platform/StandInFiles.h"
#include "engine/platform/StandInTokens.h"
#include "engine/tasks/Tasks.h"

namespace Engine::Platform {

using Detail::IdentityUserFile;
using Detail::IdentityUserStore;
using Detail::StoredIdentityUser;

namespace {

constexpr std::size_t IdentityUidLength = 28;

// The default instance and the planned failures. The failures sit outside the instance, so they
// can be set before it exists and outlast ReleaseDefaultInstance; only shutdown clears them along
// with it.
struct IdentityProviderState {
    std::unique_ptr<IdentityProvider> instance;
    std::exception_ptr failNext;
    std::optional<std::int32_t> failNextRefresh;
    PlayerLoopRegistration shutdown;
};

IdentityProviderState& IdentityState() {
    static IdentityProviderState state;
    // Hooks into shutdown on first use, and anew when an earlier registration is no longer active.
    if (!state.shutdown.IsActive()) {
        state.shutdown = Application::OnShutdown([] {
            IdentityProvider::ReleaseDefaultInstance();
            IdentityState().failNext = nullptr;
            IdentityState().failNextRefresh.reset();
        });
    }
    return state;
}

std::string NewIdentityUid() {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string uid;
    while (uid.size() < IdentityUidLength) {
        // Bytes from 248 up are dropped, so one batch of 32 may fall short of the 28 characters;
        // the outer loop then draws another. Of the kept bytes, 61 maps to '9' and 62 wraps round
        // to 'A'.
        std::array<std::uint8_t, 32> bytes{};
        Random::GetSecureBytes(bytes);
        for (auto b : bytes)
            if (b < 248 && uid.size() < IdentityUidLength) uid += alphabet[b % 62];  // 248 = 4 * 62, no bias
    }
    return uid;
}

// Gives 64 lower-case digits, high half of each byte first: 0xAF becomes "af". The result is
// compared as text with the token's nonce, so the letter case matters.
std::string IdentitySha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0x0F];
    }
    return hex;
}

[[noreturn]] void ThrowIdentity(IdentityErrorCode code, std::string message) {
    throw IdentityProviderException(code, std::move(message));
}

// Taken when a call starts, so the failure belongs to that call whatever runs meanwhile.
std::exception_ptr TakeIdentityFailure() {
    // The exchange clears the slot, so one planned failure hits exactly one call.
    auto& state = IdentityState();
    return std::exchange(state.failNext, nullptr);
}

// What every asynchronous call does first: a frame passes, and a failure set for it is raised.
Task<std::shared_ptr<IdentityUserStore>> BeginIdentityCall(std::weak_ptr<IdentityUserStore> weak) {
    const auto failure = TakeIdentityFailure();
    co_await Tasks::NextFrame();
    // The planned failure comes before the store check, so it is raised even if the provider was
    // released during the frame.
    if (failure) std::rethrow_exception(failure);
    // Only a weak pointer is held over the wait, so a pending call does not keep a released store
    // alive. The strong pointer returned here then holds it for the rest of the call.
    auto store = weak.lock();
    if (!store || store->IsReleased()) ThrowIdentity(IdentityErrorCode::Failure, "The identity provider was released.");
    co_return store;
}

// Finds the user in a working copy of the file. The reference points into that copy: adding or
// erasing users can invalidate it, and edits through it count only after Commit.
StoredIdentityUser& RequireIdentityUser(IdentityUserFile& users, const std::string& uid) {
    auto* user = users.Find(uid);
    if (!user) ThrowIdentity(IdentityErrorCode::UserNotFound, "There is no such user.");
    return *user;
}

// Finds the user in the live store, for reading. The lock ends on return, so the reference is good
// only while another owner holds the store; do not use it across a Commit.
const StoredIdentityUser& RequireIdentityUser(const std::weak_ptr<IdentityUserStore>& weak, const std::string& uid) {
    auto store = weak.lock();
    if (!store || store->IsReleased()) ThrowIdentity(IdentityErrorCode::Failure, "The identity provider was released.");
    const auto* user = store->Users().Find(uid);
    if (!user) ThrowIdentity(IdentityErrorCode::UserNotFound, "There is no such user.");
    return *user;
}

bool IsKnownIdentityProvider(std::string_view providerId) {
    return providerId == IdentityProvider::GoogleProviderId || providerId == IdentityProvider::AppleProviderId;
}

// The provider account a credential proves.
Detail::StoredIdentityProvider IdentityVerifiedAccount(const IdentityCredential& credential) {
    if (!IsKnownIdentityProvider(credential.providerId))
        ThrowIdentity(IdentityErrorCode::InvalidCredential, "The credential names an unknown provider.");
    // The token must verify and must also name the same provider as the credential, so a valid
    // Google token cannot be presented under the Apple provider id.
    const auto claims = StandInTokens::Verify(credential.idToken);
    if (!claims || claims->provider != credential.providerId)
        ThrowIdentity(IdentityErrorCode::InvalidCredential, "The credential's ID token is not valid for its provider.");
    // The credential carries the raw nonce and the token its SHA-256 in hex, so the raw value is
    // hashed before comparing. An empty nonce is refused outright. For Google the nonce is not
    // looked at.
    if (credential.providerId == IdentityProvider::AppleProviderId &&
        (credential.rawNonce.empty() || IdentitySha256Hex(credential.rawNonce) != claims->nonce))
        ThrowIdentity(IdentityErrorCode::InvalidCredential, "The credential's nonce does not match its ID token.");
    return {credential.providerId, claims->user};
}

// The account the provider's own flow signs in; cancelled or failed as the dialog answers.
Detail::StoredIdentityProvider IdentityProviderFlowAccount(const FederatedOAuthProvider& provider) {
    // Only Apple has a flow here; Google has to come in through a credential and gets
    // NoSuchProvider.
    if (provider.ProviderId() != IdentityProvider::AppleProviderId)
        ThrowIdentity(IdentityErrorCode::NoSuchProvider, "The identity provider has no sign-in flow for that provider.");
    const auto answer = AppleSignIn::AnswerProviderFlow();
    switch (answer.kind) {
        case AppleSignInAnswer::Kind::Cancel:
            // A cancel has its own exception type, so callers can tell it from an
            // IdentityProviderException failure.
            throw OperationCanceledException("The user cancelled the sign-in.");
        case AppleSignInAnswer::Kind::Error:
            ThrowIdentity(IdentityErrorCode::Failure,
                          "The Apple sign-in failed with authorization error " + std::to_string(answer.errorCode) + ".");
        case AppleSignInAnswer::Kind::Success:
            break;
    }
    return {std::string(IdentityProvider::AppleProviderId), AppleSignIn::User()};
}

// Passes on a uid and no user data, so handles for the same user agree: an older one sees a later
// link, and reports UserNotFound once the user is deleted.
std::shared_ptr<IdentityUser> IdentityUserHandle(const std::shared_ptr<IdentityUserStore>& store, std::string uid) {
    return std::make_shared<IdentityUser>(store, std::move(uid));
}

// Signs in the user that has the account, or a new user with it.
std::shared_ptr<IdentityUser> IdentitySignInWithAccount(const std::shared_ptr<IdentityUserStore>& store,
                                                const Detail::StoredIdentityProvider& account) {
    // Works on a copy, so the stored users stay untouched until the single Commit below.
    IdentityUserFile next = store->Users();
    std::string uid;
    if (const auto* existing = next.FindByProvider(account.providerId, account.userId)) {
        // A returning account keeps its uid; only signInProvider changes, to the provider used
        // this time. The second lookup by uid gives the entry that can be edited.
        uid = existing->uid;
        next.Find(uid)->signInProvider = account.providerId;
    } else {
        StoredIdentityUser user;
        user.uid = NewIdentityUid();
        user.signInProvider = account.providerId;
        user.providers.push_back(account);
        // Copied out first, because the user is moved into the list on the next line.
        uid = user.uid;
        next.users.push_back(std::move(user));
    }
    next.currentUser = uid;
    store->Commit(std::move(next));
    return IdentityUserHandle(store, std::move(uid));
}

// Shared end of both link calls. On success the user keeps its uid, so an anonymous user becomes a
// full one without losing what is filed under that uid.
AuthResult IdentityLinkAccount(const std::shared_ptr<IdentityUserStore>& store, const std::string& uid,
                       const Detail::StoredIdentityProvider& account) {
    IdentityUserFile next = store->Users();
    auto& user = RequireIdentityUser(next, uid);
    // At most one account per provider: a second Google account is refused even if nobody else
    // uses it.
    for (const auto& linked : user.providers)
        if (linked.providerId == account.providerId)
            ThrowIdentity(IdentityErrorCode::ProviderAlreadyLinked, "The user already has an account of that provider.");
    // An account may belong to one user only; otherwise FindByProvider could not tell which user a
    // sign-in means.
    if (const auto* owner = next.FindByProvider(account.providerId, account.userId); owner && owner->uid != uid)
        ThrowIdentity(IdentityErrorCode::CredentialAlreadyInUse, "The account belongs to another user.");
    user.providers.push_back(account);
    // Any linked account ends the anonymous state, and unlinking it later does not bring that
    // state back.
    user.anonymous = false;
    user.signInProvider = account.providerId;
    store->Commit(std::move(next));
    return {IdentityUserHandle(store, uid)};
}

// Adds a fresh user on every call, even when an anonymous one is already current; the earlier user
// stays in the file.
Task<AuthResult> IdentitySignInAnonymously(std::weak_ptr<IdentityUserStore> weak) {
    auto begin = BeginIdentityCall(weak);
    auto store = co_await begin;
    IdentityUserFile next = store->Users();
    StoredIdentityUser user;
    user.uid = NewIdentityUid();
    user.anonymous = true;
    user.signInProvider = "anonymous";
    // Kept aside because the user is moved away before the uid is needed for currentUser and the
    // handle.
    const std::string uid = user.uid;
    next.users.push_back(std::move(user));
    next.currentUser = uid;
    store->Commit(std::move(next));
    co_return AuthResult{IdentityUserHandle(store, uid)};
}

// The arguments are taken by value since the coroutine goes on after the caller's statement has
// ended. The credential is checked only after the frame wait.
Task<std::shared_ptr<IdentityUser>> IdentitySignInWithCredential(std::weak_ptr<IdentityUserStore> weak,
                                                                 IdentityCredential credential) {
    auto begin = BeginIdentityCall(weak);
    auto store = co_await begin;
    const auto account = IdentityVerifiedAccount(credential);
    co_return IdentitySignInWithAccount(store, account);
}

Task<AuthResult> IdentitySignInWithProvider(std::weak_ptr<IdentityUserStore> weak, FederatedOAuthProvider provider) {
    auto begin = BeginIdentityCall(weak);
    auto store = co_await begin;
    const auto account = IdentityProviderFlowAccount(provider);
    co_return AuthResult{IdentitySignInWithAccount(store, account)};
}

Task<std::string> IdentityFetchToken(std::weak_ptr<IdentityUserStore> weak, std::string uid, bool forceRefresh) {
    // Taken before the wait, so the failure belongs to this call. An unforced call leaves it in
    // place for the next forced one. If a general failure is planned too, that one is raised, but
    // the refresh failure is used up as well.
    const auto refreshFailure = forceRefresh ? std::exchange(IdentityState().failNextRefresh, std::nullopt)
                                             : std::optional<std::int32_t>();
    auto begin = BeginIdentityCall(weak);
    auto store = co_await begin;
    if (refreshFailure)
        throw IdentityProviderException(*refreshFailure, "The token refresh failed with code " +
                                                             std::to_string(*refreshFailure) + ".");
    // The lookup comes before Tokens()[uid], which would otherwise create a cache entry for a user
    // that does not exist.
    const auto& user = RequireIdentityUser(weak, uid);
    auto& cached = store->Tokens()[uid];
    // A cached token is reused while its expiry lies ahead: with expiresAt 5000 it serves at 4999
    // and is replaced at 5000.
    if (forceRefresh || cached.token.empty() || cached.expiresAt <= StandInTokens::UnixNow()) {
        // The token names the uid as its user, not the provider's account, and the provider last
        // used to sign in or link.
        cached.token = StandInTokens::Issue(user.signInProvider, uid);
        cached.expiresAt = StandInTokens::UnixNow() + StandInTokens::LifetimeSeconds;
    }
    co_return cached.token;
}

Task<AuthResult> IdentityLinkWithCredential(std::weak_ptr<IdentityUserStore> weak, std::string uid,
                                            IdentityCredential credential) {
    auto begin = BeginIdentityCall(weak);
    auto store = co_await begin;
    // Called for its exception only: a missing user is reported ahead of any fault in the
    // credential. IdentityLinkAccount looks the user up again in its own copy.
    RequireIdentityUser(weak, uid);
    const auto account = IdentityVerifiedAccount(credential);
    co_return IdentityLinkAccount(store, uid, account);
}

Task<AuthResult> IdentityLinkWithProvider(std::weak_ptr<IdentityUserStore> weak, std::string uid,
                                          FederatedOAuthProvider provider) {
    auto begin = BeginIdentityCall(weak);
    auto store = co_await begin;
    // Checked before the provider's flow is asked, so a missing user does not use up a dialog
    // answer.
    RequireIdentityUser(weak, uid);
    const auto account = IdentityProviderFlowAccount(provider);
    co_return IdentityLinkAccount(store, uid, account);
}

// Proves that the credential belongs to this user and changes nothing: no Commit, no new current
// user, no new token.
Task<void> IdentityReauthenticate(std::weak_ptr<IdentityUserStore> weak, std::string uid, IdentityCredential credential) {
    auto begin = BeginIdentityCall(weak);
    auto store = co_await begin;
    const auto& user = RequireIdentityUser(weak, uid);
    const auto account = IdentityVerifiedAccount(credential);
    // Provider and account id must both match; another account of the same provider ends in
    // UserMismatch.
    const bool linked = std::any_of(user.providers.begin(), user.providers.end(), [&](const auto& entry) {
        return entry.providerId == account.providerId && entry.userId == account.userId;
    });
    if (!linked) ThrowIdentity(IdentityErrorCode::UserMismatch, "The credential is not one of this user's accounts.");
}

// Removes one linked account but keeps the user, even when no account is left.
Task<AuthResult> IdentityUnlink(std::weak_ptr<IdentityUserStore> weak, std::string uid, std::string providerId) {
    auto begin = BeginIdentityCall(weak);
    auto store = co_await begin;
    IdentityUserFile next = store->Users();
    auto& user = RequireIdentityUser(next, uid);
    const auto entry = std::find_if(user.providers.begin(), user.providers.end(),
                                    [&](const auto& linked) { return linked.providerId == providerId; });
    if (entry == user.providers.end())
        ThrowIdentity(IdentityErrorCode::NoSuchProvider, "The user has no account of that provider.");
    user.providers.erase(entry);
    // Only removing the provider in use needs a new choice: with Google and Apple linked and
    // Google in use, unlinking Google switches to Apple. With none left it becomes "none", or
    // "anonymous" if that flag is still set. The erase above has to come first, so front() is a
    // remaining account.
    if (user.signInProvider == providerId)
        user.signInProvider = user.providers.empty() ? (user.anonymous ? "anonymous" : "none") : user.providers.front().providerId;
    store->Commit(std::move(next));
    co_return AuthResult{IdentityUserHandle(store, uid)};
}

Task<void> IdentityDelete(std::weak_ptr<IdentityUserStore> weak, std::string uid) {
    auto begin = BeginIdentityCall(weak);
    auto store = co_await begin;
    IdentityUserFile next = store->Users();
    // The erase below would silently do nothing for an unknown uid; this turns that case into
    // UserNotFound.
    RequireIdentityUser(next, uid);
    std::erase_if(next.users, [&](const auto& user) { return user.uid == uid; });
    // Deleting a user other than the current one leaves the current one signed in.
    if (next.currentUser == uid) next.currentUser.reset();
    store->Commit(std::move(next));
    // Dropped after the Commit, so if that throws, the user keeps its cached token.
    store->Tokens().erase(uid);
}

}  // namespace

IdentityCredential GoogleAuthProvider::GetCredential(std::string idToken, std::string accessToken) {
    // The empty third field is the raw nonce, which is checked only for Apple.
    return {std::string(IdentityProvider::GoogleProviderId), std::move(idToken), {}, std::move(accessToken)};
}

IdentityCredential OAuthProvider::GetCredential(std::string providerId, std::string idToken, std::string rawNonce,
                                                std::string accessToken) {
    return {std::move(providerId), std::move(idToken), std::move(rawNonce), std::move(accessToken)};
}

// Reads the live store, so it throws once the user is deleted or the provider released.
bool IdentityUser::IsAnonymous() const { return RequireIdentityUser(store_, userId_).anonymous; }

// Returns copies, which stay usable after later links and unlinks but do not follow them.
std::vector<IdentityUserInfo> IdentityUser::ProviderData() const {
    std::vector<IdentityUserInfo> data;
    for (const auto& linked : RequireIdentityUser(store_, userId_).providers) data.push_back({linked.providerId, linked.userId});
    return data;
}

Task<std::string> IdentityUser::TokenAsync(bool forceRefresh) { return IdentityFetchToken(store_, userId_, forceRefresh); }

Task<AuthResult> IdentityUser::LinkWithCredentialAsync(IdentityCredential credential) {
    return IdentityLinkWithCredential(store_, userId_, std::move(credential));
}

Task<AuthResult> IdentityUser::LinkWithProviderAsync(FederatedOAuthProvider provider) {
    return IdentityLinkWithProvider(store_, userId_, std::move(provider));
}

Task<void> IdentityUser::ReauthenticateAsync(IdentityCredential credential) {
    return IdentityReauthenticate(store_, userId_, std::move(credential));
}

Task<AuthResult> IdentityUser::UnlinkAsync(std::string providerId) { return IdentityUnlink(store_, userId_, std::move(providerId)); }

Task<void> IdentityUser::DeleteAsync() { return IdentityDelete(store_, userId_); }

IdentityProvider::IdentityProvider(std::shared_ptr<IdentityUserStore> store) : store_(std::move(store)) {}

IdentityProvider::~IdentityProvider() = default;

// Creates the instance on first use and again after a release, each time over the same file path.
// References obtained before a release must not be used afterwards.
IdentityProvider& IdentityProvider::DefaultInstance() {
    ENGINE_ASSERT_MAIN_THREAD("IdentityProvider");
    auto& state = IdentityState();
    if (!state.instance)
        state.instance = std::make_unique<IdentityProvider>(
            std::make_shared<IdentityUserStore>(StandInFiles::Folder() / std::string(FileName)));
    return *state.instance;
}

bool IdentityProvider::HasDefaultInstance() { return IdentityState().instance != nullptr; }

void IdentityProvider::ReleaseDefaultInstance() {
    auto& state = IdentityState();
    if (!state.instance) return;
    // Marked as released before the instance goes: a running call may still own the store, so
    // destroying the provider alone would not stop the others from using it.
    state.instance->store_->Release();
    state.instance.reset();
}

// Null when nobody is signed in; otherwise a new handle each time, so compare users by uid and not
// by pointer.
std::shared_ptr<IdentityUser> IdentityProvider::CurrentUser() const {
    const auto& current = store_->Users().currentUser;
    if (!current) return nullptr;
    return IdentityUserHandle(store_, *current);
}

Task<AuthResult> IdentityProvider::SignInAnonymouslyAsync() { return IdentitySignInAnonymously(store_); }

Task<std::shared_ptr<IdentityUser>> IdentityProvider::SignInWithCredentialAsync(IdentityCredential credential) {
    return IdentitySignInWithCredential(store_, std::move(credential));
}

Task<AuthResult> IdentityProvider::SignInWithProviderAsync(FederatedOAuthProvider provider) {
    return IdentitySignInWithProvider(store_, std::move(provider));
}

// Ends the session but keeps the user, so signing in later with a linked account finds the same
// uid. With nobody signed in it returns before any Commit.
void IdentityProvider::SignOut() {
    if (!store_->Users().currentUser) return;
    IdentityUserFile next = store_->Users();
    next.currentUser.reset();
    store_->Commit(std::move(next));
}

void IdentityProvider::FailNextCall(std::int32_t errorCode) {
    FailNextCallWith(std::make_exception_ptr(
        IdentityProviderException(errorCode, "The identity provider failed with code " + std::to_string(errorCode) + ".")));
}

// Holds a single failure: a second call before it is taken replaces the first, and a null pointer
// cancels it.
void IdentityProvider::FailNextCallWith(std::exception_ptr error) { IdentityState().failNext = std::move(error); }

// Waits for the next TokenAsync with forceRefresh set; other calls pass it by.
void IdentityProvider::FailNextTokenRefresh(std::int32_t errorCode) { IdentityState().failNextRefresh = errorCode; }

}  // namespace Engine::Platform
