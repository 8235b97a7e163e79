#pragma once

// The layer facade with the built-in filter dialogs, and helpers that open one on the Middle layer
// and tap its switches as a user would.

#include "../UiKitFixture.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExToggle.h"
#include "engine/ui/PointerEventData.h"

namespace FilterDialogTest {

class FilterDialogFixture : public UiKitTest::UiKitFixture {
protected:
    template <class D>
    D* Open(Tamsine::SubLayerType kind) {
        D* dialog = Await(layers->AddAsync<D>(Tamsine::LayerType::Middle, kind));
        clock.Advance();
        return dialog;
    }
    // A tap on the switch, then the toggles' click lock is waited out.
    void Tap(Tamsine::UI::ExToggle* toggle) {
        ASSERT_NE(toggle, nullptr);
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        toggle->OnPointerClick(data);
        clock.AdvanceFrames(15);
    }
};

}  // namespace FilterDialogTest
