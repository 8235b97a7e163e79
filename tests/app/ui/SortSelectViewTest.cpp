/*
 * Checks a popup list of toggles of which one is on. The fixture opens the view through the layer
 * system and records the indexes it emits; a test then calls Setup with a start index and texts,
 * lets a frame pass, taps options and compares toggle states and emissions.
 */
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/popup/SortSelectView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"

namespace SortSelectViewTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::ExToggle;
using Tamsine::UI::SortSelectView;

class SortSelectViewTest : public UiKitTest::UiKitFixture {
protected:
    SortSelectViewTest() {
        // The result may be null, and an ASSERT macro cannot be used in a constructor because it
        // returns from the function. The tests therefore check the view first, before they use it.
        view = Await(layers->AddAsync<SortSelectView>(LayerType::Front, SubLayerType::SortSelectView));
        if (view) subscription = view->ChangeIndexObservable().Subscribe([this](std::int32_t i) { emitted.push_back(i); });
    }
    // The subscription's callback writes to emitted through this, so it is cut before the members
    // are destroyed.
    ~SortSelectViewTest() override { subscription.Dispose(); }

    void Tap(std::size_t option) {
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        view->Toggles()[option]->OnPointerClick(data);
        // Leaves time between two taps of the same test, so that a repeated tap is judged by the
        // toggle's state and not by how soon it came.
        clock.AdvanceFrames(15);
    }
    std::vector<bool> States() const {
        std::vector<bool> states;
        for (const auto& toggle : view->Toggles()) states.push_back(toggle->isOn());
        return states;
    }

    SortSelectView* view = nullptr;
    Engine::Disposable subscription;
    std::vector<std::int32_t> emitted;
};

TEST_F(SortSelectViewTest, TheSelectedOptionIsOnWithoutAnEmission) {
    ASSERT_NE(view, nullptr);
    view->Setup(1, {"新着順", "人気順", "フォロー順"});
    clock.Advance();
    ASSERT_EQ(view->Toggles().size(), 3u);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    std::vector<std::string> labels;
    for (const auto& toggle : view->Toggles())
        labels.push_back(toggle->gameObject()->GetComponentInChildren<Tamsine::UI::ExTmpText>()->text());
    EXPECT_EQ(labels, (std::vector<std::string>{"新着順", "人気順", "フォロー順"}));
    EXPECT_TRUE(emitted.empty());
}

TEST_F(SortSelectViewTest, EachOptionSwitchedOnEmitsItsIndexAndTheOthersGoOff) {
    ASSERT_NE(view, nullptr);
    view->Setup(0, {"a", "b", "c"});
    clock.Advance();
    Tap(2);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    Tap(0);
    // The option that is on stays on, and says nothing.
    Tap(0);
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(emitted, (std::vector<std::int32_t>{2, 0}));
}

// The three children show that the two old toggles are gone rather than added to, which would make
// five. The single emission comes from the tap, so replacing the options emits nothing.
TEST_F(SortSelectViewTest, ASecondSetUpReplacesTheOptions) {
    ASSERT_NE(view, nullptr);
    view->Setup(0, {"a", "b"});
    clock.Advance();
    Engine::ObjectRef<ExToggle> old = view->Toggles()[0];
    view->Setup(2, {"x", "y", "z"});
    clock.Advance();
    EXPECT_FALSE(old);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(view->root->childCount(), 3u);
    Tap(1);
    EXPECT_EQ(emitted, (std::vector<std::int32_t>{1}));
}

struct BadIndexCase {
    const char* name;
    std::int32_t index;
    std::vector<std::string> texts;
};

// The base is already a fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class SortSelectViewBadIndexTest : public SortSelectViewTest, public ::testing::WithParamInterface<BadIndexCase> {};

// The index must be checked before the old options are touched: after the throw there are still
// two toggles with the first one on. Valid indexes run from 0 to size - 1, so 2 is the first bad
// one for two texts, and an empty list has none.
TEST_P(SortSelectViewBadIndexTest, AnIndexOutsideTheTextsIsRefusedAndTheOptionsStay) {
    ASSERT_NE(view, nullptr);
    view->Setup(0, {"a", "b"});
    EXPECT_THROW(view->Setup(GetParam().index, GetParam().texts), Engine::ArgumentOutOfRangeException);
    clock.Advance();
    EXPECT_EQ(States(), (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SortSelectViewBadIndexTest,
                         ::testing::Values(BadIndexCase{"Negative", -1, {"a"}}, BadIndexCase{"PastTheEnd", 2, {"a", "b"}},
                                           BadIndexCase{"NoTexts", 0, {}}),
                         [](const ::testing::TestParamInfo<BadIndexCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace SortSelectViewTest
