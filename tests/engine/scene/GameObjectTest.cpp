/*
 * Checks how game objects are created, named, placed, searched and destroyed, and how components
 * are found on them. A few small component types give the lookups something to tell apart: a base
 * with a number, a derived type that also implements an interface, a plain component, and a pair
 * in which one requires the other. The required pair reports its Awake calls to a file-wide list,
 * which a test must clear before it compares. The tests keep a TestClock alive for their whole
 * body, and those that read a destroyed object hold a strong pointer to it first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/HookProbe.h"
#include "tests/support/LogCapture.h"

using namespace Engine;
using namespace SceneTests;

namespace {

// Not related to Component, so a lookup by this type has to test the real type of each component
// instead of converting up a known base.
struct IClickable {
    virtual ~IClickable() = default;
    virtual int Id() const = 0;
};

class Widget : public MonoBehaviour {
public:
    // The id lets a search result be compared as a list of numbers, in the order found.
    explicit Widget(int id = 0) : id(id) {}
    int id;
};

// The IClickable part lies at another address than the Widget part, so a lookup must return a
// properly converted pointer; calling Id() through it would otherwise go wrong.
class ClickableWidget : public Widget, public IClickable {
public:
    explicit ClickableWidget(int id) : Widget(id) {}
    int Id() const override { return id; }
};

// A component that is no MonoBehaviour, so a search for MonoBehaviour must pass it by while a
// search for Component counts it.
class Plain : public Component {};

// Names the order in which components woke.
std::vector<std::string> wakeOrder;

class Dependency : public MonoBehaviour {
protected:
    void Awake() override { wakeOrder.push_back("Dependency"); }
};

// AddComponent reads the RequiredComponents alias and adds what is absent before this component.
// RectTransform is a special entry, because it replaces the transform the object already has.
class NeedsDependency : public MonoBehaviour {
public:
    using RequiredComponents = std::tuple<Dependency, RectTransform>;
    Dependency* seen = nullptr;

protected:
    void Awake() override {
        wakeOrder.push_back("NeedsDependency");
        // The lookup happens inside Awake, so a non-null result proves that the dependency was
        // already attached at that moment, not merely by the end of AddComponent.
        seen = GetComponent<Dependency>();
    }
};

// Inherits its base's requirements.
class DerivedNeeds : public NeedsDependency {};

}  // namespace

TEST(GameObjectTest, CreateNamesAndPlacesObjects) {
    TestClock clock;
    GameObject* root = GameObject::Create();
    EXPECT_EQ(root->name(), "New Game Object");
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_EQ(root->tag(), "Untagged");
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(root->transform()->parent(), nullptr);
    EXPECT_TRUE(root->scene() == SceneManager::GetActiveScene());
    // The transform counts as a component and sits at index 0, so a fresh object has one component
    // and index 1 is already out of range.
    EXPECT_EQ(root->GetComponentCount(), 1u);
    EXPECT_EQ(root->GetComponentAtIndex(0), root->transform());
    EXPECT_THROW(root->GetComponentAtIndex(1), IndexOutOfRangeException);

    // The parent is moved before the child is created. The child starts at local zero, and its
    // world position is therefore 5 + 0 on the x axis.
    root->transform()->SetLocalPosition({5, 0, 0});
    GameObject* child = GameObject::Create("child", root->transform());
    EXPECT_EQ(child->transform()->parent(), root->transform());
    EXPECT_TRUE(child->transform()->localPosition() == Vector3::zero());
    EXPECT_TRUE(child->transform()->position() == Vector3(5, 0, 0));
    EXPECT_EQ(child->transform()->gameObject(), child);
    EXPECT_EQ(child->transform()->name(), "child");

    GameObject* ui = GameObject::CreateUI("panel", root->transform());
    EXPECT_NE(dynamic_cast<RectTransform*>(ui->transform()), nullptr);

    // Ids: non-zero and unique across objects and components.
    std::set<int> ids;
    // Six objects go into the set, so a size of 6 means that no id occurred twice.
    for (Object* o : std::initializer_list<Object*>{root, root->transform(), child, child->transform(), ui, ui->transform()}) {
        EXPECT_NE(o->GetInstanceID(), 0);
        ids.insert(o->GetInstanceID());
    }
    EXPECT_EQ(ids.size(), 6u);

    EXPECT_EQ(GameObject::Find("child"), child);
    // A leading slash makes the search a path from a root object, one name per level. Without it
    // the name is looked for at any depth, as "child" was above.
    EXPECT_EQ(GameObject::Find("/New Game Object/panel"), ui);
    child->SetActive(false);
    // Find sees active objects only: the child still exists, yet the result is null.
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    EXPECT_EQ(GameObject::Find("missing"), nullptr);
}

TEST(GameObjectTest, CreateUnderADestroyedParentThrows) {
    TestClock clock;
    GameObject* parent = GameObject::Create("parent");
    // The strong pointer keeps the memory of the destroyed object readable; the checks after
    // DestroyImmediate still call through the raw pointers.
    auto keep = ObjectRef<GameObject>(parent).Weak().lock();
    Transform* t = parent->transform();
    auto keepTransform = ObjectRef<Transform>(t).Weak().lock();
    Object::DestroyImmediate(parent);
    // The object counts as destroyed although its memory is held, so using its transform as a
    // parent is an argument error, while adding to the object itself is reported as a null
    // reference.
    EXPECT_THROW(GameObject::Create("child", t), ArgumentException);
    EXPECT_THROW(parent->AddComponent<Widget>(), NullReferenceException);
    EXPECT_EQ(parent->transform(), nullptr);
}

TEST(GameObjectTest, GetComponentMatchesBasesAndInterfaces) {
    TestClock clock;
    GameObject* go = GameObject::Create("go");
    Widget* plainWidget = go->AddComponent<Widget>(1);
    ClickableWidget* clickable = go->AddComponent<ClickableWidget>(2);
    Plain* plain = go->AddComponent<Plain>();

    EXPECT_EQ(go->GetComponent<Widget>(), plainWidget);  // the first in the order added
    EXPECT_EQ(go->GetComponent<ClickableWidget>(), clickable);
    EXPECT_EQ(go->GetComponent<IClickable>()->Id(), 2);
    EXPECT_EQ(go->GetComponent<Plain>(), plain);
    EXPECT_EQ(go->GetComponent<MonoBehaviour>(), plainWidget);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    EXPECT_EQ(go->GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(go->GetComponents<Widget>(), (std::vector<Widget*>{plainWidget, clickable}));
    // The transform, the two widgets and the plain component.
    EXPECT_EQ(go->GetComponents<Component>().size(), 4u);
    EXPECT_EQ(plain->GetComponent<IClickable>(), clickable);
    IClickable* found = nullptr;
    EXPECT_TRUE(go->TryGetComponent(found));
    EXPECT_EQ(found, clickable);
    RectTransform* missing = nullptr;
    EXPECT_FALSE(go->TryGetComponent(missing));

    // A destroyed component is no longer found; a destroyed component finds nothing.
    auto keep = ObjectRef<Widget>(plainWidget).Weak().lock();
    // From here on plainWidget may be read only because of the strong pointer taken above. The
    // search moves on to the next match, the derived widget.
    Object::DestroyImmediate(plainWidget);
    EXPECT_EQ(go->GetComponent<Widget>(), clickable);
    EXPECT_EQ(plainWidget->gameObject(), nullptr);
    EXPECT_EQ(plainWidget->GetComponent<Widget>(), nullptr);
}

TEST(GameObjectTest, SearchesInChildrenAndParentsFollowHierarchyOrder) {
    TestClock clock;
    // root(1) -> a(2) -> a1(3) ; root -> b(4, inactive) -> b1(5) ; root -> c(6)
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Widget>(1);
    GameObject* a = GameObject::Create("a", root->transform());
    a->AddComponent<ClickableWidget>(2);
    GameObject* a1 = GameObject::Create("a1", a->transform());
    a1->AddComponent<Widget>(3);
    GameObject* b = GameObject::Create("b", root->transform());
    b->AddComponent<ClickableWidget>(4);
    GameObject::Create("b1", b->transform())->AddComponent<Widget>(5);
    // Switching b off last leaves b1 active in itself but inactive in the hierarchy, which is the
    // state the searches below have to tell apart.
    b->SetActive(false);
    GameObject::Create("c", root->transform())->AddComponent<ClickableWidget>(6);

    auto ids = [](const std::vector<Widget*>& widgets) {
        std::vector<int> result;
        for (Widget* w : widgets) result.push_back(w->id);
        return result;
    };
    // Depth first, each object before its children: a1 (3) comes before c (6). The branch of b is
    // skipped as a whole, so 4 and 5 are absent until inactive objects are asked for.
    EXPECT_EQ(ids(root->GetComponentsInChildren<Widget>()), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(ids(root->GetComponentsInChildren<Widget>(true)), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(root->GetComponentInChildren<Widget>()->id, 1);  // itself first
    EXPECT_EQ(root->GetComponentInChildren<IClickable>()->Id(), 2);
    EXPECT_EQ(b->GetComponentInChildren<Widget>(), nullptr);  // inactive itself
    EXPECT_EQ(b->GetComponentInChildren<Widget>(true)->id, 4);
    std::vector<IClickable*> clickables;
    root->GetComponentsInChildren(false, clickables);
    // The objects a and c. The one on b is left out because the first argument is false.
    EXPECT_EQ(clickables.size(), 2u);

    EXPECT_EQ(a1->GetComponentInParent<Widget>()->id, 3);
    // The search starts at the object itself, but a1 has a plain Widget, so the first IClickable
    // is on its parent, with id 2.
    EXPECT_EQ(a1->GetComponentInParent<IClickable>()->Id(), 2);
    EXPECT_EQ(ids(a1->GetComponentsInParent<Widget>()), (std::vector<int>{3, 2, 1}));
    GameObject* b1 = b->transform()->GetChild(0)->gameObject();
    // Both b1 and b are inactive in the hierarchy and the root has no IClickable, so nothing is
    // found until inactive objects are included.
    EXPECT_EQ(b1->GetComponentInParent<IClickable>(), nullptr);
    EXPECT_EQ(b1->GetComponentInParent<IClickable>(true)->Id(), 4);
    EXPECT_EQ(a1->GetComponent<Widget>()->GetComponentInParent<ClickableWidget>()->id, 2);
}

TEST(GameObjectTest, RequiredComponentsComeFirst) {
    TestClock clock;
    wakeOrder.clear();
    GameObject* parent = GameObject::Create("parent");
    // The siblings on both sides make the position checkable: a transform put back at either end
    // would not have index 1.
    GameObject::Create("before", parent->transform());
    GameObject* go = GameObject::Create("go", parent->transform());
    GameObject::Create("after", parent->transform());
    GameObject::Create("grandchild", go->transform());
    ObjectRef<Transform> oldTransform(go->transform());

    NeedsDependency* needs = go->AddComponent<NeedsDependency>();
    EXPECT_EQ(wakeOrder, (std::vector<std::string>{"Dependency", "NeedsDependency"}));
    EXPECT_NE(needs->seen, nullptr);
    // The transform became a RectTransform in place.
    auto* rect = dynamic_cast<RectTransform*>(go->transform());
    ASSERT_NE(rect, nullptr);
    // The handle to the old Transform is now empty, so code that keeps a transform across such an
    // AddComponent has to fetch it again.
    EXPECT_FALSE(oldTransform);
    EXPECT_EQ(rect->parent(), parent->transform());
    EXPECT_EQ(rect->GetSiblingIndex(), 1);
    EXPECT_EQ(rect->childCount(), 1u);
    // The link upwards has to be moved as well as the list of children, or the grandchild would
    // still point at the replaced transform.
    EXPECT_EQ(rect->GetChild(0)->parent(), rect);
    EXPECT_EQ(go->GetComponentAtIndex(0), rect);

    // Requirements already met are not added again; derived types inherit them.
    wakeOrder.clear();
    go->AddComponent<DerivedNeeds>();
    // The derived type inherits Awake and so writes its base's name. "Dependency" is absent
    // because the first one still meets the requirement.
    EXPECT_EQ(wakeOrder, (std::vector<std::string>{"NeedsDependency"}));
    EXPECT_EQ(go->GetComponents<Dependency>().size(), 1u);

    // A second transform of a kind the object has is refused.
    Testing::LogCapture capture;
    EXPECT_EQ(go->AddComponent<RectTransform>(), nullptr);
    EXPECT_TRUE(capture.Contains(LogType::Error, "Can't add component 'RectTransform'"));
}

TEST(GameObjectTest, LayersAndTags) {
    TestClock clock;
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(LayerMask::LayerToName(1), "TransparentFX");
    EXPECT_EQ(LayerMask::LayerToName(12), "");
    // A number beyond the 32 layers gives an empty name, like an unnamed layer, while SetLayerName
    // and SetLayer throw for it.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask("UI", "Water"), (1 << 5) | (1 << 4));
    // An unknown name adds no bit. Shifting by the -1 that NameToLayer returns for it would be
    // undefined behaviour.
    EXPECT_EQ(LayerMask::GetMask("UI", "Nope"), 1 << 5);

    LayerMask::SetLayerName(9, "Cards");
    EXPECT_EQ(LayerMask::NameToLayer("Cards"), 9);
    // Layer 5 is the built-in "UI" and cannot be renamed, whereas 9 is free. 32 is one past the
    // last bit of the mask.
    EXPECT_THROW(LayerMask::SetLayerName(5, "Mine"), ArgumentOutOfRangeException);
    EXPECT_THROW(LayerMask::SetLayerName(32, "Far"), ArgumentOutOfRangeException);

    GameObject* go = GameObject::Create("card");
    go->SetLayer(LayerMask::NameToLayer("Cards"));
    // Layers 0 and 9 give 1 + 512 = 513, so the card on layer 9 is contained.
    LayerMask cullingMask = LayerMask::GetMask("Default", "Cards");
    EXPECT_TRUE(cullingMask.Contains(go->layer()));
    EXPECT_FALSE(LayerMask(LayerMask::GetMask("UI")).Contains(go->layer()));
    EXPECT_THROW(go->SetLayer(32), ArgumentOutOfRangeException);
    EXPECT_THROW(go->SetLayer(-1), ArgumentOutOfRangeException);
    // Layer names belong to the process and not to the scene, so the name is removed here;
    // otherwise later tests would still find "Cards".
    LayerMask::SetLayerName(9, "");
    EXPECT_EQ(LayerMask::NameToLayer("Cards"), -1);

    Widget* w = go->AddComponent<Widget>();
    EXPECT_TRUE(w->CompareTag("Untagged"));
    // Tag and name belong to the object. Setting them through a component changes what the object,
    // and so its other components, report.
    w->SetTag("Player");
    EXPECT_EQ(go->tag(), "Player");
    EXPECT_TRUE(go->CompareTag("Player"));
    EXPECT_FALSE(go->CompareTag("Untagged"));
    w->SetName("renamed");
    EXPECT_EQ(go->name(), "renamed");
}

TEST(GameObjectTest, TheTransformGoesOnlyWithItsObject) {
    TestClock clock;
    Testing::LogCapture capture;
    GameObject* go = GameObject::Create("go");
    GameObject* child = GameObject::Create("child", go->transform());
    ObjectRef<Transform> transform = go->transform();
    Object::DestroyImmediate(go->transform());
    EXPECT_TRUE(capture.Contains(LogType::Error, "Destroying the transform component is not allowed."));
    EXPECT_TRUE(transform);  // refused: handles still see it
    EXPECT_EQ(child->transform()->parent(), go->transform());
    // The child's world position follows the move, so the refused destroy left the link between
    // the two transforms working.
    go->transform()->SetLocalPosition({1, 2, 3});
    EXPECT_TRUE(child->transform()->position() == Vector3(1, 2, 3));
}
