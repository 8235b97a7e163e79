/*
 * Builds a pull-down button from a template in code and checks its icon, background colour, click
 * stream and label. The fixture sets up a palette with an "open" and a "locked" colour, and the
 * button picks one by its interactable state. The icon has two switches, one on its holder and one
 * on the icon itself, and the tests look at each separately.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/ui/control/ExButton.h"
#include "app/ui/control/PullDownButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/TestClock.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/PointerEventData.h"

namespace PullDownButtonTesting {

using Tamsine::UI::PullDownButton;

class PullDownScene : public testing::Test {
protected:
    PullDownScene() {
        // This setting is static, so a value left by an earlier test would carry over into this
        // one.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        auto palette = std::make_shared<Engine::ColorPalette>("Test");
        palette->SetColor("open", Engine::Color(0, 1, 0, 1));
        palette->SetColor("locked", Engine::Color(0.5f, 0.5f, 0.5f, 1));
        // Has to come before the button is instantiated, since the background must have its colour
        // without any further call.
        Engine::ColorPaletteStore::SetActivePalette(palette);
        // The lambda uses the search sprite through this. Member initialisers run before the
        // constructor body, so the sprite exists by now although it is declared further down.
        Engine::Template<PullDownButton> source([this](Engine::Transform* parent) {
            Engine::GameObject* root = Engine::GameObject::CreateUI("PullDown", parent);
            root->AddComponent<Tamsine::UI::ExImage>();
            auto* pullDown = root->AddComponent<PullDownButton>();
            pullDown->button = root->AddComponent<Tamsine::UI::ExButton>();
            Engine::GameObject* holder = Engine::GameObject::CreateUI("IconHolder", root->transform());
            pullDown->icon = Engine::GameObject::CreateUI("Icon", holder->transform())->AddComponent<Tamsine::UI::ExImage>();
            pullDown->label = Engine::GameObject::CreateUI("Label", root->transform())->AddComponent<Tamsine::UI::ExTmpText>();
            // Search is the only type given a sprite, so any other type has to hide the holder.
            pullDown->iconSpriteDataList.push_back({PullDownButton::IconType::Search, search});
            pullDown->defaultColorProperty.id = "open";
            pullDown->lockColorProperty.id = "locked";
            return pullDown;
        });
        button = source.Instantiate();
    }
    // The active palette is shared by all tests; an empty pointer takes this one out again.
    ~PullDownScene() override { Engine::ColorPaletteStore::SetActivePalette(std::shared_ptr<Engine::ColorPalette>()); }

    Engine::Color Background() const { return button->gameObject()->GetComponent<Tamsine::UI::ExImage>()->color(); }
    // SetIcon switches this parent object, while HideIcon switches the icon below it.
    Engine::GameObject* Holder() const { return button->icon->transform()->parent()->gameObject(); }

    Engine::TestClock clock;
    std::shared_ptr<Engine::Sprite> search =
        Engine::Sprite::Create(Engine::Texture2D::Create(4, 4), Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
    PullDownButton* button = nullptr;
};

TEST_F(PullDownScene, TheIconShowsOnlyForATypeWithASprite) {
    button->SetIcon(PullDownButton::IconType::Search);
    EXPECT_EQ(button->icon->sprite(), search);
    EXPECT_TRUE(Holder()->activeSelf());
    EXPECT_EQ(button->IconTypeValue(), PullDownButton::IconType::Search);
    button->SetIcon(PullDownButton::IconType::None);
    EXPECT_FALSE(Holder()->activeSelf());
    // True shows the icon itself.
    button->HideIcon(true);
    EXPECT_TRUE(button->icon->gameObject()->activeSelf());
    button->HideIcon(false);
    EXPECT_FALSE(button->icon->gameObject()->activeSelf());
}

TEST_F(PullDownScene, TheBackgroundFollowsTheInteractableStateAndClicksStream) {
    // Read before any SetInteractable call, so the default colour must already be applied when the
    // button is created.
    EXPECT_EQ(Background(), Engine::Color(0, 1, 0, 1));
    button->SetInteractable(false);
    EXPECT_EQ(Background(), Engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(button->button->interactable());
    button->SetInteractable(true);
    EXPECT_EQ(Background(), Engine::Color(0, 1, 0, 1));

    int clicks = 0;
    auto subscription = button->OnClickObservable().Subscribe([&](auto) { ++clicks; });
    Engine::PointerEventData click;
    // The click is sent to the inner ExButton, and the pull-down has to pass it on to its own
    // stream.
    click.SetButton(Engine::PointerEventData::InputButton::Left);
    button->button->OnPointerClick(click);
    EXPECT_EQ(clicks, 1);
    // The handler holds a reference to the local clicks, and the button outlives this test body,
    // so the subscription must end here.
    subscription.Dispose();

    button->SetText("Sort");
    EXPECT_EQ(button->label->text(), "Sort");
    // Without an OS-drawn label this does nothing.
    button->ShowNativeText(true);
}

}  // namespace PullDownButtonTesting
