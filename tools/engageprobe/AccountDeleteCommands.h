#pragma once

// The `account delete` commands: the account deletion screen the account presenter opens, driven
// through its real buttons, input and keyboard events.

#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "tools/engageprobe/ProbeContext.h"

namespace Tamsine::Account {
class Presenter;
}
namespace Tamsine::UI::Account {
class AccountDelete;
}

namespace EngageProbe {

class AccountDeleteCommands {
public:
    static const char* Usage();

    explicit AccountDeleteCommands(ProbeContext context);
    ~AccountDeleteCommands();
    AccountDeleteCommands(const AccountDeleteCommands&) = delete;
    AccountDeleteCommands& operator=(const AccountDeleteCommands&) = delete;

    // Runs `account delete ...` (words[0] "account", words[1] "delete"); BadLine for a malformed one.
    void Run(const Words& words, Tamsine::Account::Presenter& presenter);
    // After every frame: a screen that opened gets its ExecuteObs printed.
    void Poll();

private:
    // The open deletion screen, the topmost one; null when none is.
    Tamsine::UI::Account::AccountDelete* Open() const;
    // The open screen for a command; BadLine when none is.
    Tamsine::UI::Account::AccountDelete& Shown(const std::string& what) const;
    void TapRow(const std::string& text);
    void TapButton(const std::string& name);
    std::string LiveInput(const std::string& what) const;
    void Type(const std::string& text);
    void Keyboard(const std::string& text);
    void TapAway();
    void Print();

    ProbeContext context;
    Engine::ObjectRef<Tamsine::UI::Account::AccountDelete> screen;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace EngageProbe
