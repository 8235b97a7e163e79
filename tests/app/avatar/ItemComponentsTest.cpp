/*
 * Pins what the two item components hold before anything is authored on them: both are added to
 * one fresh object and read back with no field set and no frame run.
 */
#include <gtest/gtest.h>

#include "app/avatar/AvatarItemConfiguration.h"
#include "app/avatar/MultiTexture.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"

namespace ItemComponentsTesting {

TEST(ItemComponentsTest, UnauthoredValuesMeanNoCategoryNoColoursAndAnOpaqueBlackIgnoreColour) {
    Engine::TestClock clock;
    auto* root = Engine::GameObject::Create("C00001-A-001-dress01");
    const auto* configuration = root->AddComponent<Tamsine::AvatarItemConfiguration>();
    const auto* multiTexture = root->AddComponent<Tamsine::MultiTexture>();
    EXPECT_EQ(configuration->itemCategory, 0);
    EXPECT_TRUE(configuration->hideParts.empty());
    EXPECT_TRUE(configuration->srcColor.empty());
    EXPECT_TRUE(configuration->eyebrowColor.empty());
    EXPECT_EQ(multiTexture->multiTex1, nullptr);
    EXPECT_EQ(multiTexture->multiTexE, nullptr);
    EXPECT_TRUE(multiTexture->ignoreColor.Equals(Engine::Color(0, 0, 0, 1)));
    // The test created this object itself, so it destroys it here; both component pointers are
    // dead afterwards, so new checks belong above.
    Engine::Object::DestroyImmediate(root);
}

}  // namespace ItemComponentsTesting
