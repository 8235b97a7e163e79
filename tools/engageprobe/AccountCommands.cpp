#include "tools/engageprobe/AccountCommands.h"

#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/application/DialogTrace.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/MasterHandler.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/scenes/login/LoginModel.h"
#include "app/setting/AccountMenu.h"
#include "app/setting/AccountModel.h"
#include "app/setting/AccountPresenter.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/popup/PopUpWebView.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/device/DeviceIdWrapper.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/core/EnumInfo.h"
#include "engine/platform/AppleSignIn.h"
#include "engine/platform/GoogleSignIn.h"
#include "engine/platform/IdentityProvider.h"
#include "engine/platform/PageView.h"
#include "engine/rx/MessageBroker.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "framework/core/DataSerializer.h"
#include "framework/net/GrpcClient.h"
#include "localserver/AccountStore.h"
#include "localserver/AuthServiceHandler.h"
#include "localserver/RpcScript.h"
#include "localserver/Server.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "tools/ButtonTaps.h"
#include "tools/JsonText.h"
#include "tools/RpcCallLines.h"
#include "tools/SeededProbe.h"
#include "tools/ToolSupport.h"

namespace EngageProbe {

namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::Account::AccountLoginDialog;
using Tamsine::UI::Account::AccountMenu;

constexpr const char* AccountUsage =
    "Account (the app's account presenter and model; --signed-out gives the title's new-user road).\n"
    "A seed account's link (\"google\" or \"apple\") makes the signed-in account one of that provider:\n"
    "its sign-ins renew the provider's token. The terms and privacy pages are the loopback server's.\n"
    "  changeui BOOL | onclose     the account menu's group changes and its close, as the title hears\n"
    "                              them\n"
    "  track EVENT VALUE           each tracked user event (a UserEvent member)\n"
    "  pref KEY BOOL               each yes/no preference stored (a LocalSaveKey member)\n"
    "  temp KEY BOOL               each yes/no temporary value stored (a TemporaryKey member)\n"
    "  userdelete                  the local user deleted\n"
    "  web URL TITLE               each in-app web page loaded\n"
    "  loading BOOL                the counted loading indicator goes up or down\n"
    "  account menu                opens the account menu\n"
    "  account tap create|back|terms|privacy|login|start   a tap on that menu button\n"
    "  account login open          opens the provider choice\n"
    "  account login google|apple|back   a tap on that button of the provider choice\n"
    "  account login status N      the provider choice's status flags (0 to 15: Google 4, Apple 8)\n"
    "  account login print         -> login google=enabled|disabled apple=enabled|disabled\n"
    "  account signin              the presenter's sign-in -> signin BOOL (after a dialog's press)\n"
    "  account signup              the presenter's sign-up -> signup SUCCESS RESULT TODAY LIMIT CLOSED\n"
    "  account start               the new-user road: sign-up, sign-in, the day's limit notice, home\n"
    "  account health              the server's health check -> health BOOL\n"
    "  account dispose             disposes the presenter (closing what it opened)\n";

constexpr const char* ServerUsage =
    "  server answer SERVICE.METHOD RESULT   the next call answers that result member (AuthService\n"
    "                              SignUp, SignIn, RefreshAccessToken, Link; UserService.DeleteUser)\n"
    "  server signup-limit N       accounts a device may make a day (0 to 1000)\n"
    "  server signup-count N       the accounts this device made today (0 to 1000)\n"
    "  idp google|apple ok|cancel  how the provider's next sign-in dialogs answer\n"
    "  idp fail-next CODE          the provider's next token renewal fails with CODE (1 to 2147483647)\n";

constexpr std::int64_t MillisPerDayOfAccountCommands = 24LL * 3600 * 1000;
constexpr std::int64_t MaxSignUpNumber = 1000;

std::string BoolText(bool value) { return value ? "true" : "false"; }

bool ShownOfAccount(const Engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }

// The result field of the method's answer, when its answer has one of enum type.
const google::protobuf::EnumDescriptor* ResultEnumOf(const std::string& serviceDotMethod) {
    const auto* method = google::protobuf::DescriptorPool::generated_pool()->FindMethodByName("pb." + serviceDotMethod);
    if (!method) return nullptr;
    const auto* field = method->output_type()->FindFieldByName("result");
    return field ? field->enum_type() : nullptr;
}

}  // namespace

