/*
 * Drives the identity provider through its public calls and checks three views of each result: the
 * user handle, the signed token and the JSON file on disk. The calls return tasks that move on as
 * the fixture's clock advances, so a test starts a call, steps frames until it ends, then reads a
 * result or an error code. The default instance is shared and reached through a static accessor,
 * and failures for a coming call are set through static functions too. Order therefore matters: a
 * failure is set before the call it should hit, and a credential is issued before the clock is
 * moved past its expiry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AppleSignIn.h"
#include "engine/platform/IdentityProvider.h"
#include "engine/platform/StandInTokens.h"
#include "engine/platform/token/IdentityToken.h"
#include "tests/support/LogCapture.h"

namespace Engine::Platform {
namespace {

namespace fs = std::filesystem;

// Gives the digest as 64 lower-case hex characters, high half of each byte first: 0x3C becomes
// "3c". Apple tokens here carry a nonce in this form, while the credential carries the raw text.
std::string HexSha256(std::string_view text) {
    unsigned char digest[32];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        static constexpr char digits[] = "0123456789abcdef";
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

// Keeps the permission bits alone, so the result compares directly with 0600 or 0700. A path that
// cannot be examined gives -1, which equals no mode, so a missing file fails the comparison.
int ModeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

class IdentityProviderTest : public testing::Test {
protected:
    // Steps the clock until the task ends, for at most 20 frames, so a task that hangs fails the
    // test instead of blocking it. A task that failed throws from Result(), so use this where
    // success is expected and ErrorCodeOf() where an error is.
    template <class T>
    T Run(const Task<T>& task) {
        for (int frame = 0; frame < 20 && !task.IsCompleted(); ++frame) clock.Advance();
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }

    // The code of the identity-provider error the task ended with; 0 when it did not fail so.
    template <class T>
    int ErrorCodeOf(const Task<T>& task) {
        for (int frame = 0; frame < 20 && !task.IsCompleted(); ++frame) clock.Advance();
        try {
            task.Result();
        } catch (const IdentityProviderException& e) {
            return e.ErrorCode();
        } catch (...) {
        }
        // A cancelled task or another kind of exception also ends here, so 0 alone does not prove
        // success. Tests that expect a cancellation look at IsCanceled() instead.
        return 0;
    }

    // Asks for the instance on each call instead of keeping a reference, so the first use after a
    // release works on the new instance.
    static IdentityProvider& Provider() { return IdentityProvider::DefaultInstance(); }
    // The account name is the user inside the token, so two credentials made for one name stand
    // for the same account even though each has its own token.
    static IdentityCredential Google(std::string_view account) {
        return GoogleAuthProvider::GetCredential(StandInTokens::Issue("google", account), "");
    }
    // The token holds the hash of the nonce and the credential holds the nonce itself. The
    // provider has to hash the second to compare it with the first, which is why both come from
    // one argument here.
    static IdentityCredential Apple(std::string_view user, const std::string& rawNonce) {
        return OAuthProvider::GetCredential("apple", StandInTokens::Issue("apple", user, HexSha256(rawNonce)), rawNonce, "code");
    }
    static FederatedOAuthProvider AppleFlow() { return FederatedOAuthProvider(FederatedOAuthProviderData("apple")); }

    fs::path UsersFile() const { return paths.persistentDataPath() / "platform" / "identity.json"; }
    // Reads the file again on each call, so it shows what has reached the disk and not what the
    // provider holds in memory. A missing or broken file makes the parse throw.
    nlohmann::json StoredUsers() const {
        std::ifstream in(UsersFile());
        return nlohmann::json::parse(in);
    }

    ScopedPaths paths;
    TestClock clock;
};

TEST_F(IdentityProviderTest, AnAnonymousUserIsKeptOwnerOnlyAndSurvivesARelease) {
    EXPECT_EQ(Provider().CurrentUser(), nullptr);
    const auto user = Run(Provider().SignInAnonymouslyAsync()).user;
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->IsAnonymous());
    EXPECT_TRUE(user->ProviderData().empty());
    EXPECT_EQ(user->UserId().size(), 28u);

    // The user file is readable and writable by its owner alone, and the folder can be entered by
    // its owner alone.
    EXPECT_EQ(ModeOf(UsersFile()), 0600);
    EXPECT_EQ(ModeOf(UsersFile().parent_path()), 0700);
    EXPECT_EQ(StoredUsers()["currentUser"], user->UserId());

    IdentityProvider::ReleaseDefaultInstance();
    // This has to come before the next Provider() call, which would make an instance again.
    EXPECT_FALSE(IdentityProvider::HasDefaultInstance());
    // The released instance's handles stop working; a new instance reads the same user back.
    EXPECT_THROW(user->IsAnonymous(), IdentityProviderException);
    const auto again = Provider().CurrentUser();
    ASSERT_TRUE(again);
    // UserId() still answers on the released handle, although IsAnonymous() throws, so the old id
    // can be compared with the one read back from disk.
    EXPECT_EQ(again->UserId(), user->UserId());
    EXPECT_TRUE(again->IsAnonymous());
    // Releasing twice, or with nothing made, is harmless.
    IdentityProvider::ReleaseDefaultInstance();
    IdentityProvider::ReleaseDefaultInstance();
}

TEST_F(IdentityProviderTest, IdTokensNameTheProviderAndUserAndLastAnHour) {
    const auto user = Run(Provider().SignInAnonymouslyAsync()).user;
    const std::string first = Run(user->TokenAsync(false));
    const auto claims = IdentityToken::Verify(first, Settings::Secret("IdpSecret"), StandInTokens::UnixNow());
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->provider, "anonymous");
    EXPECT_EQ(claims->user, user->UserId());
    // The comparison is exact to the second, so it holds only while the token clock stays on the
    // second in which the token was signed.
    EXPECT_EQ(claims->expiresAt, StandInTokens::UnixNow() + 3600);

    EXPECT_EQ(Run(user->TokenAsync(false)), first);
    // A token signed again within the same second would have the same claims and so the same
    // bytes. One second later the expiry moves from T+3600 to T+3601, and the forced token must
    // differ.
    clock.AdvanceRealTime(1);
    EXPECT_NE(Run(user->TokenAsync(true)), first);
    // Once the cached token has run out, a new one comes without asking.
    const std::string forced = Run(user->TokenAsync(false));
    // The forced token was signed at T+1 and runs out at T+3601. This step lands exactly on that
    // second, and a token is good only before its expiry, so the cached one can no longer be
    // handed out.
    clock.AdvanceRealTime(3600);
    EXPECT_NE(Run(user->TokenAsync(false)), forced);

    // The secret is the setting when one is given.
    setenv("PLUMETTA_IDPSECRET", "shared-with-the-server", 1);
    // The environment is changed first and the settings reloaded after it, both here and when the
    // variable is removed. The variable belongs to the whole process, so leaving it set would
    // change the secret for later tests.
    Settings::Reload();
    const std::string underSetting = Run(user->TokenAsync(true));
    unsetenv("PLUMETTA_IDPSECRET");
    Settings::Reload();
    EXPECT_TRUE(IdentityToken::Verify(underSetting, "shared-with-the-server", StandInTokens::UnixNow()));
}

TEST_F(IdentityProviderTest, LinkingMakesAnAnonymousUserAProviderUser) {
    const auto user = Run(Provider().SignInAnonymouslyAsync()).user;
    const auto linked = Run(user->LinkWithCredentialAsync(Google("a@example.com"))).user;
    // Linking keeps the user id, and the handle taken before the link sees the change as well, so
    // the checks below go on using it.
    EXPECT_EQ(linked->UserId(), user->UserId());
    EXPECT_FALSE(user->IsAnonymous());
    ASSERT_EQ(user->ProviderData().size(), 1u);
    EXPECT_EQ(user->ProviderData()[0].providerId, "google");
    EXPECT_EQ(user->ProviderData()[0].userId, "a@example.com");
    // Forced, so that the claims are built after the link and name the new provider.
    const auto claims = StandInTokens::Verify(Run(user->TokenAsync(true)));
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->provider, "google");

    // A second Google account, and a Google account of another user, do not link.
    EXPECT_EQ(ErrorCodeOf(user->LinkWithCredentialAsync(Google("b@example.com"))), 15);
    // The current user has a provider by now, so this sign-in makes a second user. Its link fails
    // with 10 because the account already belongs to the first, while 15 above means the user
    // already has an account of that provider.
    const auto other = Run(Provider().SignInAnonymouslyAsync()).user;
    EXPECT_EQ(ErrorCodeOf(other->LinkWithCredentialAsync(Google("a@example.com"))), 10);

    // Signing in with the account finds its user; an account nobody has makes a new one.
    const auto back = Run(Provider().SignInWithCredentialAsync(Google("a@example.com")));
    EXPECT_EQ(back->UserId(), user->UserId());
    EXPECT_EQ(Provider().CurrentUser()->UserId(), user->UserId());
    const auto fresh = Run(Provider().SignInWithCredentialAsync(Google("c@example.com")));
    EXPECT_NE(fresh->UserId(), user->UserId());
    EXPECT_FALSE(fresh->IsAnonymous());
    // The three are the linked user, the second anonymous one and the one made for the unknown
    // account. Signing back in added none.
    EXPECT_EQ(StoredUsers()["users"].size(), 3u);
}

// Starts from good credentials and changes one thing in each, so a refusal points at that one
// check. The refusals share code 4, which means the label is what tells the rows apart.
TEST_F(IdentityProviderTest, CredentialsAreChecked) {
    const std::string raw = "raw-nonce";
    IdentityCredential forged = Google("a@example.com");
    // The claims are well formed and unexpired, so the signature is the one thing left to refuse.
    forged.idToken = IdentityToken::Sign({"google", "a@example.com", StandInTokens::UnixNow() + 3600, ""}, "guessed");
    IdentityCredential wrongNonce = Apple("apple-user", raw);
    wrongNonce.rawNonce = "another";
    IdentityCredential hashedNonce = Apple("apple-user", raw);
    hashedNonce.rawNonce = HexSha256(raw);
    IdentityCredential crossed = Google("a@example.com");
    crossed.providerId = "apple";
    IdentityCredential unknownProvider = Google("a@example.com");
    unknownProvider.providerId = "example";
    // Issued now but used at the very end. It needs to be made before the clock moves, and checked
    // last, because the same step would also age the tokens in the table.
    const IdentityCredential expired = Google("a@example.com");

    struct Case {
        const char* what;
        IdentityCredential credential;
        int code;
    };
    const Case cases[] = {
        {"a Google token", Google("a@example.com"), 0},
        {"an Apple token with its raw nonce", Apple("apple-user", raw), 0},
        {"a token under another secret", forged, 4},
        {"the wrong raw nonce", wrongNonce, 4},
        {"the hashed nonce in place of the raw one", hashedNonce, 4},
        {"a Google token for Apple", crossed, 4},
        {"an unknown provider", unknownProvider, 4},
    };
    for (const auto& c : cases) {
        const auto task = Provider().SignInWithCredentialAsync(c.credential);
        EXPECT_EQ(ErrorCodeOf(task), c.code) << c.what;
    }
    clock.AdvanceRealTime(3600);
    EXPECT_EQ(ErrorCodeOf(Provider().SignInWithCredentialAsync(expired)), 4);
}

TEST_F(IdentityProviderTest, TheAppleFlowAnswersAsTheDialogDoes) {
    const auto user = Run(Provider().SignInWithProviderAsync(AppleFlow())).user;
    ASSERT_EQ(user->ProviderData().size(), 1u);
    EXPECT_EQ(user->ProviderData()[0].userId, AppleSignIn::DefaultUser);
    EXPECT_EQ(AppleSignIn::ProviderFlowCount(), 1);

    // A cancelled dialog ends the task as cancelled and not as an error, so it gets its own frames
    // here: Run() would throw on it and ErrorCodeOf() would return 0.
    AppleSignIn::SetAnswer(AppleSignInAnswer{AppleSignInAnswer::Kind::Cancel, 1001});
    auto cancelled = Provider().SignInWithProviderAsync(AppleFlow());
    for (int frame = 0; frame < 5; ++frame) clock.Advance();
    EXPECT_TRUE(cancelled.IsCanceled());

    AppleSignIn::SetAnswer(AppleSignInAnswer{AppleSignInAnswer::Kind::Error, 1004});
    // The dialog's own number, 1004, does not come through; the caller sees the provider's code 1.
    // A flow for a provider other than Apple gives 16 instead.
    EXPECT_EQ(ErrorCodeOf(Provider().SignInWithProviderAsync(AppleFlow())), 1);
    EXPECT_EQ(ErrorCodeOf(Provider().SignInWithProviderAsync(FederatedOAuthProvider(FederatedOAuthProviderData("google")))), 16);
    // Nothing but the first flow signed anybody in.
    EXPECT_EQ(StoredUsers()["users"].size(), 1u);
}

TEST_F(IdentityProviderTest, AFailureSetForTheNextCallHitsOnlyThatCall) {
    IdentityProvider::FailNextCall(17);
    auto failed = Provider().SignInAnonymouslyAsync();
    // Taken when the call starts: a call made meanwhile is not affected.
    auto meanwhile = Provider().SignInAnonymouslyAsync();
    EXPECT_EQ(ErrorCodeOf(failed), 17);
    EXPECT_TRUE(Run(meanwhile).user);

    // This is the user made by the call that ran meanwhile, since the failed one signed nobody in.
    const auto user = Provider().CurrentUser();
    IdentityProvider::FailNextCall(18);
    EXPECT_EQ(ErrorCodeOf(user->TokenAsync(true)), 18);
    EXPECT_FALSE(Run(user->TokenAsync(true)).empty());

    // Takes a whole exception where FailNextCall() takes a code, so a cancellation can be set too.
    // The user must still be there afterwards, because the deletion never happened.
    IdentityProvider::FailNextCallWith(std::make_exception_ptr(OperationCanceledException()));
    auto cancelled = user->DeleteAsync();
    for (int frame = 0; frame < 5; ++frame) clock.Advance();
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_TRUE(Provider().CurrentUser());
}

TEST_F(IdentityProviderTest, AFailureSetForTheNextTokenRefreshWaitsForAForcedRefresh) {
    const auto user = Run(Provider().SignInWithCredentialAsync(Google("a@example.com")));
    for (const int code : {14, 18, 3}) {
        SCOPED_TRACE(code);
        IdentityProvider::FailNextTokenRefresh(code);
        // Calls that refresh nothing pass it by: the cached token, a link.
        EXPECT_FALSE(Run(user->TokenAsync(false)).empty());
        Run(user->LinkWithCredentialAsync(Apple("apple-user", "n1")));
        EXPECT_EQ(ErrorCodeOf(user->TokenAsync(true)), code);
        EXPECT_FALSE(Run(user->TokenAsync(true)).empty());
        // Each round links Apple again, so it must be unlinked here. Otherwise the second round's
        // link would fail, as the user would already have an Apple account.
        Run(user->UnlinkAsync("apple"));
    }
}

TEST_F(IdentityProviderTest, UnlinkReauthenticateAndDelete) {
    const auto user = Run(Provider().SignInWithCredentialAsync(Google("a@example.com")));
    Run(user->LinkWithCredentialAsync(Apple("apple-user", "n1")));
    ASSERT_EQ(user->ProviderData().size(), 2u);

    Run(user->ReauthenticateAsync(Google("a@example.com")));
    // The nonce differs from the one used for linking. What has to match is the account, so a new
    // nonce passes while another Google account gives 19.
    Run(user->ReauthenticateAsync(Apple("apple-user", "n2")));
    EXPECT_EQ(ErrorCodeOf(user->ReauthenticateAsync(Google("b@example.com"))), 19);

    Run(user->UnlinkAsync("google"));
    ASSERT_EQ(user->ProviderData().size(), 1u);
    EXPECT_EQ(user->ProviderData()[0].providerId, "apple");
    // The account is already gone, so a second unlink reports 16. The user still has Apple, which
    // keeps it from being anonymous.
    EXPECT_EQ(ErrorCodeOf(user->UnlinkAsync("google")), 16);
    EXPECT_FALSE(user->IsAnonymous());

    Run(user->DeleteAsync());
    EXPECT_EQ(Provider().CurrentUser(), nullptr);
    EXPECT_TRUE(StoredUsers()["users"].empty());
    EXPECT_THROW(user->ProviderData(), IdentityProviderException);
    // The asynchronous calls on a deleted user report 14 through their task, whereas
    // ProviderData() above throws at once. ErrorCodeOf() can only see the error because the call
    // itself returns.
    EXPECT_EQ(ErrorCodeOf(user->TokenAsync(false)), 14);
    EXPECT_EQ(ErrorCodeOf(user->DeleteAsync()), 14);
}

TEST_F(IdentityProviderTest, SignOutKeepsTheUserForItsNextSignIn) {
    const auto user = Run(Provider().SignInWithCredentialAsync(Google("a@example.com")));
    Provider().SignOut();
    EXPECT_EQ(Provider().CurrentUser(), nullptr);
    EXPECT_TRUE(StoredUsers()["currentUser"].is_null());
    // Signing out with nobody signed in has no effect. The stored user stays, which is how the
    // next sign-in with the account finds the same id.
    Provider().SignOut();
    EXPECT_EQ(Run(Provider().SignInWithCredentialAsync(Google("a@example.com")))->UserId(), user->UserId());
}

TEST_F(IdentityProviderTest, AnUnreadableFileIsKeptAsideUnquoted) {
    fs::create_directories(UsersFile().parent_path());
    // This is valid JSON, but the "anonymous" member is a text. The file has to be in place before
    // the provider first looks for its user.
    std::ofstream(UsersFile()) << R"({"users": [{"uid": "secret-looking-uid", "anonymous": "yes"}]})";
    Testing::LogCapture log;
    EXPECT_EQ(Provider().CurrentUser(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "identity.json"));
    // The warning may name the file but not repeat its contents, which could identify a user.
    EXPECT_FALSE(log.Contains("secret-looking-uid"));
    EXPECT_TRUE(fs::exists(UsersFile().string() + ".unreadable"));

    // The next change writes a fresh file.
    Run(Provider().SignInAnonymouslyAsync());
    EXPECT_EQ(StoredUsers()["users"].size(), 1u);
}

TEST_F(IdentityProviderTest, AChangeThatCannotBeStoredChangesNothing) {
    Run(Provider().SignInAnonymouslyAsync());
    const auto before = Provider().CurrentUser()->UserId();
    // A folder where the file goes: the rename over it fails, for root too.
    fs::remove(UsersFile());
    fs::create_directories(UsersFile() / "in-the-way");
    auto failed = Provider().SignInAnonymouslyAsync();
    for (int frame = 0; frame < 5; ++frame) clock.Advance();
    EXPECT_TRUE(failed.IsFaulted());
    // A storage failure arrives as an IOException and not as a provider error, so ErrorCodeOf()
    // would answer 0 for it. The user signed in before stays current.
    EXPECT_THROW(failed.Result(), IOException);
    EXPECT_EQ(Provider().CurrentUser()->UserId(), before);
}

}  // namespace
}  // namespace Engine::Platform
