#pragma once

#include <string>

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/ui/Text.h"

namespace Tamsine::UI {

// The title's header: the user id, the app version and the settings button.
class TitleHeaderView : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> settingButton;
    Engine::ObjectRef<Engine::Text> versionText;
    Engine::ObjectRef<Engine::Text> idText;

    static void RegisterTemplate();

    // Each tap on the settings button.
    Engine::Rx::Observable<Engine::Rx::Unit> SettingObservable() const { return settingSubject; }
    // "ID:" and the id; the line shows only for a non-empty id.
    void SetIdText(const std::string& id);

protected:
    Engine::Task<void> OnOpen() override;

private:
    Engine::Rx::Subject<Engine::Rx::Unit> settingSubject;
};

}  // namespace Tamsine::UI
