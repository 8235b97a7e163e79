/*
 * Builds object trees through Template<T>, which creates fresh instances either from a builder
 * registered under a path or from a builder passed in directly. The fixture registers one dialog
 * builder before each test and removes it afterwards, because the registry is reached through
 * static calls and outlives the fixture. Loading only finds the builder; it runs at Instantiate,
 * so wrong types and failing builders show up there. The tests check where instances land, when
 * their Awake runs relative to the builder, and what remains after a failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"

using namespace Engine;

namespace {

// Copies title during Awake, so a test can tell whether the builder's assignments came before the
// hook or after it.
class DialogView : public MonoBehaviour {
public:
    std::string title;
    std::string titleInAwake;
    // Points at the child made for this instance. Comparing it across two instances shows that the
    // subtree is rebuilt, not shared.
    GameObject* button = nullptr;

protected:
    void Awake() override { titleInAwake = title; }
};

class CellView : public MonoBehaviour {
public:
    int index = -1;
};

const char* const DialogPath = "UI/Common/Dialog";

class TemplateTest : public ::testing::Test {
protected:
    TestClock clock;

    void SetUp() override {
        // The builder adds the component first and sets title afterwards, so Awake has to be held
        // back until the builder returns. The parent is null when Instantiate gets no argument.
        Templates::Register(DialogPath, [](Transform* parent) {
            GameObject* root = GameObject::CreateUI("Dialog", parent);
            auto* view = root->AddComponent<DialogView>();
            view->title = "Hello";
            view->button = GameObject::CreateUI("Button", root->transform());
            return root;
        });
    }
    void TearDown() override { Templates::Unregister(DialogPath); }
};

}  // namespace

TEST_F(TemplateTest, LoadAndInstantiateFreshInstances) {
    Transform* canvas = GameObject::CreateUI("Canvas")->transform();
    Template<GameObject> dialog = Template<GameObject>::Load(DialogPath);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog.IsEmpty());
    EXPECT_EQ(dialog.path(), DialogPath);

    GameObject* first = dialog.Instantiate(canvas);
    GameObject* second = dialog.Instantiate(canvas);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform()->parent(), canvas);
    EXPECT_EQ(canvas->childCount(), 2u);
    EXPECT_NE(first->GetComponent<DialogView>()->button, second->GetComponent<DialogView>()->button);
    // Fields the builder set were in place before Awake.
    EXPECT_EQ(first->GetComponent<DialogView>()->titleInAwake, "Hello");

    // Typed: the component on the root.
    Template<DialogView> typed = Template<DialogView>::Load(DialogPath);
    DialogView* view = typed.Instantiate();
    EXPECT_EQ(view->gameObject()->transform()->parent(), nullptr);
    EXPECT_TRUE(view->isActiveAndEnabled());
    // As keeps the source and changes only the expected type, so the result equals a template
    // loaded from the same path with that type.
    EXPECT_TRUE(dialog.As<DialogView>() == typed);
}

TEST_F(TemplateTest, EmptyAndMismatchedTemplates) {
    Template<GameObject> missing = Template<GameObject>::Load("UI/Nowhere");
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_FALSE(missing);
    // An unknown path is not an error at Load, which gives an empty template. The exception comes
    // only when someone tries to build from it.
    EXPECT_THROW(missing.Instantiate(), ArgumentException);
    EXPECT_TRUE(Template<CellView>().IsEmpty());

    Transform* canvas = GameObject::CreateUI("Canvas")->transform();
    // Load succeeds although the root has no CellView: the builder has not run yet, so the
    // mismatch cannot be known before Instantiate.
    Template<CellView> wrong = Template<CellView>::Load(DialogPath);
    ASSERT_TRUE(wrong);
    EXPECT_THROW(wrong.Instantiate(canvas), InvalidCastException);
    EXPECT_EQ(canvas->childCount(), 0u);  // the instance did not stay
}

TEST_F(TemplateTest, LoadAsyncCompletesOnALaterFrame) {
    Task<Template<DialogView>> loading = Template<DialogView>::LoadAsync(DialogPath);
    // Even for a registered path the task is still open in the frame that started it. Callers
    // can't read the result at once; one Advance of the clock finishes it.
    EXPECT_FALSE(loading.IsCompleted());
    clock.Advance();
    ASSERT_TRUE(loading.IsCompletedSuccessfully());
    Template<DialogView> loaded = loading.Result();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.Instantiate()->title, "Hello");

    Task<Template<DialogView>> none = Template<DialogView>::LoadAsync("UI/Nowhere");
    clock.Advance();
    // A missing path completes successfully with an empty template, so callers must test the
    // result and not only the task.
    ASSERT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_TRUE(none.Result().IsEmpty());
}

TEST_F(TemplateTest, BuilderTemplatesForRepeatedCells) {
    Transform* list = GameObject::CreateUI("List")->transform();
    int built = 0;
    // The captured counter rises once per builder run, so the indices 0, 1, 2 below prove that
    // each Instantiate calls the builder exactly once.
    Template<CellView> cell([&built](Transform* parent) {
        auto* view = GameObject::CreateUI("Cell", parent)->AddComponent<CellView>();
        view->index = built++;
        return view;
    });
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell.path(), "");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cell.Instantiate(list)->index, i);
    EXPECT_EQ(list->childCount(), 3u);
    EXPECT_EQ(list->GetChild(2)->GetComponent<CellView>()->index, 2);

    // A builder that ignores the parent still ends up under it.
    Template<GameObject> stray([](Transform*) { return GameObject::CreateUI("Stray"); });
    GameObject* placed = stray.Instantiate(list);
    EXPECT_EQ(placed->transform()->parent(), list);
    EXPECT_TRUE(placed->activeInHierarchy());
}

namespace {

// Counts its hooks, so a test can tell whether a half-built instance ever woke.
class WakeCounter : public MonoBehaviour {
public:
    // Static, so the counts add up over all instances and carry over between tests. A test must
    // reset them before it builds anything.
    static inline int awakes = 0;
    static inline int enables = 0;

protected:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

}  // namespace

TEST_F(TemplateTest, AFailedBuilderLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool throws;  // else it returns null
    } cases[] = {{"a builder that throws", true}, {"a builder that returns null", false}};
    for (const auto& c : cases) {
        WakeCounter::awakes = WakeCounter::enables = 0;
        Transform* canvas = GameObject::CreateUI("Canvas")->transform();
        // A raw pointer would dangle once the helper is destroyed. The reference can still be
        // tested then and reads as false.
        ObjectRef<GameObject> made;
        Template<GameObject> failing([&](Transform* parent) -> GameObject* {
            GameObject* root = GameObject::CreateUI("Half", parent);
            root->AddComponent<WakeCounter>();
            GameObject::CreateUI("Child", root->transform())->AddComponent<WakeCounter>();
            // A second root of the builder's own, elsewhere.
            made = GameObject::Create("Helper");
            made->AddComponent<WakeCounter>();
            if (c.throws) throw InvalidOperationException("the builder failed");
            return nullptr;
        });
        // The builder's own exception and a null result both reach the caller as
        // InvalidOperationException.
        EXPECT_THROW(failing.Instantiate(canvas), InvalidOperationException) << c.name;
        // Gone at once, before the error reached us, and none of it woke.
        EXPECT_EQ(canvas->childCount(), 0u) << c.name;
        EXPECT_FALSE(made) << c.name;
        EXPECT_EQ(WakeCounter::awakes, 0) << c.name;
        EXPECT_EQ(WakeCounter::enables, 0) << c.name;
    }
}

TEST_F(TemplateTest, AFailedInnerTemplateLeavesTheOuterBuildWhole) {
    WakeCounter::awakes = 0;
    // The return type must be spelled out: the body only throws, so it would otherwise be deduced
    // as void.
    Template<GameObject> inner([](Transform* parent) -> GameObject* {
        GameObject::CreateUI("Inner", parent)->AddComponent<WakeCounter>();
        throw InvalidOperationException("inner failed");
    });
    Template<GameObject> outer([&](Transform* parent) {
        GameObject* root = GameObject::CreateUI("Outer", parent);
        root->AddComponent<WakeCounter>();
        try {
            // The inner failure may discard only what was made since the inner call began. The
            // outer root is also half built at this moment and has to survive.
            inner.Instantiate(root->transform());
        } catch (const InvalidOperationException&) {
            // the outer template goes on without it
        }
        return root;
    });
    GameObject* root = outer.Instantiate();
    EXPECT_EQ(root->transform()->childCount(), 0u);
    // The inner component was destroyed before it could wake, so the count is 1 and not 2.
    EXPECT_EQ(WakeCounter::awakes, 1);  // the outer root's alone
}
