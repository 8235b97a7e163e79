/*
 * Checks the spring bones that catalogue items carry and the collider on the avatar's head. Each
 * item is turned into template text, read back and instantiated, and the tests then inspect the
 * resulting object tree. Every object built is recorded in the fixture and destroyed in TearDown,
 * so a test may hold several at once. The layers and template kinds are registered in SetUp,
 * before any test builds something.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/asset/TemplateKinds.h"
#include "app/avatar/AvatarBody.h"
#include "app/avatar/spring/SpringBone.h"
#include "app/avatar/spring/SpringCollider.h"
#include "app/avatar/spring/SpringManager.h"
#include "app/define/LayerDefine.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "localserver/content/AvatarCatalogue.h"
#include "localserver/content/AvatarContentGenerator.h"

using LocalServer::Content::AvatarCatalogue;
using LocalServer::Content::AvatarContentGenerator;
using LocalServer::Content::CatalogueItem;

namespace SpringChainsTesting {

// Answers null for every texture and sound, so templates are built without loading media; the
// tests look at transforms and components alone.
class NoPicturesOfChains final : public Engine::DataTemplateResources {
public:
    std::shared_ptr<Engine::Texture2D> Texture(const std::string&) const override { return nullptr; }
    std::shared_ptr<Engine::AudioClip> Sound(const std::string&) const override { return nullptr; }
};

class SpringChainsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tamsine::LayerDefine::RegisterLayers();
        Tamsine::TemplateKinds::Register();
    }
    void TearDown() override {
        for (auto* root : built_) Engine::Object::DestroyImmediate(root);
    }

    // The item's template as written, read back through the checked reader and built.
    Engine::GameObject* Build(const CatalogueItem& item) {
        const std::string text = Engine::DataTemplateWriter::Write(AvatarContentGenerator::DocumentOf(item));
        auto document = std::make_shared<Engine::DataTemplateDocument>(Engine::DataTemplateReader::Read(text, nullptr));
        auto* root = Engine::DataTemplate::Make(document, std::make_shared<NoPicturesOfChains>()).Instantiate();
        built_.push_back(root);
        return root;
    }

    // Depth-first search that returns the first match and leaves the root itself out. A child's
    // whole subtree is searched before its next sibling, and null means that no descendant has the
    // name.
    static Engine::Transform* Below(Engine::Transform* root, const std::string& name) {
        for (Engine::Transform* child : root->children()) {
            if (child->gameObject()->name() == name) return child;
            if (Engine::Transform* found = Below(child, name)) return found;
        }
        return nullptr;
    }

    Engine::TestClock clock_;
    // Raw pointers to the roots awaiting destruction; anything built without going through Build
    // has to be added by hand.
    std::vector<Engine::GameObject*> built_;
};

TEST_F(SpringChainsTest, ItemsSwayOnTheirChains) {
    struct Case {
        // For each item: its id, its bones from the chain's root to its tip, the part hanging on
        // the first bone, and whether the bones are collider targets.
        const char* id;
        std::vector<std::string> bones;
        const char* carried;
        bool collides;
    };
    const Case cases[] = {
        {"C00001-A-001-hair01", {"sway_hairB1", "sway_hairB2", "sway_hairB3"}, "hairB1", false},
        {"C00001-A-001-ribbon01", {"sway_ribbon1"}, "acc_headF1", true},
    };
    for (const auto& c : cases) {
        const CatalogueItem* item = AvatarCatalogue::Find(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        Engine::GameObject* root = Build(*item);
        auto* manager = root->GetComponent<Tamsine::SpringManager>();
        ASSERT_NE(manager, nullptr) << c.id;
        // The sizes must agree before the loop, which indexes the manager's bones by the expected
        // list.
        ASSERT_EQ(manager->springBones.size(), c.bones.size()) << c.id;
        for (std::size_t i = 0; i < c.bones.size(); ++i) {
            Tamsine::SpringBone* bone = manager->springBones[i].Get();
            ASSERT_NE(bone, nullptr) << c.id << " " << i;
            EXPECT_EQ(bone->gameObject()->name(), c.bones[i]) << c.id;
            EXPECT_EQ(bone->managerRef.Get(), manager) << c.id;
            EXPECT_EQ(bone->isColliderTarget, c.collides) << c.id;
            // Each next bone is the chain's child; the names hold no body bone's name, so
            // attaching the item never pulls a bone out of its chain.
            if (i > 0) {
                // For the hair, sway_hairB2 must sit under sway_hairB1 and sway_hairB3 under
                // sway_hairB2. The ribbon has a single bone, so this check does not run for it.
                EXPECT_EQ(bone->transform()->parent(), manager->springBones[i - 1]->transform()) << c.id;
            }
            EXPECT_EQ(bone->gameObject()->name().find("b_"), std::string::npos) << c.id;
        }
        // The carried part rides on the first bone and is drawn where it was without the chain.
        Engine::Transform* carried = Below(root->transform(), c.carried);
        ASSERT_NE(carried, nullptr) << c.id;
        EXPECT_EQ(carried->parent(), manager->springBones[0]->transform()) << c.id;
        // Builds a copy of the item with its springs removed as the reference pose. The catalogue
        // entry is untouched, and the small tolerances leave room for rounding in the chain's
        // transforms.
        CatalogueItem still = *item;
        still.springs.clear();
        Engine::Transform* unswayed = Below(Build(still)->transform(), c.carried);
        EXPECT_NEAR(Engine::Vector3::Distance(carried->position(), unswayed->position()), 0, 1e-4f) << c.id;
        EXPECT_NEAR(Engine::Quaternion::Angle(carried->rotation(), unswayed->rotation()), 0, 0.05f) << c.id;
    }
}

TEST_F(SpringChainsTest, ItemsWithoutChainsHaveNoManager) {
    for (const char* id : {"C00001-A-001-hair02", "C00001-A-001-hat01"}) {
        const CatalogueItem* item = AvatarCatalogue::Find(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(Build(*item)->GetComponentInChildren<Tamsine::SpringManager>(true), nullptr) << id;
    }
}

TEST_F(SpringChainsTest, TheBodysHeadCarriesTheCollider) {
    Engine::GameObject* body = Tamsine::AvatarBody::Build(nullptr);
    // The body does not come from Build, so it is added here for TearDown to destroy.
    built_.push_back(body);
    const auto colliders = body->GetComponentsInChildren<Tamsine::SpringCollider>(true);
    // Exactly one collider is required before index 0 is read.
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_EQ(colliders[0]->gameObject()->name(), "b_head");
    EXPECT_FLOAT_EQ(colliders[0]->radius, 1.4f);
    EXPECT_FLOAT_EQ(colliders[0]->RadiusInternal, 1.4f);
}

}  // namespace SpringChainsTesting
