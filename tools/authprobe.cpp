// authprobe: the account half of the app (the preference store of PLUMETTA_DATA, an account model
// speaking "ja", a UserAuth over the identity stand-ins and a session) against an in-process local
// server, under the test clock, driven by a script on stdin.
//
//   authprobe < SCRIPT
//
// Frames last 1/60 s; each first waits, at most 5 s, until no call is in flight and the posted
// work is drained. The server keeps time on the same clock. One command per line (blank lines and
// lines starting with # are skipped):
//   signup                                 -> signup OK RESULT TODAY LIMIT CLOSED
//   signin                                 -> signin RESULT CODE   (RESULT null without an answer)
//   provider google|apple                  -> provider token|null
//   link google|apple                      -> link RESULT
//   unlink google|apple [force] [notify]   -> unlink RESULT
//   wakeup [N]                             N wake-up calls at once, each -> wakeup ok|error MESSAGECODE
//   advance SECONDS                        one frame of that many seconds
//   state                                  -> state uid=F jwt=F temp=F account=true|false
//                                             (F: 12 hex digits of the value's SHA-256, - when empty)
//   server next SignUp|SignIn|RefreshAccessToken|Link RESULT
//   server token-lifetime S | server unlink google|apple | server elsewhere | server suspend |
//   server ban
//   idp google-choice ACCOUNT|cancel|error CODE | idp apple-answer ok|cancel|error CODE |
//   idp fail-next CODE | idp signout
// Events as they happen: rpc METHOD (each AuthService call the server received), token +S (each
// access token installed: seconds from the client's now to its expiry), refresh-result NAME,
// provider-error CODE. No credential is ever printed.
// Exit codes: 0 done, 1 the app or the engine failed, 2 a bad argument or a malformed line.

#include <openssl/evp.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/auth/AuthManager.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/user/AccountModel.h"
#include "app/user/UserAuth.h"
#include "app/utility/device/DeviceIdWrapper.h"
#include "app/utility/time/TimeUtility.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AppleSignIn.h"
#include "engine/platform/ClientPackage.h"
#include "engine/platform/GoogleSignIn.h"
#include "engine/platform/IdentityProvider.h"
#include "engine/rx/Disposable.h"
#include "framework/core/SecureKey.h"
#include "framework/net/AuthServiceRpcClient.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/ITime.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"
#include "localserver/AccountStore.h"
#include "localserver/AuthServiceHandler.h"
#include "localserver/Server.h"
#include "proto/auth.pb.h"
#include "tools/CallStartRecorder.h"
#include "tools/ToolSupport.h"

