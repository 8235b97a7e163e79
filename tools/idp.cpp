// idp: runs one AuthManager over the local identity stand-ins under the test clock, from a script
// on stdin, one command per line. Apple login is on and the client package usable. Frames take no
// time: only `advance` moves the clocks.
//
//   google-choice ACCOUNT|cancel|error CODE   how the next Google dialogs answer
//   apple-answer ok|cancel|error CODE         how the next Apple dialogs answer
//   fail-next CODE                            the identity provider's next call fails with CODE
//   advance SECONDS                           the clocks move on
//   signout                                   signs the provider user out
//   anonymous | google [link] | apple [link]  prints `token` or `null`
//   status                                    prints the SignInStatus number
//   unlink google|apple [force]               prints the UnLinkResultType member name
//   refresh                                   prints `token CODE`, `empty CODE` or `null CODE`
//   delete                                    prints `true`, `false`, `cancelled` or `error`
//
// Tokens themselves are never printed. Bad arguments: one line on stderr, exit 2.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/auth/AuthManager.h"
#include "app/system/PushAnalyticsCore.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AppleSignIn.h"
#include "engine/platform/ClientPackage.h"
#include "engine/platform/GoogleSignIn.h"
#include "engine/platform/IdentityProvider.h"
#include "tools/ToolSupport.h"

namespace {

using Tamsine::Auth::AuthManager;
namespace Platform = Engine::Platform;

constexpr const char* Usage =
    "usage: idp < SCRIPT\n"
    "Runs one AuthManager over the local identity stand-ins; one command per line:\n"
    "  google-choice ACCOUNT|cancel|error CODE   apple-answer ok|cancel|error CODE\n"
    "  fail-next CODE   advance SECONDS   signout\n"
    "  anonymous | google [link] | apple [link]  -> token | null\n"
    "  status -> the SignInStatus number         unlink google|apple [force] -> UnLinkResultType\n"
    "  refresh -> token|empty|null CODE          delete -> true|false|cancelled|error\n";

// A frame budget per command; the stand-ins answer within a few frames.
constexpr int MaxFramesPerCommand = 1000;
constexpr double MaxAdvanceSeconds = 100.0 * 365 * 24 * 3600;

// Thrown for a script line that can't be run as written. The loop in main catches this type alone
// and adds the line number, so a message thrown as another type would lose both the number and
// exit code 2.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Accepts a decimal int that fills the whole text. "12x" stops at the x and is refused by the end
// check, an empty text or a value beyond int sets the error, and "-5" passes, so a caller that
// needs a positive code checks that itself.
int ParseCode(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) throw Malformed("not a whole number: " + text);
    return value;
}

class ScriptRunner {
public:
    // The dependency answer is set before Initialize so that it is in place when the core starts,
    // and the manager is built last because it takes the core.
    ScriptRunner() {
        Platform::ClientPackage::SetDependencyAnswer(Platform::ClientPackage::DependencyAnswer{});
        core_ = std::make_shared<Tamsine::PushAnalyticsCore>("local-web-client", false, true);
        core_->Initialize();
        auth_ = std::make_unique<AuthManager>(core_);
    }

    // Releases in the reverse order of construction: the manager goes before this runner's hold on
    // the core.
    ~ScriptRunner() {
        auth_.reset();
        core_.reset();
    }

