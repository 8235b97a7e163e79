#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/login/LoginModel.h"
#include "app/system/BuildInformation.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/parts/ComponentGetter.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class Dropdown;
class InputField;
class Text;
class Toggle;
}  // namespace Engine

namespace Tamsine::Login {

// The developer login's screen: the build, the server and slot lists, the tokens of the chosen
// user key with their copy buttons, and the tool buttons. The token fields never reach the log.
class DebugLoginView : public AbstractSubLayer {
public:
    enum class Event : std::int32_t {
        Login = 0,
        DeleteCache = 1,
        OpenDistributionPage = 2,
        CheckUpdate = 3,
        DeleteAccount = 4,
        UpdateJwt = 5,
        UpdateUid = 6,
    };
    struct EventData {
        Event key;
        // The field's text for UpdateJwt and UpdateUid, else empty.
        std::string value;
    };

    // Where the template lives; registers the plain one unless one is registered there.
    static void RegisterTemplate();

    // Shows the build and fills both lists: one option per server (the last choice's server
    // selected), slots 0 to serverDuplicate - 1 (the last choice's slot selected).
    void Initialize(const BuildInformation& build, const std::vector<std::string>& serverNames,
                    const std::optional<ServerKey>& lastServer, std::int32_t serverDuplicate);
    // (server list index, slot list index): the current ones when subscribed, then each change.
    Engine::Rx::Observable<std::pair<std::int32_t, std::int32_t>> SelectServerObservable() const;
    Engine::Rx::Observable<EventData> EventObservable() const { return eventSubject; }
    void UpdateJwt(const std::string& jwt);
    void UpdateMid(const std::string& mid);
    void UpdateUid(const std::string& uid);
    // The review toggle is on.
    bool Review() const;

    // The texts "build_info" shows for a build.
    static std::string BuildText(const BuildInformation& build);

protected:
    Engine::Task<void> OnOpen() override;

private:
    void Raise(Event key, std::string value = {});
    std::pair<std::int32_t, std::int32_t> Selection() const;

    Engine::ObjectRef<UI::ComponentGetter> getter;
    Engine::ObjectRef<Engine::Dropdown> serverDropdown;
    Engine::ObjectRef<Engine::Dropdown> serverIndexDropdown;
    Engine::ObjectRef<Engine::InputField> jwtInputField;
    Engine::ObjectRef<Engine::InputField> uidInputField;
    Engine::ObjectRef<Engine::Text> midText;
    Engine::Rx::Subject<EventData> eventSubject;
    Engine::Rx::Subject<std::pair<std::int32_t, std::int32_t>> selectSubject;
};

}  // namespace Tamsine::Login