namespace {

namespace Platform = Engine::Platform;
using Tamsine::Auth::AuthManager;

// The command list here is written by hand and has to be kept in step with the branches of Run,
// RunServer and RunIdp, whose error messages send the reader to --help.
constexpr const char* Usage =
    "usage: authprobe < SCRIPT\n"
    "\n"
    "Runs the account half of the app against an in-process local server under the test clock.\n"
    "Commands, one per line:\n"
    "  signup | signin | provider google|apple | link google|apple |\n"
    "  unlink google|apple [force] [notify] | wakeup [N] | advance SECONDS | state |\n"
    "  server next SignUp|SignIn|RefreshAccessToken|Link RESULT | server token-lifetime S |\n"
    "  server unlink google|apple | server elsewhere | server suspend | server ban |\n"
    "  idp google-choice ACCOUNT|cancel|error CODE | idp apple-answer ok|cancel|error CODE |\n"
    "  idp fail-next CODE | idp signout\n"
    "Events: rpc METHOD, token +S, refresh-result NAME, provider-error CODE.\n";

constexpr double FrameSeconds = 1.0 / 60.0;
constexpr double SettleSeconds = 5.0;
// The most frames one command may wait: 3000 frames of 1/60 s, so 50 seconds of test-clock time.
// Await and WakeUp throw when it runs out, which ends the probe instead of hanging it.
constexpr int CommandFrameLimit = 3000;
constexpr int MaxWakeups = 1000;
// Ten years of 366 days, 316224000 seconds.
constexpr double MaxAdvanceSeconds = 10.0 * 366 * 24 * 3600;
constexpr const char* ElsewhereDevice = "authprobe-other-device";

// The BadLine type given to RunScriptProbe. It does not derive from std::exception, so
// RunScriptLines tells a badly written line (exit 2) from a failure of the app or the engine (exit
// 1).
struct Malformed {
    std::string message;
};

// Ticks since the Unix epoch divided by the ticks in a millisecond; the integer division drops any
// fraction of a millisecond. The server's clock is both started from and later set to this value.
std::int64_t WallUnixMillisOfAuthProbe() {
    return (Engine::Clocks::WallTicks() - Engine::Clocks::UnixEpochTicks) / (Engine::Clocks::TicksPerSecond / 1000);
}

// The client core's clock: the app's server-adjusted now.
class AuthProbeTime final : public Brivel::Net::ITime {
public:
    std::int64_t GetCurrentUnixTimestampMillis() override { return Tamsine::TimeUtility::GetCurrentUnixTimestampMillis(); }
};

// The first 12 hex digits of the value's SHA-256; "-" for an empty value.
std::string Fingerprint(const std::string& value) {
    // Without this an empty value would get the digest of no bytes, which looks like any other
    // fingerprint, and state could not show that nothing is stored.
    if (value.empty()) return "-";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(value.data(), value.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw Engine::InvalidOperationException("SHA-256 failed");
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    // Six bytes at two digits each make the 12 digits. A byte 0x3f gives '3' from its high half
    // and 'f' from its low half.
    for (unsigned int i = 0; i < 6 && i < size; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0f];
    }
    return text;
}

// The whole text must be the number: from_chars takes no leading space or plus sign, "12x" stops
// short of the end, and an empty text is an error. The range is checked while the value is still a
// long, and the bounds callers pass all fit an int.
int ParseInt(const std::string& text, long low, long high, const std::string& what) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw Malformed{what + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        ": " + text};
    return static_cast<int>(value);
}

bool IsProvider(const std::string& word) { return word == "google" || word == "apple"; }

// A result of an enumeration, by its name or as a number from 0 to 1000 (values this client does
// not know included).
template <class Enum>
int ParseResultOf(const std::string& text, bool (*parse)(const std::string&, Enum*)) {
    // The name is tried first and the number after it, so a script may use either. "7x" and "-1"
    // pass neither way and are refused.
    Enum value{};
    if (parse(text, &value)) return static_cast<int>(value);
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size() && number >= 0 && number <= 1000) return number;
    throw Malformed{"not a result: " + text};
}

// Each response has its own enumeration, so the method decides which set of names the text is
// looked up in. A method that is not one of these four is refused here.
int ParseResult(const std::string& method, const std::string& text) {
    if (method == "SignUp")
        return ParseResultOf<pb::SignUpResponse::ResultType>(text, &pb::SignUpResponse::ResultType_Parse);
    if (method == "SignIn")
        return ParseResultOf<pb::SignInResponse::ResultType>(text, &pb::SignInResponse::ResultType_Parse);
    if (method == "RefreshAccessToken")
        return ParseResultOf<pb::RefreshAccessTokenResponse::ResultType>(text,
                                                                         &pb::RefreshAccessTokenResponse::ResultType_Parse);
    if (method == "Link") return ParseResultOf<pb::LinkResponse::ResultType>(text, &pb::LinkResponse::ResultType_Parse);
    throw Malformed{"server next takes SignUp, SignIn, RefreshAccessToken or Link: " + method};
}

template <class Enum, class NameOf>
std::string NameOrNumber(int value, NameOf nameOf) {
    // The generated name functions return an empty string for a value the enumeration lacks; such
    // a value is printed as its number, the same form ParseResultOf accepts.
    const std::string name = nameOf(static_cast<Enum>(value));
    return name.empty() ? std::to_string(value) : name;
}

