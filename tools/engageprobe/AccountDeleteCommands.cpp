#include "tools/engageprobe/AccountDeleteCommands.h"

#include "app/setting/AccountDelete.h"
#include "app/setting/AccountPresenter.h"

namespace EngageProbe {

const char* AccountDeleteCommands::Usage() { return ""; }

AccountDeleteCommands::AccountDeleteCommands(ProbeContext context) : context(std::move(context)) {}

AccountDeleteCommands::~AccountDeleteCommands() { subscriptions.Dispose(); }

void AccountDeleteCommands::Run(const Words& words, Tamsine::Account::Presenter&) {
    throw BadLine{"not an account delete command: " + (words.size() > 2 ? words[2] : std::string())};
}

void AccountDeleteCommands::Poll() {}

}  // namespace EngageProbe