std::string AccountCommands::Usage() {
    return std::string(AccountUsage) + AccountDeleteCommands::Usage() + ServerUsage;
}

AccountCommands::AccountCommands(ProbeContext context) : context(context), deleting(context) {
    auto& app = this->context.app;
    // The client at each call, so that a session made after the presenter is seen.
    auto getClient = [&app] { return app.NetworkEntity().GetClientEntity(); };
    model = std::make_unique<Tamsine::Account::Model>(getClient, *app.UserModel(), *app.LocalData());
    presenter = std::make_unique<Tamsine::Account::Presenter>(
        Engine::Guid::NewGuid(), *app.Scene(), *app.Layer(), *app.UserModel(), *model, app.Asset(), *app.LocalData(),
        *app.TemporaryData(), app.Master()->WebUrl(), *app.VersionCheck(),
        // The title's next steps after a sign-in are its own: the probe's scenes are stand-ins.
        []() -> Engine::Task<void> { co_return; }, &app.LocalDbAccessor()->PromptDataAccessor());
    Observe();
}

AccountCommands::~AccountCommands() {
    auto& app = context.app;
    subscriptions.Dispose();
    presenter.reset();
    model.reset();
    Tamsine::UserEventTracker::SetEventObserver({});
    if (auto* store = app.TemporaryData()) store->SetAddObserver({});
    if (auto* prefs = app.LocalData()) prefs->SetBoolObserver({});
    if (auto* layers = app.Layer()) layers->SetLoadingObserver({});
}

void AccountCommands::Observe() {
    auto& app = context.app;
    const auto print = context.print;
    Tamsine::UserEventTracker::SetEventObserver([print](Tamsine::UserEvent event, std::string_view value) {
        print("track " + Engine::Enums::ToString(event) + " " + Tools::JsonString(std::string(value)));
    });
    app.TemporaryData()->SetAddObserver([print](Tamsine::TemporaryKey key, const std::vector<std::uint8_t>& bytes) {
        const Brivel::DataSerializer serializer;
        // Yes/no values only: the rest have no form of their own on a line.
        for (const bool value : {true, false})
            if (bytes == serializer.Serialize(value))
                print("temp " + Engine::Enums::ToString(key) + " " + BoolText(value));
    });
    app.LocalData()->SetBoolObserver([print](Tamsine::LocalSaveKey key, bool value) {
        print("pref " + Engine::Enums::ToString(key) + " " + BoolText(value));
    });
    app.Layer()->SetLoadingObserver([print](bool open) { print("loading " + BoolText(open)); });
    subscriptions.Add(Engine::Rx::MessageBroker::Default().Receive<Tamsine::Login::Model::DeleteUserEvent>().Subscribe(
        [print](const Tamsine::Login::Model::DeleteUserEvent&) { print("userdelete"); }));
}

void AccountCommands::Run(const Words& words) {
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 2) throw BadLine{Tools::ArgumentCountMessage("account " + words[1], count)};
    };
    if (words.size() < 2)
        throw BadLine{"account takes menu, tap, login, signin, signup, start, health, delete or dispose"};
    const std::string& what = words[1];
    if (what == "delete") {
        deleting.Run(words, *presenter);
    } else if (what == "menu") {
        argumentsAre(0);
        const auto print = context.print;
        auto opening = std::make_shared<Engine::Task<void>>(presenter->OpenAccountMenu(
            [print](bool isTitle) { print("changeui " + BoolText(isTitle)); }, [print] { print("onclose"); }));
        context.until([opening] { return opening->IsCompleted(); });
        opening->Result();
    } else if (what == "tap") {
        argumentsAre(1);
        Tap(words[2]);
    } else if (what == "login") {
        Login(words);
    } else if (what == "signin") {
        argumentsAre(0);
        auto signing = std::make_shared<Engine::Task<bool>>(presenter->SignInAsync());
        Start({[signing] { return signing->IsCompleted(); },
               [signing] { return "signin " + BoolText(signing->Result()); }});
    } else if (what == "signup") {
        argumentsAre(0);
        auto signing = std::make_shared<Engine::Task<Tamsine::Title::SignUpResult>>(presenter->SignUpAsync());
        Start({[signing] { return signing->IsCompleted(); },
               [signing] {
                   const auto result = signing->Result();
                   return "signup " + BoolText(result.Success) + " " +
                          pb::SignUpResponse::ResultType_Name(result.Result) + " " +
                          std::to_string(result.TodayCreateCount) + " " + std::to_string(result.LimitCreateCount) +
                          " " + BoolText(result.IsServiceClosed);
               }});
    } else if (what == "start") {
        argumentsAre(0);
        presenter->OnStart();
    } else if (what == "health") {
        argumentsAre(0);
        auto checking = std::make_shared<Engine::Task<bool>>(model->HealthCheckAsync({}));
        Start({[checking] { return checking->IsCompleted(); },
               [checking] { return "health " + BoolText(checking->Result()); }});
    } else if (what == "dispose") {
        argumentsAre(0);
        presenter->Dispose();
    } else {
        throw BadLine{"account takes menu, tap, login, signin, signup, start, health, delete or dispose: " + what};
    }
}

