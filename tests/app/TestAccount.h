/*
 * Holds plain values for code that needs an account: the getters return the strings given at
 * construction, and the observable properties hand out public members that a test can change
 * directly.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "app/user/IReadOnlyAccount.h"
#include "engine/rx/ReactiveProperty.h"

namespace AppTesting {

// A signed-in account with fixed names.
class TestAccount : public Tamsine::User::IReadOnlyAccount {
public:
    // Inside each std::move the name means the parameter, which hides the member it fills.
    explicit TestAccount(std::string mid, std::string userId = "uid", std::string userName = "name")
        : mid(std::move(mid)), userId(std::move(userId)), userName(std::move(userName)) {}
    std::string Mid() const override { return mid; }
    std::string UserId() const override { return userId; }
    std::string UserName() const override { return userName; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> MidProperty() const override { return midProperty; }
    Engine::Rx::ReadOnlyReactiveProperty<std::string> LangProperty() const override { return midProperty; }
    Engine::Rx::ReactiveProperty<std::int32_t> PostPinCountProperty() const override { return pins; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> InitialTrialProperty() const override { return trial; }

    std::string mid;
    std::string userId;
    std::string userName;
    // Starts empty and is not filled from mid, so Mid() and MidProperty() differ until a test sets
    // this one.
    Engine::Rx::ReactiveProperty<std::string> midProperty{std::string()};
    Engine::Rx::ReactiveProperty<std::int32_t> pins{0};
    Engine::Rx::ReactiveProperty<bool> trial{false};
};

}  // namespace AppTesting
