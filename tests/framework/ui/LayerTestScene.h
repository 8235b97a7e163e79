/*
 * Probes are opened through LayerStackFixture::Open, which points the config at the shared log
 * unless the test supplied one, and hands the stack a template that builds the probe. The stack
 * then calls the probe's hooks, which append to the log in call order and wait, throw or pass on
 * to the base class as the config says. A test can steer a probe by completing its gates or
 * changing its config, and read the outcome from the log and the probe's counters.
 */
#pragma once

// A small screen stack for tests: three overlay layers on a 750 x 1334 screen (canvas units are
// pixels), and probe sub-layers that record what the stack tells them as "<name>:<notice>".

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/TestClock.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Image.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/AbstractSubLayer.h"
#include "framework/ui/LayerHandler.h"

namespace LayerTest {

using namespace Engine;
using Brivel::UI::AbstractSubLayerBase;

// Declared out of sorting order on purpose: the stack sorts by the orders given to it.
enum class TestLayer : std::int32_t { Front = 1, Back = 2, Middle = 3, Extra = 4 };
ENGINE_ENUM(TestLayer, Front, Back, Middle, Extra)

enum class Kind : std::int32_t { None = 0, Home = 1, Menu = 2, Dialog = 3, Toast = 4, Popup = 5, Other = 6 };
ENGINE_ENUM(Kind, None, Home, Menu, Dialog, Toast, Popup, Other)

using Notices = std::vector<std::string>;
using ViewState = AbstractSubLayerBase::ViewState;
using BackReason = AbstractSubLayerBase::BackReason;
using IgnoreBackReason = AbstractSubLayerBase::IgnoreBackReason;

// How a probe is built and how its hooks behave.
struct ProbeConfig {
    // Declaring even a defaulted constructor stops this being an aggregate in C++20, so configs
    // are filled member by member, not with designated initialisers.
    ProbeConfig() = default;
    std::string name = "probe";
    // Not owned: the vector must outlive every probe that writes to it. Null means no notes are
    // recorded.
    Notices* log = nullptr;
    bool useCurtain = false;
    bool isParts = false;
    bool notHideNativeText = false;
    bool ignoreCurtainBack = false;
    IgnoreBackReason ignoreBackReason = IgnoreBackReason::None;
    // When set, the hook waits for the gate.
    std::shared_ptr<TaskCompletionSource<>> openGate;
    // Holds OnClose between its two notes: until the gate completes, the log has "close" without
    // "closed".
    std::shared_ptr<TaskCompletionSource<>> closeGate;
    // Thrown before openGate is looked at, whereas failClose throws only once closeGate has
    // completed. Either way the hook's second note is missing from the log.
    bool failOpen = false;
    bool failClose = false;
    bool failBack = false;
    bool failRefresh = false;
    bool failHitEnable = false;
    Color curtainColor = Color::clear();
    // A separate flag, because clear is both curtainColor's default and a colour a test may want
    // to force.
    bool overrideCurtainColor = false;
    // Full screen unless a size is given: then centred at that size.
    Vector2 size;
    Color color = Color::white();
};

class Probe : public Brivel::UI::AbstractSubLayer<TestLayer, Kind> {
public:
    // Assigned by ProbeTemplate after the component was added; until then the log is null and
    // nothing is noted. Hooks read the gates and fail flags at each call, so changing them later
    // takes effect.
    ProbeConfig config;
    int refreshes = 0;
    std::vector<BackReason> backs;
    std::vector<bool> closeForces;
    int lastIndex = -1;
    bool lastHideText = false;
    // Counts calls, including those that then throw.
    int hitEnables = 0;
    bool lastHitEnable = true;