void AccountCommands::Start(Pending call) {
    // The answer prints at once, unless a dialog the call opened waits for a press first.
    const auto dialogsBefore = Tamsine::DialogTrace::OpenDialogs(*context.app.Layer()).size();
    context.until([&] {
        return call.done() || Tamsine::DialogTrace::OpenDialogs(*context.app.Layer()).size() > dialogsBefore;
    });
    pending.push_back(std::move(call));
    Poll();
}

void AccountCommands::Tap(const std::string& name) {
    auto* menu = context.app.Layer()->GetFirst<AccountMenu>(LayerType::Back, SubLayerType::AccountMenu);
    if (!menu || menu->Closed()) throw BadLine{"account tap: the account menu is not open"};
    Engine::ObjectRef<Tamsine::UI::ExButton>* button = name == "create"    ? &menu->createButton
                                                       : name == "back"    ? &menu->backButton
                                                       : name == "terms"   ? &menu->termsOfServiceButton
                                                       : name == "privacy" ? &menu->privacyPolicyButton
                                                       : name == "login"   ? &menu->loginButton
                                                       : name == "start"   ? &menu->startButton
                                                                           : nullptr;
    if (!button) throw BadLine{"account tap takes create, back, terms, privacy, login or start: " + name};
    Click(button->Get(), "account tap " + name);
}

void AccountCommands::Login(const Words& words) {
    if (words.size() < 3) throw BadLine{"account login takes open, google, apple, back, status N or print"};
    const std::string& what = words[2];
    const auto argumentsAre = [&](std::size_t count) {
        if (words.size() != count + 3) throw BadLine{Tools::ArgumentCountMessage("account login " + what, count)};
    };
    if (what == "open") {
        argumentsAre(0);
        presenter->OpenAccountLoginDialog();
        return;
    }
    auto* dialog = context.app.Layer()->GetFirst<AccountLoginDialog>(LayerType::Back, SubLayerType::AccountLoginDialog);
    const bool open = dialog && !dialog->Closed();
    if (what == "google" || what == "apple" || what == "back") {
        argumentsAre(0);
        if (!open) throw BadLine{"account login " + what + ": the provider choice is not open"};
        auto& button = what == "google"  ? dialog->googleButton
                       : what == "apple" ? dialog->appleButton
                                         : dialog->backButton;
        Click(button.Get(), "account login " + what);
    } else if (what == "status") {
        argumentsAre(1);
        const auto flags = Tools::ParseWholeBetween(words[3], 0, 15);
        if (!flags) throw BadLine{"account login status takes flags from 0 to 15: " + words[3]};
        if (!open) throw BadLine{"account login status: the provider choice is not open"};
        dialog->UpdateStatus(static_cast<int>(*flags));
    } else if (what == "print") {
        argumentsAre(0);
        if (!open) throw BadLine{"account login print: the provider choice is not open"};
        const auto state = [](const Engine::ObjectRef<Tamsine::UI::ExButton>& button) {
            return std::string(button.Get() && button->interactable() ? "enabled" : "disabled");
        };
        context.print("login google=" + state(dialog->googleButton) + " apple=" + state(dialog->appleButton));
    } else {
        throw BadLine{"account login takes open, google, apple, back, status N or print: " + what};
    }
}

void AccountCommands::Click(Tamsine::UI::ExButton* button, const std::string& what) {
    if (!ShownOfAccount(button)) throw BadLine{what + ": the button is not shown"};
    Tools::TapAfterTapLock(*button, context.until);
}

