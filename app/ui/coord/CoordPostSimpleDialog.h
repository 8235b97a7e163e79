/*
 * Declares a dialog that displays two permission names and can be closed, with no control for
 * changing them; its labels and button are references filled in by the template.
 */
#pragma once

#include <string>

#include "app/coord/view/ICoordPost.h"
#include "app/ui/coord/CoordViewBase.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The permissions of an existing post ("UI/Coord/CoordPostSimpleDialog", CoordPostSimpleDialog 55).
class CoordPostSimpleDialog final : public CoordViewBase, public ICoordPostSimpleDialog {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> switchStatus;
    Engine::ObjectRef<ExTmpText> pairStatus;
    Engine::ObjectRef<ExButton> closeButton;

    CoordPostSimpleDialog();
    ~CoordPostSimpleDialog() override;

    void ShowSetting(pb::MixMashUpPublishOption::Enum switchOption, pb::MixMashUpPublishOption::Enum mixOption) override;
    // The labels shown.
    std::string SwitchLabel() const;
    // Returns the text now on the label, not the option passed to ShowSetting.
    std::string PairLabel() const;
    void PressClose();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    // Holds the close click; emptied at each opening and disposed of on destruction.
    Engine::CompositeDisposable openSubscriptions;
};

}  // namespace Tamsine::UI
