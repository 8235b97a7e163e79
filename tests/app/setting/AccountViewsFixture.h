#pragma once

// The account screens over the layer facade with the loopback native input, on a screen of twice
// the reference size (one canvas unit is two pixels).

#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/setting/AccountMenu.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "tests/app/ui/UiKitFixture.h"

namespace AccountViewsTests {

class AccountViewsFixture : public UiKitTest::UiKitFixture {
protected:
    AccountViewsFixture() {
        Engine::Screen::SetResolution(1500, 2668);
        clock.Advance();
        Tamsine::UI::Account::AccountTemplates::Register();
    }

    template <class T>
    T* Open(Tamsine::SubLayerType kind) {
        T* screen = Await(layers->AddAsync<T>(Tamsine::LayerType::Middle, kind), 30);
        clock.Advance();
        return screen;
    }
    bool IsOpen(Tamsine::SubLayerType kind) { return layers->Exists(Tamsine::LayerType::Middle, kind); }
    // A click, then the buttons' lock is waited out and the native input's reports come in.
    void Press(Engine::Button* button) {
        UiKitTest::Click(button);
        clock.AdvanceRealTime(0.5);
        clock.AdvanceFrames(4);
    }
    void BackKey() {
        layers->OnBack();
        clock.AdvanceRealTime(0.5);
        clock.AdvanceFrames(3);
    }

    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> registrations = native->Register();
};

}  // namespace AccountViewsTests
