#pragma once

#include <memory>

#include "app/ui/widget/SpriteHolders.h"
#include "engine/core/Color.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/profile_enum.pb.h"

namespace Tamsine::UI {

class ExImage;
class ExTmpText;

// A dot coloured by how recently the user was online, with an optional label.
class LoginStatusItem : public Engine::MonoBehaviour {
public:
    // The colour table of the statuses; the dot stays white without one.
    std::shared_ptr<const LoginStatusColorHolder> colorHolder;
    ExImage* icon = nullptr;
    ExTmpText* statusLabel = nullptr;

    void Set(pb::LoginStatus::Enum loginStatus);
};

}  // namespace Tamsine::UI
