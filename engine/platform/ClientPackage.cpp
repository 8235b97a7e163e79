#include "engine/platform/ClientPackage.h"

#include <charconv>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/Settings.h"
#include "engine/tasks/Tasks.h"

namespace Engine::Platform {
namespace {

struct ClientPackageState {
    std::unique_ptr<ClientApp> app;
    std::optional<ClientPackage::DependencyAnswer> answer;
    bool held = false;
    int checks = 0;
    PlayerLoopRegistration shutdown;
};

ClientPackageState& PackageState() {
    static ClientPackageState state;
    if (!state.shutdown.IsActive()) {
        state.shutdown = Application::OnShutdown([] {
            auto& s = PackageState();
            s.app.reset();
            s.answer.reset();
            s.held = false;
            s.checks = 0;
        });
    }
    return state;
}

ClientPackage::DependencyAnswer DependencyAnswerFromSetting() {
    ClientPackage::DependencyAnswer answer;
    const auto text = Settings::Get(ClientPackage::DependencySetting);
    if (!text) {
        // The short form the probes use: whether the package starts properly.
        if (!Settings::GetBool(ClientPackage::ValidSetting).value_or(true)) answer.status = DependencyStatus::UnavailableInvalid;
        return answer;
    }
    if (*text == "error") {
        answer.fails = true;
        return answer;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || value < 0) {
        Debug::LogWarning("The setting " + std::string(ClientPackage::DependencySetting) +
                          " is neither a status number nor \"error\"; the package answers available.");
        return answer;
    }
    answer.status = static_cast<DependencyStatus>(value);
    return answer;
}

}  // namespace

Task<DependencyStatus> ClientPackage::CheckAndFixDependenciesAsync() {
    ENGINE_ASSERT_MAIN_THREAD("ClientPackage");
    ++PackageState().checks;
    co_await Tasks::NextFrame();
    // Built outside the co_await: g++ 12 mishandles a lambda temporary inside one.
    auto released = Tasks::WaitUntil([] { return !PackageState().held; });
    co_await released;
    const auto& state = PackageState();
    const DependencyAnswer answer = state.answer ? *state.answer : DependencyAnswerFromSetting();
    if (answer.fails) throw InvalidOperationException("The client package could not check its dependencies.");
    co_return answer.status;
}

ClientApp& ClientPackage::DefaultInstance() {
    ENGINE_ASSERT_MAIN_THREAD("ClientPackage");
    auto& state = PackageState();
    if (!state.app) state.app.reset(new ClientApp("[DEFAULT]"));
    return *state.app;
}

bool ClientPackage::HasDefaultInstance() { return PackageState().app != nullptr; }

void ClientPackage::SetDependencyAnswer(std::optional<DependencyAnswer> answer) { PackageState().answer = answer; }

void ClientPackage::HoldDependencyChecks(bool hold) { PackageState().held = hold; }

int ClientPackage::DependencyCheckCount() { return PackageState().checks; }

}  // namespace Engine::Platform