class AuthProbe {
public:
    AuthProbe() {
        // This answer is static state that outlives the probe, so the destructor takes it back
        // with nullopt. It is set before the push core is initialized below.
        Platform::ClientPackage::SetDependencyAnswer(Platform::ClientPackage::DependencyAnswer{});
        LocalServer::ServerOptions options;
        // A manual clock stands still until it is told to move. It starts at the test clock's wall
        // time, which is already in force because clock_ is the first member, and Frame moves it
        // from then on.
        serverClock_ = std::make_shared<LocalServer::ManualServerClock>(WallUnixMillisOfAuthProbe());
        options.clock = serverClock_;
        options.idpSecret = Engine::Settings::Secret("IdpSecret");
        server_ = std::make_unique<LocalServer::Server>(options);
        server_->Start();

        {
            // The block keeps the local password string no longer than the building of the store
            // needs. Assigning NULs at the same length writes over its characters instead of
            // merely shortening it.
            std::string password = Brivel::SecureKey::Load().Password();
            prefs_ = std::make_unique<Tamsine::UserPrefs>(password);
            password.assign(password.size(), '\0');
        }
        account_ = std::make_unique<Tamsine::User::AccountModel>(*prefs_);
        account_->UpdateLanguage("ja");
        pushCore_ = std::make_shared<Tamsine::PushAnalyticsCore>("local-web-client", false, true);
        pushCore_->Initialize();

        Brivel::Net::GrpcChannelOptions channel;
        // The recorder's interceptor goes into the channel before the client is built from it.
        // Frame relies on its count of live calls to know when the answers are in.
        channel.interceptors.push_back(recorder_.CreateFactory());
        core_ = std::make_shared<Brivel::Net::GrpcClient>("http://" + server_->grpcTarget(), std::move(channel),
                                                          std::make_shared<AuthProbeTime>(), nullptr);
        // The client is handed over as a function that reads core_ when it is called, so core_ has
        // to stay set for as long as auth_ may call it.
        auth_ = std::make_unique<Tamsine::User::UserAuth>(*account_, *prefs_, pushCore_, [this] { return core_; });

        // The subscriptions are made before the constructor's first frame, so events which that
        // frame causes are printed too.
        subscriptions_.Add(auth_->UpdateAccessTokenObs().Subscribe([this](const pb::AccessToken& token) {
            // The token's subject, as the server reads it, is the uid that the server commands act
            // on. A token the server does not validate leaves the earlier uid in place.
            if (auto issued = server_->tokens().ValidateToken(token.token())) signedInUid_ = issued->subject;
            // Milliseconds to whole seconds, rounded to the nearest: an expiry 3599983 ms ahead is
            // 3599.983 s and prints as +3600. Small delays between issue and installation
            // therefore do not show.
            const double seconds =
                static_cast<double>(token.expire_at() - Tamsine::TimeUtility::GetCurrentUnixTimestampMillis()) / 1000.0;
            Print("token +" + std::to_string(static_cast<long long>(std::llround(seconds))));
        }));
        subscriptions_.Add(auth_->RefreshAccessTokenObs().Subscribe([this](pb::RefreshAccessTokenResponse::ResultType r) {
            Print("refresh-result " + NameOrNumber<pb::RefreshAccessTokenResponse::ResultType>(
                                          r, [](auto v) { return pb::RefreshAccessTokenResponse::ResultType_Name(v); }));
        }));
        subscriptions_.Add(
            auth_->AuthProviderErrorObs().Subscribe([this](int code) { Print("provider-error " + std::to_string(code)); }));
        // Runs while the runner is still being made, before a script line has been read, so an
        // error thrown here is reported without a line number.
        Frame(FrameSeconds);
    }

