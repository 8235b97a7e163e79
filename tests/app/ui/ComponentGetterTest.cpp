/*
 * Checks how a ComponentGetter finds a part by its key or by a path with slashes, and that a step
 * it cannot resolve gives null. The fixture builds two levels: the outer getter lists "title"
 * among its components and "account" among its children, and the account object has a getter of
 * its own that lists "jwt_input". A path walks through children up to its last step, and the type
 * asked for then selects the object itself or a component on it.
 */
#include <string>
#include <unordered_set>

#include "UiKitFixture.h"
#include "app/ui/parts/ComponentGetter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace ComponentGetterTest {
namespace {

using Tamsine::UI::ComponentGetter;

// A view: "title" (an image) and "account" (a nested getter with "jwt_input", a button).
class GetterTest : public UiKitTest::UiKitFixture {
protected:
    GetterTest() {
        Engine::GameObject* root = Engine::GameObject::CreateUI("View", canvasRoot->transform());
        getter = root->AddComponent<ComponentGetter>();
        // The object is named "Title" but its key is "title", so a lookup by object name instead
        // of by key would fail these tests.
        title = Engine::GameObject::CreateUI("Title", root->transform());
        title->AddComponent<Engine::Image>();
        Engine::GameObject* account = Engine::GameObject::CreateUI("Account", root->transform());
        auto* nested = account->AddComponent<ComponentGetter>();
        input = Engine::GameObject::CreateUI("JwtInput", account->transform());
        input->AddComponent<Engine::Button>();
        nested->components.push_back({"jwt_input", input});
        getter->components.push_back({"title", title});
        getter->children.push_back({"account", account});
    }

    ComponentGetter* getter = nullptr;
    Engine::GameObject* title = nullptr;
    Engine::GameObject* input = nullptr;
};

TEST_F(GetterTest, KeysAndPathsFindTheirParts) {
    EXPECT_EQ(getter->Get<Engine::GameObject>("title"), title);
    EXPECT_EQ(getter->Get<Engine::Image>("title"), title->GetComponent<Engine::Image>());
    EXPECT_EQ(getter->Get<Engine::Button>("account/jwt_input"), input->GetComponent<Engine::Button>());
    // Empty parts are skipped.
    EXPECT_EQ(getter->Get<Engine::Button>("/account//jwt_input/"), input->GetComponent<Engine::Button>());
    // A child getter is itself a part of its parent.
    EXPECT_NE(getter->Get<ComponentGetter>("account"), nullptr);
}

struct MissCase {
    const char* name;
    const char* key;
};

class GetterMissTest : public GetterTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(GetterMissTest, AMissingStepGivesNull) { EXPECT_EQ(getter->Get<Engine::GameObject>(GetParam().key), nullptr); }

// "title" is a known key, but it is listed as a component and not as a child, so a path cannot
// step through it. "jwt_input" alone fails because the search does not go down into nested getters
// by itself. The name of each case becomes part of the test name, so it must be made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, GetterMissTest,
                         ::testing::Values(MissCase{"Empty", ""}, MissCase{"OnlySlashes", "//"},
                                           MissCase{"UnknownKey", "subtitle"},
                                           MissCase{"MiddleNamesNoChild", "title/jwt_input"},
                                           MissCase{"UnknownMiddle", "profile/jwt_input"},
                                           MissCase{"NestedKeyAtTop", "jwt_input"},
                                           MissCase{"CaseDiffers", "Title"}),
                         [](const ::testing::TestParamInfo<MissCase>& info) { return std::string(info.param.name); });

TEST_F(GetterTest, APartWithoutTheComponentOrOneThatIsGoneGivesNull) {
    // The key is found here, but its object has an Image and no Button.
    EXPECT_EQ(getter->Get<Engine::Button>("title"), nullptr);
    // The entry stays in the components list after its object is destroyed, so Get has to notice
    // that the object is gone. DestroyImmediate takes effect within the call, so no frame has to
    // pass first.
    Engine::Object::DestroyImmediate(title);
    EXPECT_EQ(getter->Get<Engine::GameObject>("title"), nullptr);
}

TEST_F(GetterTest, ItemsAreEqualByTheirObjectWhateverTheirKeys) {
    const ComponentGetter::Item a{"title", title};
    const ComponentGetter::Item sameObject{"heading", title};
    const ComponentGetter::Item sameKey{"title", input};
    EXPECT_EQ(a, sameObject);
    EXPECT_NE(a, sameKey);
    // Equal items must have equal hashes, or the unordered_set could keep both. With a and
    // sameObject falling together and sameKey apart, three items make a set of 2.
    EXPECT_EQ(std::hash<ComponentGetter::Item>{}(a), std::hash<ComponentGetter::Item>{}(sameObject));
    std::unordered_set<ComponentGetter::Item> set{a, sameObject, sameKey};
    EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace ComponentGetterTest
