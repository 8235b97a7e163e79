/*
 * Plays the Google sign-in dialog, with all of its state in one process-wide GoogleSignInState.
 * SetConfiguration must come before SignIn, which picks its answer from SetAnswer or the setting,
 * waits a frame and then returns a user, returns null or throws. A chosen account is remembered in
 * the shared instance until SignOut, Disconnect or shutdown.
 */
#include "engine/platform/GoogleSignIn.h"

#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/Settings.h"
#include "engine/platform/StandInTokens.h"
#include "engine/tasks/Tasks.h"

namespace Engine::Platform {
namespace {

// Keeps the instance together with the counters and the configuration history, so that one
// shutdown hook can reset them all.
struct GoogleSignInState {
    GoogleSignIn instance;
    std::vector<GoogleSignInConfiguration> configurations;
    std::optional<GoogleSignInAnswer> answer;
    int dialogs = 0;
    int disconnects = 0;
    PlayerLoopRegistration shutdown;
};

GoogleSignInState& GoogleState() {
    static GoogleSignInState state;
    // Registers the hook on first use, and again on a later use if the registration is no longer
    // active. The state is emptied in place and not destroyed, so references from DefaultInstance
    // stay valid.
    if (!state.shutdown.IsActive()) {
        state.shutdown = Application::OnShutdown([] {
            auto& s = GoogleState();
            s.instance = GoogleSignIn();
            s.configurations.clear();
            s.answer.reset();
            s.dialogs = 0;
            s.disconnects = 0;
        });
    }
    return state;
}

// Any text other than "cancel", "error" or "error:..." is taken as the account name.
GoogleSignInAnswer GoogleAnswerFromSetting() {
    GoogleSignInAnswer answer;
    const std::string text = Settings::GetOr(GoogleSignIn::AnswerSetting, GoogleSignIn::DefaultAccount);
    if (text == "cancel") {
        answer.kind = GoogleSignInAnswer::Kind::Cancel;
    } else if (text == "error" || text.starts_with("error:")) {
        answer.kind = GoogleSignInAnswer::Kind::Error;
        answer.errorStatus = GoogleSignIn::InternalErrorStatus;
        // "error:" is 6 characters long: "error:12" parses "12" from offset 6, while "error" and
        // "error:" keep the internal error status.
        if (text.size() > 6) {
            int status = 0;
            const auto [end, error] = std::from_chars(text.data() + 6, text.data() + text.size(), status);
            // The whole rest must be a number; "error:12x" stops at the x, logs a warning and
            // keeps status 8.
            if (error == std::errc() && end == text.data() + text.size())
                answer.errorStatus = status;
            else
                Debug::LogWarning("The setting " + std::string(GoogleSignIn::AnswerSetting) +
                                  " names an error without a status number; the internal error is used.");
        }
    } else {
        answer.account = text;
    }
    return answer;
}

}  // namespace

GoogleSignIn& GoogleSignIn::DefaultInstance() {
    ENGINE_ASSERT_MAIN_THREAD("GoogleSignIn");
    return GoogleState().instance;
}

void GoogleSignIn::SetConfiguration(const GoogleSignInConfiguration& configuration) {
    ENGINE_ASSERT_MAIN_THREAD("GoogleSignIn");
    // Appends and never replaces: the last entry is the one in force, the others remain as
    // history.
    GoogleState().configurations.push_back(configuration);
}

const std::vector<GoogleSignInConfiguration>& GoogleSignIn::ConfigurationHistory() { return GoogleState().configurations; }

std::optional<GoogleSignInConfiguration> GoogleSignIn::Configuration() {
    const auto& history = GoogleState().configurations;
    if (history.empty()) return std::nullopt;
    return history.back();
}

Task<std::shared_ptr<GoogleSignInUser>> GoogleSignIn::SignIn() {
    ENGINE_ASSERT_MAIN_THREAD("GoogleSignIn");
    auto& state = GoogleState();
    if (state.configurations.empty())
        throw GoogleSignInException(DeveloperErrorStatus, "The Google sign-in plug-in was not configured.");
    // Counted only once a configuration exists, so a refused sign-in opens no dialog in the count.
    ++state.dialogs;
    // A copy taken before the frame wait, so a SetAnswer made meanwhile affects only later
    // sign-ins. An answer from SetAnswer is not used up and holds for further dialogs.
    const GoogleSignInAnswer answer = state.answer ? *state.answer : GoogleAnswerFromSetting();
    co_await Tasks::NextFrame();
    switch (answer.kind) {
        case GoogleSignInAnswer::Kind::Cancel:
            co_return nullptr;
        case GoogleSignInAnswer::Kind::Error:
            throw GoogleSignInException(answer.errorStatus,
                                        "The Google sign-in failed with status " + std::to_string(answer.errorStatus) + ".");
        case GoogleSignInAnswer::Kind::Account:
            break;
    }
    // The instance lives as long as the process; the shutdown hook only resets it.
    GoogleState().instance.signedIn_ = answer.account;
    co_return std::make_shared<GoogleSignInUser>(answer.account, StandInTokens::Issue("google", answer.account));
}

void GoogleSignIn::SignOut() { signedIn_.reset(); }

void GoogleSignIn::Disconnect() {
    signedIn_.reset();
    // Counts every call, also when nobody was signed in.
    ++GoogleState().disconnects;
}

void GoogleSignIn::SetAnswer(std::optional<GoogleSignInAnswer> answer) { GoogleState().answer = std::move(answer); }

int GoogleSignIn::DialogCount() { return GoogleState().dialogs; }

int GoogleSignIn::DisconnectCount() { return GoogleState().disconnects; }

}  // namespace Engine::Platform