    // Needs at least one word, since front() on an empty vector is undefined; main skips blank
    // lines for that reason.
    void Run(const std::vector<std::string>& words) {
        const std::string& command = words.front();
        const auto arguments = words.size() - 1;
        // Bounds the argument count, both ends included. Each branch calls it before it reads
        // words[1] or words[2], which are not range-checked themselves.
        const auto expect = [&](std::size_t least, std::size_t most) {
            if (arguments < least || arguments > most) throw Malformed("wrong number of arguments for " + command);
        };
        if (command == "google-choice") {
            expect(1, 2);
            Platform::GoogleSignInAnswer answer;
            // The words cancel and error are reserved here, so neither can be given as an account
            // name.
            if (words[1] == "cancel" && arguments == 1) {
                answer.kind = Platform::GoogleSignInAnswer::Kind::Cancel;
            } else if (words[1] == "error") {
                expect(2, 2);
                answer.kind = Platform::GoogleSignInAnswer::Kind::Error;
                answer.errorStatus = ParseCode(words[2]);
            } else {
                // Narrows the earlier limit of two: "google-choice cancel 5" fails the test for a
                // lone cancel, lands here and is refused for its count instead of choosing an
                // account called cancel.
                expect(1, 1);
                answer.account = words[1];
            }
            Platform::GoogleSignIn::SetAnswer(answer);
        } else if (command == "apple-answer") {
            expect(1, 2);
            Platform::AppleSignInAnswer answer;
            if (words[1] == "ok" && arguments == 1) {
                answer.kind = Platform::AppleSignInAnswer::Kind::Success;
            } else if (words[1] == "cancel" && arguments == 1) {
                answer.kind = Platform::AppleSignInAnswer::Kind::Cancel;
                answer.errorCode = Platform::AppleSignIn::CanceledErrorCode;
            } else if (words[1] == "error") {
                expect(2, 2);
                answer.errorCode = ParseCode(words[2]);
                // An error that carries the cancellation code becomes a Cancel, so "error CODE"
                // with that code gives the same answer as "cancel".
                answer.kind = answer.errorCode == Platform::AppleSignIn::CanceledErrorCode
                                  ? Platform::AppleSignInAnswer::Kind::Cancel
                                  : Platform::AppleSignInAnswer::Kind::Error;
            } else {
                throw Malformed("apple-answer takes ok, cancel or error CODE");
            }
            Platform::AppleSignIn::SetAnswer(answer);
        } else if (command == "fail-next") {
            expect(1, 1);
            const int code = ParseCode(words[1]);
            // ParseCode lets zero and negative numbers through, so they are stopped here.
            if (code <= 0) throw Malformed("the failure code must be positive");
            Platform::IdentityProvider::FailNextCall(code);
        } else if (command == "advance") {
            expect(1, 1);
            double seconds = 0;
            const auto& text = words[1];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            // from_chars also reads "inf" and "nan". The finite check is needed for nan above all,
            // because both range comparisons are false for it. Exponents are fine: "1e3" advances
            // 1000 seconds.
            if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0 ||
                seconds > MaxAdvanceSeconds)
                throw Malformed("advance takes a number of seconds from 0 to 100 years");
            clock_.AdvanceRealTime(seconds);
            // A frame of zero length after the jump, the same step Settle uses, so a frame runs at
            // the new time before the next command is read.
            clock_.Advance(0);
        } else if (command == "signout") {
            expect(0, 0);
            auth_->SignOutProviderUser();
        } else if (command == "anonymous") {
            expect(0, 0);
            PrintToken(Await(auth_->SignInAnonymous(false)));
        } else if (command == "google" || command == "apple") {
            expect(0, 1);
            if (arguments == 1 && words[1] != "link") throw Malformed(command + " takes only \"link\"");
            const bool link = arguments == 1;
            // Just one of the two sign-ins is started, and link is passed to whichever it is.
            PrintToken(Await(command == "google" ? auth_->SignInGoogle(link) : auth_->SignInApple(link)));
        } else if (command == "status") {
            expect(0, 0);
            std::printf("%d\n", static_cast<int>(auth_->GetSignInStatus()));
        } else if (command == "unlink") {
            expect(1, 2);
            if (words[1] != "google" && words[1] != "apple") throw Malformed("unlink takes google or apple");
            if (arguments == 2 && words[2] != "force") throw Malformed("unlink takes only \"force\" after the provider");
            const std::string providerId(words[1] == "google" ? Platform::IdentityProvider::GoogleProviderId
                                                              : Platform::IdentityProvider::AppleProviderId);
            const auto result = Await(auth_->UnlinkProvider(providerId, arguments == 2));
            std::printf("%s\n", Engine::Enums::ToString(result).c_str());
        } else if (command == "refresh") {
            expect(0, 0);
            const auto [token, code] = Await(auth_->RefreshProviderIdToken());
            // Keeps a missing token apart from an empty one, which PrintToken would merge. The
            // code is printed in all three cases.
            std::printf("%s %d\n", !token ? "null" : token->empty() ? "empty" : "token", code);
        } else if (command == "delete") {
            expect(0, 0);
            // Uses Settle rather than Await because cancellation and failure are outcomes to print
            // here. Result is read only once both have been ruled out.
            auto task = auth_->DeleteProviderUser();
            Settle(task);
            if (task.IsCanceled())
                std::puts("cancelled");
            else if (task.IsFaulted())
                std::puts("error");
            else
                std::puts(task.Result() ? "true" : "false");
        } else {
            throw Malformed("unknown command " + command);
        }
        // Pushes the answer out before the next line is read, so a program driving this through a
        // pipe sees it at once.
        std::fflush(stdout);
    }

private:
    template <class T>
    void Settle(const Engine::Task<T>& task) {
        // Completion is tested before each frame, so a task that is already done costs none.
        // Advance(0) moves no time: a task waiting for time to pass would use up the budget and
        // end the run with exit code 1.
        for (int frame = 0; frame < MaxFramesPerCommand && !task.IsCompleted(); ++frame) clock_.Advance(0);
        if (!task.IsCompleted()) {
            std::fprintf(stderr, "idp: the command did not finish\n");
            std::exit(1);
        }
    }

    // Returns the value of a finished task. Result is never asked for earlier, as Settle either
    // sees the task completed or exits the process.
    template <class T>
    T Await(const Engine::Task<T>& task) {
        Settle(task);
        return task.Result();
    }

    // Prints null for an empty token as well as for a missing one.
    static void PrintToken(const std::optional<std::string>& token) {
        std::puts(token && !token->empty() ? "token" : "null");
    }

    // Declared first so that it is built before the core and manager and destroyed after them.
    Engine::TestClock clock_;
    std::shared_ptr<Tamsine::PushAnalyticsCore> core_;
    std::unique_ptr<AuthManager> auth_;
};

}  // namespace

int main(int argc, char** argv) {
    // The first argument settles the run: help returns 0 and anything else returns 2, so the loop
    // body never runs twice and no script is read.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        std::fprintf(stderr, "idp: unknown argument %s (see idp --help)\n", argv[i]);
        return 2;
    }
    ScriptRunner runner;
    std::string line;
    int lineNumber = 0;
    while (std::getline(std::cin, line)) {
        // Counted before blank lines are skipped, so the number in an error message matches the
        // line in the script.
        ++lineNumber;
        const auto words = Tools::Words(line);
        if (words.empty()) continue;
        try {
            runner.Run(words);
        } catch (const Malformed& e) {
            std::fflush(stdout);
            std::fprintf(stderr, "idp: line %d: %s\n", lineNumber, e.what());
            // The first malformed line ends the run. Commands before it have already taken effect
            // and printed their answers.
            return 2;
        }
    }
    return 0;
}