    // The order matters: the subscriptions go first so that tearing down prints no events, then
    // auth_, whose callback reads core_, then the probe's hold on the client, and the server it
    // talks to last.
    ~AuthProbe() {
        subscriptions_.Dispose();
        auth_->Dispose();
        auth_.reset();
        core_.reset();
        server_->Shutdown();
        Platform::ClientPackage::SetDependencyAnswer(std::nullopt);
    }

    // Runs one script line to its end, frames included, before the next is read. The first word
    // exists because RunScriptLines skips blank lines. An exception from here ends the script, so
    // later lines do not run.
    void Run(const std::vector<std::string>& words) {
        const std::string& command = words[0];
        const std::size_t arguments = words.size() - 1;
        // Called first in each branch, before words is indexed, so that words[1] is known to exist
        // wherever a branch reads it without a further check.
        const auto expect = [&](std::size_t least, std::size_t most) {
            if (arguments < least || arguments > most) throw Malformed{"wrong number of arguments for " + command};
        };
        if (command == "signup") {
            expect(0, 0);
            const auto result = Await(auth_->SignUpAsync(std::make_shared<const Brivel::Net::RequestArgs>()));
            Print(std::string("signup ") + (result.Success ? "true " : "false ") +
                  NameOrNumber<pb::SignUpResponse::ResultType>(result.Result,
                                                               [](auto v) { return pb::SignUpResponse::ResultType_Name(v); }) +
                  " " + std::to_string(result.TodayCreateCount) + " " + std::to_string(result.LimitCreateCount) +
                  (result.IsServiceClosed ? " true" : " false"));
        } else if (command == "signin") {
            expect(0, 0);
            const auto [response, code] = Await(auth_->SignInAsync(std::make_shared<const Brivel::Net::RequestArgs>()));
            // Without an answer there is no response to read a result from, so "null" stands in
            // its place and the code still tells what happened.
            const std::string result =
                response ? NameOrNumber<pb::SignInResponse::ResultType>(
                               response->result(), [](auto v) { return pb::SignInResponse::ResultType_Name(v); })
                         : "null";
            Print("signin " + result + " " + std::to_string(code));
        } else if (command == "provider") {
            expect(1, 1);
            if (!IsProvider(words[1])) throw Malformed{"provider takes google or apple"};
            // A missing token and an empty one both print null; for any other, the word "token"
            // stands in so the credential stays out of the output.
            const auto token = Await(words[1] == "google" ? auth_->SignInGoogleAsync() : auth_->SignInAppleAsync());
            Print(std::string("provider ") + (token && !token->empty() ? "token" : "null"));
        } else if (command == "link") {
            expect(1, 1);
            if (!IsProvider(words[1])) throw Malformed{"link takes google or apple"};
            const auto result = Await(words[1] == "google" ? auth_->LinkToGoogleAsync() : auth_->LinkToAppleAsync());
            Print("link " + NameOrNumber<pb::LinkResponse::ResultType>(
                                result, [](auto v) { return pb::LinkResponse::ResultType_Name(v); }));
        } else if (command == "unlink") {
            expect(1, 3);
            if (!IsProvider(words[1])) throw Malformed{"unlink takes google or apple"};
            bool force = false, notify = false;
            // The flags are taken in the order the usage gives and once each: "google force
            // notify" passes, while "google notify force" fails because force is no longer
            // accepted once notify is set.
            for (std::size_t i = 2; i < words.size(); ++i) {
                if (words[i] == "force" && !force && !notify)
                    force = true;
                else if (words[i] == "notify" && !notify)
                    notify = true;
                else
                    throw Malformed{"unlink takes google|apple [force] [notify]"};
            }
            const auto result =
                Await(words[1] == "google" ? auth_->UnLinkGoogleAsync(force, notify) : auth_->UnLinkAppleAsync(force, notify));
            Print("unlink " + Engine::Enums::ToString(result));
        } else if (command == "wakeup") {
            expect(0, 1);
            // A bare "wakeup" makes one call.
            WakeUp(arguments == 1 ? ParseInt(words[1], 1, MaxWakeups, "wakeup") : 1);
        } else if (command == "advance") {
            expect(1, 1);
            // ScriptNumber lets 0 through, so 0 is refused separately. The time passes in a single
            // frame: "advance 3600" is one step of an hour for the app, not 216000 frames of 1/60
            // s.
            const auto seconds = Tools::ScriptNumber(words[1], MaxAdvanceSeconds);
            if (!seconds || *seconds <= 0) throw Malformed{"advance takes seconds above 0, at most ten years: " + words[1]};
            Frame(*seconds);
        } else if (command == "state") {
            expect(0, 0);
            // An unset temporary token is turned into an empty string, so unset and empty both
            // print "-".
            const auto& temp = auth_->TempToken();
            Print("state uid=" + Fingerprint(auth_->Uid()) + " jwt=" + Fingerprint(auth_->LoginToken()) +
                  " temp=" + Fingerprint(temp ? *temp : std::string()) + " account=" + (auth_->HasAccount() ? "true" : "false"));
        } else if (command == "server") {
            // A rough bound that guarantees the subcommand word; RunServer then checks the exact
            // count for each subcommand, and RunIdp does the same for its own.
            expect(1, 3);
            RunServer(words);
        } else if (command == "idp") {
            expect(1, 3);
            RunIdp(words);
        } else {
            throw Malformed{"not a command: " + command + " (see --help)"};
        }
    }

private:
    void RunServer(const std::vector<std::string>& words) {
        const std::string& what = words[1];
        // The words after the subcommand: "server next SignIn 3" has four words, so rest is 2. Run
        // has made sure of at least two words, so the subtraction cannot wrap below zero.
        const std::size_t rest = words.size() - 2;
        // Apart from next, the commands below change the account store directly instead of going
        // through a call of the app, which learns of the change when it next asks the server.
        auto& accounts = server_->accounts();
        if (what == "next" && rest == 2) {
            // The result is parsed before anything is queued, so a bad method or result leaves the
            // server's queue as it was.
            server_->auth().EnqueueResult(words[2], ParseResult(words[2], words[3]));
        } else if (what == "token-lifetime" && rest == 1) {
            accounts.SetTokenLifetime(std::chrono::seconds(ParseInt(words[2], 1, 10 * 366 * 24 * 3600, "token-lifetime")));
        } else if (what == "unlink" && rest == 1 && IsProvider(words[2])) {
            accounts.Unlink(SignedInUid(), words[2] == "google" ? pb::PlatformType::GOOGLE : pb::PlatformType::APPLE);
        } else if (what == "elsewhere" && rest == 0) {
            // Renews the signed-in account's refresh token under a device id other than this
            // client's, stamped with the server's own time.
            accounts.RenewRefreshToken(SignedInUid(), ElsewhereDevice, serverClock_->NowUnixMilliseconds());
        } else if (what == "suspend" && rest == 0) {
            // Suspension goes by device, so unlike ban, elsewhere and unlink it needs no earlier
            // sign-in.
            accounts.SetDeviceSuspended(Tamsine::DeviceIdWrapper::DeviceUniqueIdentifier(), true);
        } else if (what == "ban" && rest == 0) {
            accounts.SetBanned(SignedInUid(), true);
        } else {
            throw Malformed{"not a server command: " + what + " (see --help)"};
        }
    }

