#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/EnumInfo.h"
#include "engine/tasks/Task.h"

namespace Engine::Platform {

// What the client package's dependency check found.
enum class DependencyStatus : std::int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdating = 5,
    UnavailableUpdaterequired = 6,
    UnavailableOther = 7,
};
ENGINE_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
            UnavailablePermission, UnavailableUpdating, UnavailableUpdaterequired, UnavailableOther)

// The package's app instance, which its analytics and identity clients belong to.
class ClientApp {
public:
    const std::string& Name() const { return name_; }

private:
    friend class ClientPackage;
    explicit ClientApp(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// The stand-in for the outside client package of push messaging, analytics and the identity
// provider. Its dependency check answers one frame after it is asked, from the setting
// DependencySetting ("ClientPackageDependencyStatus"): a status number (0 available, the default),
// or "error", which fails the check with an InvalidOperationException. The test hooks below take
// the setting's place. Main thread only.
class ClientPackage {
public:
    static constexpr std::string_view DependencySetting = "ClientPackageDependencyStatus";
    // Without DependencySetting: "PushCoreValid" false answers UnavailableInvalid.
    static constexpr std::string_view ValidSetting = "PushCoreValid";

    static Task<DependencyStatus> CheckAndFixDependenciesAsync();

    // Created on first access; kept until the engine shuts down.
    static ClientApp& DefaultInstance();
    static bool HasDefaultInstance();

    // Test hooks, reset when the engine shuts down. An answer replaces the setting (nothing goes
    // back to it); an error answer fails the check. While held, checks wait and answer once it is
    // released.
    struct DependencyAnswer {
        DependencyStatus status = DependencyStatus::Available;
        bool fails = false;
    };
    static void SetDependencyAnswer(std::optional<DependencyAnswer> answer);
    static void HoldDependencyChecks(bool hold);
    static int DependencyCheckCount();
};

}  // namespace Engine::Platform
