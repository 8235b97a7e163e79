/*
 * Reads a hair template with a spring manager, bones and a collider, builds it into scene objects
 * and writes it back to text. One JSON text serves every test: it is either instantiated whole or
 * altered in one place and given to the reader alone. The component kinds are registered once for
 * the suite, ahead of the first read. A tree that a test builds is kept in the fixture and
 * destroyed after that test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/asset/TemplateKinds.h"
#include "app/avatar/spring/SpringBone.h"
#include "app/avatar/spring/SpringCollider.h"
#include "app/avatar/spring/SpringManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;
using Tamsine::SpringBone;
using Tamsine::SpringCollider;
using Tamsine::SpringManager;

namespace SpringTemplateKindsTesting {

// A manager on the root listing a chain of three bones (the last one's child named by a path that
// climbs), every bone field away from its default on the first bone, and a collider.
constexpr const char* springItem = R"({"template":1,"name":"hair","root":{"name":"hair",
 "components":[{"type":"SpringManager","dynamicRatio":0.5,"stiffnessForce":0.2,"dragForce":0.3,
   "springBones":["bone/b_hair/s1","bone/b_hair/s1/s2","bone/b_hair/s1/s2/s3","bone/b_hair"]}],
 "children":[{"name":"bone","children":[{"name":"b_hair","children":[
  {"name":"s1","rotation":[0,0,-90],"components":[{"type":"SpringBone","radius":0.2,"isUseEachBoneForceSettings":true,
    "stiffnessForce":0.05,"dragForce":0.5,"springForce":[0,-0.001,0],"isColliderTarget":true,"threshold":0.02,
    "isAnimated":true,"floatingForce":-1,"floatingTime":2,"windInfluence":3}],
   "children":[{"name":"s2","position":[1,0,0],"components":[{"type":"SpringBone"}],
    "children":[{"name":"s3","position":[1,0,0],"components":[{"type":"SpringBone","child":"../../../ball"}]}]}]},
  {"name":"ball","components":[{"type":"SpringCollider","radius":1.4},{"type":"SpringBone"}]}]}]}]}})";

// The spring item names no texture or sound, so null answers are enough to instantiate it.
class NoResourcesOfSpringKinds final : public DataTemplateResources {
public:
    std::shared_ptr<Texture2D> Texture(const std::string&) const override { return nullptr; }
    std::shared_ptr<AudioClip> Sound(const std::string&) const override { return nullptr; }
};

class SpringTemplateKindsTest : public ::testing::Test {
public:
    // The item names its components by type string, so the kinds have to be known before a text is
    // read.
    static void SetUpTestSuite() { Tamsine::TemplateKinds::Register(); }

protected:
    // Call this once per test: a second call would overwrite root_, and TearDown would destroy
    // only the newer tree.
    GameObject* Build(const std::string& text) {
        auto document = std::make_shared<DataTemplateDocument>(DataTemplateReader::Read(text, nullptr));
        root_ = DataTemplate::Make(document, std::make_shared<NoResourcesOfSpringKinds>()).Instantiate();
        return root_;
    }
    void TearDown() override {
        // root_ stays null in the tests that only read text. A built tree is destroyed here, while
        // clock_ still exists.
        if (root_) Object::DestroyImmediate(root_);
    }

    TestClock clock_;
    GameObject* root_ = nullptr;
};

TEST_F(SpringTemplateKindsTest, TheManagerFindsItsBonesByTheirPathsInOrder) {
    GameObject* root = Build(springItem);
    auto* manager = root->GetComponent<SpringManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_FLOAT_EQ(manager->dynamicRatio, 0.5f);
    ASSERT_EQ(manager->springBones.size(), 4u);
    const char* names[] = {"s1", "s2", "s3", "b_hair"};
    // Stops at three because b_hair, the fourth path, leads to a node without components.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(manager->springBones[i].Get(), nullptr) << i;
        EXPECT_EQ(manager->springBones[i]->gameObject()->name(), names[i]);
    }
    // A path to a node without a bone is a missing entry, which the step skips.
    EXPECT_EQ(manager->springBones[3].Get(), nullptr);
    auto* first = manager->springBones[0].Get();
    EXPECT_FLOAT_EQ(first->radius, 0.2f);
    EXPECT_TRUE(first->isUseEachBoneForceSettings);
    // The manager has 0.2 and 0.3 under these same two names, so a value taken from the wrong
    // component would show.
    EXPECT_FLOAT_EQ(first->stiffnessForce, 0.05f);
    EXPECT_FLOAT_EQ(first->dragForce, 0.5f);
    EXPECT_FLOAT_EQ(first->springForce.y, -0.001f);
    EXPECT_TRUE(first->isColliderTarget);
    EXPECT_FLOAT_EQ(first->threshold, 0.02f);
    EXPECT_TRUE(first->isAnimated);
    EXPECT_FLOAT_EQ(first->floatingForce, -1);
    EXPECT_FLOAT_EQ(first->floatingTime, 2);
    EXPECT_FLOAT_EQ(first->windInfluence, 3);
    // The chain finds its children below; the last one's child comes from its path.
    EXPECT_EQ(first->Child(), manager->springBones[1].Get());
    SpringBone* last = manager->springBones[2].Get();
    ASSERT_NE(last->Child(), nullptr);
    // From s3 the three climbs pass s2 and s1 and end at b_hair, whose child ball carries a bone
    // of its own.
    EXPECT_EQ(last->Child()->gameObject()->name(), "ball");
    EXPECT_FLOAT_EQ(root->transform()->Find("bone")->Find("b_hair")->Find("ball")->gameObject()->GetComponent<SpringCollider>()->RadiusInternal, 1.4f);
    // Every bone woke below the manager.
    EXPECT_EQ(last->managerRef.Get(), manager);
}

TEST_F(SpringTemplateKindsTest, ABuiltTreeCapturesItsPathsAndReadsBack) {
    GameObject* root = Build(springItem);
    const auto captured = DataTemplateWriter::Capture(*root, "hair");
    // The bone list loses its missing entry.
    const auto& paths = std::get<std::vector<std::string>>(captured.root.components[0].fields.back().second);
    // The list is taken from the manager's last captured field, so a field captured after
    // springBones would break this lookup.
    EXPECT_EQ(paths, (std::vector<std::string>{"bone/b_hair/s1", "bone/b_hair/s1/s2", "bone/b_hair/s1/s2/s3"}));
    // The five steps down are bone, b_hair, s1, s2 and s3.
    const auto& s3 = captured.root.children[0].children[0].children[0].children[0].children[0];
    ASSERT_EQ(s3.name, "s3");
    // The path comes back relative to s3 itself, while the manager's paths start at the root
    // because the manager sits there.
    EXPECT_EQ(s3.components[0].fields.back(), (std::pair<std::string, DataValue>{"child", std::string("../../../ball")}));
    const std::string written = DataTemplateWriter::Write(captured);
    // Compares two written texts and not the source item, because the capture has already dropped
    // one bone entry.
    EXPECT_EQ(DataTemplateWriter::Write(DataTemplateReader::Read(written, nullptr)), written);
}

// The item above with one replacement made.
std::string SpringItemWith(const std::string& from, const std::string& to) {
    // Only the first match is replaced, so the searched text includes the old value:
    // "dragForce":0.5 passes over the manager's 0.3 and hits the bone. If nothing matches, the
    // expectation records it and replace then throws std::out_of_range.
    std::string text = springItem;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST_F(SpringTemplateKindsTest, DownloadedSpringValuesOutOfRangeAreRefused) {
    struct Case {
        const char* name;
        std::string text;
    };
    std::string manyBones = "\"springBones\":[";
    // "bone" is an existing node, so the 65 paths do resolve. In the case that uses this list, the
    // rest of the original one ends up under the key x, which keeps the brackets balanced.
    for (int i = 0; i < 65; ++i) manyBones += std::string(i ? "," : "") + "\"bone\"";
    manyBones += "]";
    // -1e999 is beyond the range of a double. The child path with six climbs goes one too far,
    // since the fifth climb from s3 already reaches the root.
    const Case cases[] = {
        {"radius above 100", SpringItemWith("\"radius\":0.2", "\"radius\":100.5")},
        {"negative radius", SpringItemWith("\"radius\":0.2", "\"radius\":-0.1")},
        {"collider radius above 100", SpringItemWith("\"radius\":1.4", "\"radius\":101")},
        {"stiffness above 10", SpringItemWith("\"stiffnessForce\":0.05", "\"stiffnessForce\":10.5")},
        {"drag above 1", SpringItemWith("\"dragForce\":0.5", "\"dragForce\":1.5")},
        {"threshold above 1", SpringItemWith("\"threshold\":0.02", "\"threshold\":2")},
        {"floating force below -10", SpringItemWith("\"floatingForce\":-1", "\"floatingForce\":-11")},
        {"floating time of 0", SpringItemWith("\"floatingTime\":2", "\"floatingTime\":0")},
        {"floating time above 100", SpringItemWith("\"floatingTime\":2", "\"floatingTime\":101")},
        {"wind influence above 10", SpringItemWith("\"windInfluence\":3", "\"windInfluence\":11")},
        {"force component above 1", SpringItemWith("[0,-0.001,0]", "[0,-2,0]")},
        {"infinite force", SpringItemWith("[0,-0.001,0]", "[0,-1e999,0]")},
        {"a ratio above 1", SpringItemWith("\"dynamicRatio\":0.5", "\"dynamicRatio\":1.5")},
        {"65 bones", SpringItemWith("\"springBones\":[\"bone/b_hair/s1\"", manyBones + ",\"x\":[\"bone/b_hair/s1\"")},
        {"a path above the root", SpringItemWith("\"bone/b_hair\"]", "\"../hair\"]")},
        {"a child path above the root", SpringItemWith("../../../ball", "../../../../../../ball")},
        {"a path to no node", SpringItemWith("\"bone/b_hair\"]", "\"bone/b_hat\"]")},
        {"an empty step", SpringItemWith("\"bone/b_hair\"]", "\"bone//b_hair\"]")},
        {"an absolute path", SpringItemWith("\"bone/b_hair\"]", "\"/bone\"]")},
        {"an empty path", SpringItemWith("../../../ball", "")},
        {"a path that is no text", SpringItemWith("\"../../../ball\"", "7")},
    };
    for (const auto& c : cases) {
        try {
            DataTemplateReader::Read(c.text, nullptr);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << " was read";
        } catch (const FormatException& e) {
            // The text is checked as well as the type, so a FormatException with some other
            // message does not pass for a refusal.
            EXPECT_NE(std::string(e.Message()).find("refused"), std::string::npos) << c.name << ": " << e.Message();
        }
    }
}

// Five climbs from s3 reach exactly the root, one fewer than the path that is refused above.
TEST_F(SpringTemplateKindsTest, PathsMayClimbAndDescendWithinTheTemplate) {
    // From s3 up to the root and down again, and the edge values of the ranges.
    EXPECT_NO_THROW(DataTemplateReader::Read(SpringItemWith("../../../ball", "../../../../../bone/b_hair/ball"), nullptr));
    // The lower bound is exclusive: 0 is refused, but a value just above it is read.
    EXPECT_NO_THROW(DataTemplateReader::Read(SpringItemWith("\"floatingTime\":2", "\"floatingTime\":0.001"), nullptr));
    // The upper bound is inclusive: 10 is read, while 10.5 is refused.
    EXPECT_NO_THROW(DataTemplateReader::Read(SpringItemWith("\"stiffnessForce\":0.05", "\"stiffnessForce\":10"), nullptr));
}

}  // namespace SpringTemplateKindsTesting