    void RunIdp(const std::vector<std::string>& words) {
        const std::string& what = words[1];
        const std::size_t rest = words.size() - 2;
        if (what == "google-choice" && rest >= 1) {
            Platform::GoogleSignInAnswer answer;
            if (words[2] == "cancel" && rest == 1) {
                answer.kind = Platform::GoogleSignInAnswer::Kind::Cancel;
            } else if (words[2] == "error" && rest == 2) {
                answer.kind = Platform::GoogleSignInAnswer::Kind::Error;
                answer.errorStatus = ParseInt(words[3], -1000000, 1000000, "idp google-choice error");
            } else if (rest == 1) {
                // A single word other than cancel is taken as the account to choose; the answer's
                // kind keeps its default.
                answer.account = words[2];
            } else {
                throw Malformed{"idp google-choice takes ACCOUNT, cancel or error CODE"};
            }
            Platform::GoogleSignIn::SetAnswer(answer);
        } else if (what == "apple-answer" && rest >= 1) {
            Platform::AppleSignInAnswer answer;
            if (words[2] == "ok" && rest == 1) {
                answer.kind = Platform::AppleSignInAnswer::Kind::Success;
            } else if (words[2] == "cancel" && rest == 1) {
                answer.kind = Platform::AppleSignInAnswer::Kind::Cancel;
                answer.errorCode = Platform::AppleSignIn::CanceledErrorCode;
            } else if (words[2] == "error" && rest == 2) {
                answer.errorCode = ParseInt(words[3], -1000000, 1000000, "idp apple-answer error");
                // The platform reports a cancel as an error with a code of its own, so "error"
                // with that code becomes the Cancel kind. Both ways of scripting a cancel thus
                // give the same kind and code.
                answer.kind = answer.errorCode == Platform::AppleSignIn::CanceledErrorCode
                                  ? Platform::AppleSignInAnswer::Kind::Cancel
                                  : Platform::AppleSignInAnswer::Kind::Error;
            } else {
                throw Malformed{"idp apple-answer takes ok, cancel or error CODE"};
            }
            Platform::AppleSignIn::SetAnswer(answer);
        } else if (what == "fail-next" && rest == 1) {
            Platform::IdentityProvider::FailNextCall(ParseInt(words[2], 1, 1000000, "idp fail-next"));
        } else if (what == "signout" && rest == 0) {
            auth_->SignOutProvider();
        } else {
            throw Malformed{"not an idp command: " + what + " (see --help)"};
        }
    }