void AccountCommands::RunIdp(const Words& words) {
    namespace Platform = Engine::Platform;
    if (words.size() == 3 && words[1] == "fail-next") {
        const auto code = Tools::ParseWholeBetween(words[2], 1, INT32_MAX);
        if (!code) throw BadLine{"idp fail-next takes a provider code from 1 to 2147483647: " + words[2]};
        Platform::IdentityProvider::FailNextTokenRefresh(static_cast<std::int32_t>(*code));
        return;
    }
    const bool known = words.size() == 3 && (words[1] == "google" || words[1] == "apple") &&
                       (words[2] == "ok" || words[2] == "cancel");
    if (!known)
        throw BadLine{"idp takes google|apple ok|cancel or fail-next CODE"};
    const bool ok = words[2] == "ok";
    if (words[1] == "google") {
        Platform::GoogleSignInAnswer answer;
        answer.kind = ok ? Platform::GoogleSignInAnswer::Kind::Account : Platform::GoogleSignInAnswer::Kind::Cancel;
        if (ok) answer.account = std::string(Platform::GoogleSignIn::DefaultAccount);
        Platform::GoogleSignIn::SetAnswer(answer);
    } else {
        Platform::AppleSignInAnswer answer;
        answer.kind = ok ? Platform::AppleSignInAnswer::Kind::Success : Platform::AppleSignInAnswer::Kind::Cancel;
        Platform::AppleSignIn::SetAnswer(answer);
    }
}

bool AccountCommands::RunServer(const Words& words) {
    if (words.size() < 2) return false;
    const std::string& what = words[1];
    auto& server = context.server;
    if (what == "answer") {
        if (words.size() != 4) throw BadLine{"server answer takes SERVICE.METHOD RESULT"};
        const std::string& method = words[2];
        const auto path = Tools::UnaryMethodPathOf(method);
        const auto* results = path ? ResultEnumOf(method) : nullptr;
        if (!results) throw BadLine{"server answer takes a unary method whose answer has a result: " + method};
        const auto* value = results->FindValueByName(words[3]);
        if (!value) throw BadLine{"server answer: " + words[3] + " is not a " + results->full_name() + " member"};
        static const std::set<std::string> authMethods = {"SignUp", "SignIn", "RefreshAccessToken", "Link"};
        if (method.starts_with("AuthService.") && authMethods.contains(method.substr(12)))
            server.auth().EnqueueResult(method.substr(12), value->number());
        else if (method == "UserService.DeleteUser")
            server.rpcScript().ForceNextResult(*path, value->number());
        else
            throw BadLine{"server answer: " + method + " answers only as the server does"};
        return true;
    }
    if (what == "signup-limit" || what == "signup-count") {
        if (words.size() != 3) throw BadLine{Tools::ArgumentCountMessage("server " + what, 1)};
        const auto number = Tools::ParseWholeBetween(words[2], 0, MaxSignUpNumber);
        if (!number) throw BadLine{"server " + what + " takes a number from 0 to 1000: " + words[2]};
        if (what == "signup-limit") {
            server.accounts().SetDailyCreateLimit(static_cast<int>(*number));
        } else {
            // The day the server counts a sign-up in, on its own clock.
            const auto day = server.clock().NowUnixMilliseconds() / MillisPerDayOfAccountCommands;
            server.accounts().SetDeviceDayCount(Tamsine::DeviceIdWrapper::DeviceUniqueIdentifier(), day,
                                                static_cast<int>(*number));
        }
        return true;
    }
    return false;
}

void AccountCommands::Poll() {
    // A line may run code that starts another call: take the finished ones first.
    std::vector<Pending> finished;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->done()) {
            finished.push_back(std::move(*it));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& call : finished) context.print(call.line());
    deleting.Poll();
    PollWebViews();
}

void AccountCommands::PollWebViews() {
    Engine::RectTransform* content = context.app.Layer()->GetContentTransform(LayerType::Middle);
    if (!content) return;
    for (Engine::Transform* child : content->children()) {
        auto* web = child->GetComponent<Tamsine::UI::PopUpWebView>();
        if (!web || web->Closed() || !web->webView.Get() || web->webView->Url().empty()) continue;
        if (!webViewsSeen.insert(web->GetInstanceID()).second) continue;
        const std::string title = web->titleText.Get() ? web->titleText->text() : std::string();
        context.print("web " + web->webView->Url() + " " + Tools::JsonString(title));
    }
}

}  // namespace EngageProbe
