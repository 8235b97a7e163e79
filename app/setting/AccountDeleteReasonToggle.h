#pragma once

#include "app/ui/control/ExButton.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/user.pb.h"

namespace Tamsine::UI {

// One row of the deletion screen's reason list: its check mark is its state.
class AccountDeleteReasonToggle : public Engine::MonoBehaviour {
public:
    // Set by the template.
    pb::DeleteUserReasonCode::Enum reason = pb::DeleteUserReasonCode::TOO_MANY_ERRORS;
    Engine::ObjectRef<Engine::GameObject> checkObject;
    Engine::ObjectRef<ExButton> button;

    pb::DeleteUserReasonCode::Enum Reason() const { return reason; }
    bool IsChecked() const;
    void SetCheck(bool isChecked);
    // The row itself on each click of its button.
    Engine::Rx::Observable<AccountDeleteReasonToggle*> ClickObs() const;
};

}  // namespace Tamsine::UI
