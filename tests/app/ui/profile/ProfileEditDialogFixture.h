#pragma once

// The profile's text dialogs opened through the layer facade, their native fields answered by the
// in-process platform side.

#include <memory>
#include <string>
#include <vector>

#include "ProfileViewFixture.h"
#include "app/ui/control/DoneButton.h"
#include "app/ui/control/ExButton.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/ui/NativeMessages.h"
#include "framework/input/NativeEditText.h"

namespace ProfileViewTesting {

inline std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

class ProfileEditDialogFixture : public ProfileViewFixture {
protected:
    ProfileEditDialogFixture() {
        auto palette = Engine::ColorPaletteStore::ActivePalette();
        palette->SetColor("Button/Positive", Engine::Color(1, 0.36f, 0.54f, 1));
        palette->SetColor("Button/Negative", Engine::Color(0.7f, 0.7f, 0.7f, 1));
    }
    // The dialogs' fields go while the platform side is still there.
    ~ProfileEditDialogFixture() override {
        if (layers) layers->Dispose();
        layers.reset();
        if (auto* root = canvasRoot.Get()) Engine::Object::DestroyImmediate(root);
        clock.Advance();
    }

    // The field as the platform reports a user's edit: the whole text, uncut.
    void Type(Brivel::Input::NativeEditText* field, const std::string& text) {
        Engine::NativeMessages::Send(field->ReceiverName(), "OnTextEdited", text);
        clock.Advance();
    }
    // Whether the platform's field is on screen.
    bool FieldShown(Brivel::Input::NativeEditText* field) const {
        const auto* instance = native->Find(field->ReceiverName());
        return instance && instance->shown;
    }
    void Press(Tamsine::UI::ExButton* button) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
        clock.AdvanceSeconds(0.5, 0.25);
    }
    static bool DoneOpen(Tamsine::UI::DoneButton* done) { return done->Interactable(); }

    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> nativeRegistrations = native->Register();
};

}  // namespace ProfileViewTesting
