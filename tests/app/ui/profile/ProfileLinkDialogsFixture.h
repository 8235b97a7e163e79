#pragma once

// The own link list, the dialog for one link and the picture crop frame opened through the app's
// layer facade, over a palette with the colours their templates name.

#include <memory>

#include <gtest/gtest.h>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/profile/ProfileEditLinkTopView.h"
#include "app/ui/profile/ProfileEditLinkView.h"
#include "app/ui/profile/ProfileThumbEditView.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/ui/UiKitFixture.h"

namespace ProfileLinkDialogsTesting {

using namespace Tamsine::UI::Profile;

constexpr Engine::Color EnableColor{1, 0.36f, 0.54f, 1};
constexpr Engine::Color DisableColor{0.7f, 0.7f, 0.7f, 1};

class ProfileLinkDialogsFixture : public UiKitTest::UiKitFixture {
protected:
    ProfileLinkDialogsFixture() : previousPalette(Engine::ColorPaletteStore::ActivePalette()) {
        auto palette = std::make_shared<Engine::ColorPalette>("ProfileLinkDialogsTest");
        palette->SetColor("Text/Accent", EnableColor);
        palette->SetColor("Button/Positive", EnableColor);
        palette->SetColor("Button/Negative", DisableColor);
        Engine::ColorPaletteStore::SetActivePalette(palette);
        ProfileEditLinkTopView::RegisterTemplate();
        ProfileEditLinkView::RegisterTemplate();
        ProfileThumbEditView::RegisterTemplate();
    }
    ~ProfileLinkDialogsFixture() override {
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        Engine::ColorPaletteStore::SetActivePalette(previousPalette);
    }

    template <class T>
    T* Open(Tamsine::SubLayerType kind) {
        T* opened = Keep(Await(layers->AddAsync<T>(Tamsine::LayerType::Front, kind)));
        clock.AdvanceSeconds(0.3);
        return opened;
    }
    // A tap, then long enough for the app-wide button lock to let the next one through.
    void Tap(Engine::Button* button) {
        UiKitTest::Click(button);
        clock.AdvanceSeconds(0.4, 0.1);
    }

private:
    std::shared_ptr<Engine::ColorPalette> previousPalette;
};

}  // namespace ProfileLinkDialogsTesting