    // The account of the last access token installed.
    std::string SignedInUid() const {
        // The line itself is well formed, so this is an engine exception and exits 1, where
        // Malformed would exit 2.
        if (signedInUid_.empty()) throw Engine::InvalidOperationException("no account has signed in yet");
        return signedInUid_;
    }

    // Starts all the calls before running a frame, so they are in flight together, then runs
    // frames until each has been reported. Lines come out in the order the calls are seen to end;
    // those ending within one frame keep their starting order.
    void WakeUp(int count) {
        auto args = std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::AllowDuplicate,
                                                                     Brivel::Net::ErrorNotifyRule::Ignore);
        std::vector<Engine::Task<Brivel::Net::RpcResult<pb::WakeupResponse>>> calls;
        pb::WakeupRequest request;
        request.set_device_id(Tamsine::DeviceIdWrapper::DeviceUniqueIdentifier());
        request.set_device_name(Tamsine::DeviceIdWrapper::GetDeviceName());
        for (int i = 0; i < count; ++i) calls.push_back(core_->AuthService().WakeupAsync(request, args));
        // Marks the calls already printed, since every pass goes over the whole list again.
        std::vector<bool> reported(calls.size(), false);
        std::size_t left = calls.size();
        for (int frame = 0; left > 0; ++frame) {
            for (std::size_t i = 0; i < calls.size(); ++i) {
                if (reported[i] || !calls[i].IsCompleted()) continue;
                reported[i] = true;
                --left;
                // Checked before Result() is read, because reading the result of a failed task
                // throws and would end the script instead of printing a line.
                if (calls[i].IsFaulted() || calls[i].IsCanceled()) {
                    Print("wakeup error cancelled");
                    continue;
                }
                const auto& result = calls[i].Result();
                Print(result.HasError() ? "wakeup error " + (result.Error->MessageCode().empty() ? std::string("-")
                                                                                                  : result.Error->MessageCode())
                                        : std::string("wakeup ok"));
            }
            // Leaves before another frame runs, so the clock does not move on after the last call
            // has been reported.
            if (left == 0) break;
            if (frame >= CommandFrameLimit) throw Engine::InvalidOperationException("the wake-up calls did not end");
            Frame(FrameSeconds);
        }
    }

    // Runs frames until the task ends and returns its result, or throws its error on to
    // RunScriptLines. A task that is already complete runs no frame, so the clock stays where it
    // is.
    template <class T>
    T Await(Engine::Task<T> task) {
        for (int frame = 0; !task.IsCompleted(); ++frame) {
            if (frame >= CommandFrameLimit) throw Engine::InvalidOperationException("the command did not finish");
            Frame(FrameSeconds);
        }
        return task.Result();
    }

    // Waits for the calls in flight and drains the posted work, then runs one frame of `seconds`
    // and moves the server's clock with the engine's.
    void Frame(double seconds) {
        // Waiting before the clock moves lets answers arrive at the test time their calls were
        // made, however long the real exchange takes.
        clock_.PumpUntil([this] { return recorder_.LiveCalls() == 0; }, SettleSeconds);
        clock_.PumpUntil([] { return true; }, 0.002);
        // Prints the calls received while waiting; the second CatchUp below prints those the new
        // frame has sent and the server has already received.
        CatchUp();
        clock_.Advance(seconds);
        // Sets the absolute time instead of adding the frame's length, so dropped fractions do not
        // build up: after sixty frames of 1/60 s the server has moved about a second, where adding
        // a cut-off 16 ms each time would reach only 960 ms.
        serverClock_->SetUnixMilliseconds(WallUnixMillisOfAuthProbe());
        CatchUp();
    }

    // Each AuthService call the server received, before anything its answer causes.
    void CatchUp() {
        // A copy of the list as it stands now; calls that arrive during the loop are left for the
        // next CatchUp.
        const auto calls = server_->rpcScript().Calls();
        static constexpr std::string_view prefix = "/pb.AuthService/";
        // callsSeen_ moves past calls of other services too, though they print nothing. A method
        // "/pb.AuthService/SignIn" prints "rpc SignIn".
        for (; callsSeen_ < calls.size(); ++callsSeen_) {
            const std::string& method = calls[callsSeen_].method;
            if (method.starts_with(prefix)) std::cout << "rpc " << method.substr(prefix.size()) << '\n';
        }
        std::cout.flush();
    }

    void Print(const std::string& line) {
        // Puts the rpc lines of calls already received ahead of the result or event they led to.
        CatchUp();
        std::cout << line << '\n' << std::flush;
    }

    // Members are built in this order and destroyed in reverse. The test clock comes first because
    // the constructor reads the wall time from it, and the recorder, the store and the account
    // come before the client and the UserAuth built on them.
    Engine::TestClock clock_;
    std::shared_ptr<LocalServer::ManualServerClock> serverClock_;
    std::unique_ptr<LocalServer::Server> server_;
    Tools::CallStartRecorder recorder_;
    std::unique_ptr<Tamsine::UserPrefs> prefs_;
    std::unique_ptr<Tamsine::User::AccountModel> account_;
    std::shared_ptr<Tamsine::PushAnalyticsCore> pushCore_;
    std::shared_ptr<Brivel::Net::GrpcClient> core_;
    std::unique_ptr<Tamsine::User::UserAuth> auth_;
    Engine::CompositeDisposable subscriptions_;
    // Written by the access token subscription alone and not cleared afterwards, so the server
    // commands keep acting on the last account that signed in.
    std::string signedInUid_;
    std::size_t callsSeen_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // The probe is built after the arguments have been checked, so --help or a bad argument starts
    // no server.
    return Tools::RunScriptProbe<AuthProbe, Malformed>("authprobe", Usage, argc, argv);
}
