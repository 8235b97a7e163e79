#pragma once

#include <functional>

#include "engine/core/Color.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/profile_enum.pb.h"

namespace Tamsine::UI {

class ExImage;
class ExTmpText;

// A dot coloured by how recently the user was online, with an optional label.
class LoginStatusItem : public Engine::MonoBehaviour {
public:
    // The colour table's lookup of a status (the login-status colour holder's Get); white
    // without one.
    std::function<Engine::Color(pb::LoginStatus::Enum)> colorOf;
    ExImage* icon = nullptr;
    ExTmpText* statusLabel = nullptr;

    void Set(pb::LoginStatus::Enum loginStatus);
};

}  // namespace Tamsine::UI
