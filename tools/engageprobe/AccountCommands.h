#pragma once

// The `account`, `idp` and account-side `server` commands: the app's account presenter and model
// over the probe's app, driven through the account menu's and login dialog's real buttons, with
// the stand-ins of the identity providers and the server's sign-up and sign-in answers.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"
#include "tools/engageprobe/AccountDeleteCommands.h"
#include "tools/engageprobe/ProbeContext.h"

namespace Tamsine::Account {
class Model;
class Presenter;
}  // namespace Tamsine::Account
namespace Tamsine::UI {
class ExButton;
}

namespace EngageProbe {

class AccountCommands {
public:
    static std::string Usage();

    explicit AccountCommands(ProbeContext context);
    ~AccountCommands();
    AccountCommands(const AccountCommands&) = delete;
    AccountCommands& operator=(const AccountCommands&) = delete;

    // Runs `account ...`; BadLine for a malformed one.
    void Run(const Words& words);
    // Runs `idp ...`.
    void RunIdp(const Words& words);
    // Runs `server answer|signup-limit|signup-count ...`; false for another server command.
    bool RunServer(const Words& words);
    // After every frame: the flows that ended print their line, web pages that opened theirs.
    void Poll();

private:
    // A presenter call whose answer prints once it ends; it may wait on a dialog's press.
    struct Pending {
        std::function<bool()> done;
        std::function<std::string()> line;
    };

    void Observe();
    void Tap(const std::string& name);
    void Login(const Words& words);
    void Start(Pending pending);
    void Click(Tamsine::UI::ExButton* button, const std::string& what);
    void PollWebViews();

    ProbeContext context;
    std::unique_ptr<Tamsine::Account::Model> model;
    std::unique_ptr<Tamsine::Account::Presenter> presenter;
    AccountDeleteCommands deleting;
    Engine::CompositeDisposable subscriptions;
    std::vector<Pending> pending;
    std::set<std::int32_t> webViewsSeen;
};

}  // namespace EngageProbe