    ViewState state() const { return State(); }
    // The type needs its Engine:: prefix, because inside the class CanvasGroup names the inherited
    // function.
    Engine::CanvasGroup* group() { return CanvasGroup(); }

protected:
    Engine::Color CurtainColor() const override {
        return config.overrideCurtainColor ? config.curtainColor : AbstractSubLayer::CurtainColor();
    }
    Task<void> OnOpen() override {
        Note("open");
        if (config.failOpen) throw std::runtime_error("open failed");
        if (config.openGate) co_await config.openGate->GetTask();
        Note("opened");
    }
    Task<void> OnClose(bool force) override {
        closeForces.push_back(force);
        Note(force ? "close(force)" : "close");
        if (config.closeGate) co_await config.closeGate->GetTask();
        if (config.failClose) throw std::runtime_error("close failed");
        Note("closed");
    }
    void Refresh() override {
        // Counted before the possible throw, so a failed refresh shows up too. Refresh writes no
        // note, so look here and not in the log.
        ++refreshes;
        if (config.failRefresh) throw std::runtime_error("refresh failed");
    }
    void OnBack(BackReason reason) override {
        backs.push_back(reason);
        Note(reason == BackReason::Curtain ? "back(curtain)" : "back");
        // The reason and note are already recorded, but the base class's handling of the back is
        // skipped.
        if (config.failBack) throw std::runtime_error("back failed");
        AbstractSubLayer::OnBack(reason);
    }
    void OnNoticeCanBeHidden(bool canHidden) override {
        Note(canHidden ? "covered" : "uncovered");
        AbstractSubLayer::OnNoticeCanBeHidden(canHidden);
    }
    // Notes look like "probe:index 2 hideText". This hook and Refresh do not pass the call on to
    // the base class.
    void OnChangeSiblingIndex(int index, bool hideText) override {
        lastIndex = index;
        lastHideText = hideText;
        Note("index " + std::to_string(index) + (hideText ? " hideText" : ""));
    }
    void SetHitEnable(bool enable) override {
        ++hitEnables;
        lastHitEnable = enable;
        // Leaves lastHitEnable at the requested value although the base class was not told of it.
        if (config.failHitEnable) throw std::runtime_error("hit failed");
        AbstractSubLayer::SetHitEnable(enable);
    }

private:
    void Note(const std::string& what) {
        if (config.log) config.log->push_back(config.name + ":" + what);
    }
};

// A probe with a background image, full screen unless the config gives a size.
inline Template<Probe> ProbeTemplate(ProbeConfig config) {
    // The config is captured by value, so the template stays usable after the caller's copy is
    // gone. The gates are shared pointers, so probes built from one config wait on the same gates.
    return Template<Probe>([config](Transform* parent) {
        GameObject* go = GameObject::CreateUI(config.name, parent);
        auto* rect = static_cast<RectTransform*>(go->transform());
        if (config.size == Vector2::zero())
            Brivel::RectTransformExtension::Stretch(rect);
        else
            rect->SetSizeDelta(config.size);
        go->AddComponent<Image>()->SetColor(config.color);
        auto* probe = go->AddComponent<Probe>();
        probe->config = config;
        // These flags are copied once into the inherited members. Changing them in probe->config
        // afterwards has no effect on the layer.
        probe->useCurtain = config.useCurtain;
        probe->isParts = config.isParts;
        probe->notHideNativeText = config.notHideNativeText;
        probe->ignoreCurtainBack = config.ignoreCurtainBack;
        probe->ignoreBackReason = config.ignoreBackReason;
        return probe;
    });
}

using Stack = Brivel::UI::LayerHandler<TestLayer, Kind>;

// Layers Back (order 10), Middle (15) and Front (20) over a 750 x 1334 screen.
class LayerStackFixture : public ::testing::Test {
public:
    static constexpr Color DefaultCurtain{0, 0, 0, 0.5f};

    LayerStackFixture() {
        // The same size goes to the screen and to the stack, which keeps one canvas unit equal to
        // one pixel.
        Screen::SetResolution(750, 1334);
        root_ = GameObject::CreateUI("Canvases");
        stack = std::make_unique<Stack>(Vector2(750, 1334), root_->transform(), DefaultCurtain);
        stack->AddScreenSpaceOverlayLayer(TestLayer::Back, 10, false);
        stack->AddScreenSpaceOverlayLayer(TestLayer::Middle, 15, false);
        stack->AddScreenSpaceOverlayLayer(TestLayer::Front, 20, false);
    }

    Probe* Open(TestLayer layer, Kind kind, ProbeConfig config, bool overlap = false) {
        // Probes share one log by default, so the order of notices between different probes can be
        // checked. The config is a copy, so the caller's stays unchanged.
        if (!config.log) config.log = &log;
        return Keep(stack->Add<Probe>(layer, kind, ProbeTemplate(config), overlap));
    }
    // Keeps the probe's memory for the test, so it can be read after its object was destroyed.
    Probe* Keep(Probe* probe) {
        kept.push_back(probe->shared_from_this());
        return probe;
    }
    Probe* Open(TestLayer layer, Kind kind, const std::string& name, bool overlap = false) {
        ProbeConfig config;
        config.name = name;
        return Open(layer, kind, config, overlap);
    }

    // The names of the content root's children, first drawn first.
    std::vector<std::string> Children(TestLayer layer) const {
        std::vector<std::string> names;
        for (Transform* child : stack->GetContentTransform(layer)->children()) names.push_back(child->name());
        return names;
    }

    GameObject* root() const { return root_.Get(); }

    TestClock clock;
    std::vector<std::shared_ptr<Object>> kept;
    Notices log;
    // Declared after log and therefore destroyed before it, so a notice given while the stack is
    // torn down still has a vector to go to.
    std::unique_ptr<Stack> stack;

private:
    ObjectRef<GameObject> root_;
};

}  // namespace LayerTest
