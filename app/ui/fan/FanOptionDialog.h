#pragma once

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"

namespace Tamsine::UI {

class ExButton;

// The menu of a fan club row: remove the member from the own club, or leave a joined club. The
// caller acts on ButtonObs and closes the dialog; the back key closes it without action.
class FanOptionDialog : public AbstractSubLayer {
public:
    static constexpr const char* DeleteLabel = "ファンクラブから削除";
    static constexpr const char* WithdrawLabel = "ファンクラブを退会";

    // Set by the template.
    Engine::ObjectRef<ExButton> deleteBtn;
    Engine::ObjectRef<ExButton> withdrawBtn;

    FanOptionDialog();
    ~FanOptionDialog() override;

    // Shows deleteBtn for a member of the own club, withdrawBtn for a joined club.
    void Setup(bool isMyFanClub);
    // A unit on each click of the button shown.
    Engine::Rx::Observable<Engine::Rx::Unit> ButtonObs() const;

    static void RegisterTemplate();
};

}  // namespace Tamsine::UI
