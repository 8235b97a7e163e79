#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/tasks/Task.h"

namespace Engine::Platform {

// How the Google sign-in plug-in is set up before its first sign-in.
struct GoogleSignInConfiguration {
    std::string webClientId;
    bool requestEmail = false;
    bool requestIdToken = false;
    bool useGameSignIn = false;
    bool requestAuthCode = false;
    bool forceTokenRefresh = false;
    bool requestProfile = false;
    bool hidePopups = false;
    std::string accountName;
    std::vector<std::string> additionalScopes;

    bool operator==(const GoogleSignInConfiguration&) const = default;
};

// The Google account chosen in the dialog.
class GoogleSignInUser {
public:
    GoogleSignInUser(std::string email, std::string idToken) : email_(std::move(email)), idToken_(std::move(idToken)) {}
    const std::string& Email() const { return email_; }
    // A token of the local identity stand-ins (IdentityToken) for the provider "google" and this
    // account, good for an hour on the wall clock. Never log it.
    const std::string& IdToken() const { return idToken_; }

private:
    std::string email_;
    std::string idToken_;
};

// A failed Google sign-in, with the plug-in's status code.
class GoogleSignInException : public Exception {
public:
    GoogleSignInException(int status, std::string message) : Exception(std::move(message)), status_(status) {}
    int Status() const noexcept { return status_; }

private:
    int status_;
};

// What the next dialogs answer: an account, no user (the user cancelled), or an error.
struct GoogleSignInAnswer {
    enum class Kind { Account, Cancel, Error };
    Kind kind = Kind::Account;
    std::string account;
    int errorStatus = 0;
};

// The stand-in for the Google sign-in plug-in. Its dialog answers one frame after SignIn is
// called, from the setting AnswerSetting ("GoogleSignInAnswer"): an account name (the default is
// DefaultAccount), "cancel", or "error" / "error:STATUS" (status 8, internal error, by default).
// A sign-in before Configuration was set is an error too. Main thread only.
class GoogleSignIn {
public:
    static constexpr std::string_view AnswerSetting = "GoogleSignInAnswer";
    static constexpr std::string_view DefaultAccount = "player@example.com";
    static constexpr int InternalErrorStatus = 8;
    static constexpr int DeveloperErrorStatus = 10;

    static GoogleSignIn& DefaultInstance();

    static void SetConfiguration(const GoogleSignInConfiguration& configuration);
    // Every configuration given so far, in order, until the engine shuts down.
    static const std::vector<GoogleSignInConfiguration>& ConfigurationHistory();
    static std::optional<GoogleSignInConfiguration> Configuration();

    // The chosen account, or null when the user cancelled; GoogleSignInException for an error.
    Task<std::shared_ptr<GoogleSignInUser>> SignIn();
    void SignOut();
    // Forgets the app's grant; harmless when nothing signed in.
    void Disconnect();

    bool IsSignedIn() const { return signedIn_.has_value(); }

    // Test hooks, reset when the engine shuts down.
    static void SetAnswer(std::optional<GoogleSignInAnswer> answer);
    static int DialogCount();
    static int DisconnectCount();

private:
    std::optional<std::string> signedIn_;
};

}  // namespace Engine::Platform
