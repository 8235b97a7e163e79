#pragma once

#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// Asks once more before the user id changes: shows the new id and a confirm button. Closing it
// any other way is the framework's back handling.
class ProfileIdConfirmView : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> newIdText;
    Engine::ObjectRef<ExButton> confirmButton;

    ProfileIdConfirmView();
    ~ProfileIdConfirmView() override;

    void Setup(const std::string& newId);
    // The confirm button's clicks.
    Engine::Rx::Observable<Engine::Rx::Unit> OnConfirmObs() const;
};

}  // namespace Tamsine::UI
