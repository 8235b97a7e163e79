// The caption and decoration costs of the outfit picture: laying out a 500-character caption with
// 30 hashtags in a 600-wide hashtag layout (one SetText, the texts alternating so every call lays
// out), and one frame with three decoration draggers while a two-finger gesture runs (the pinch
// and rotation streams reach all three; the current one scales and turns). Times are per call and
// per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/deco/Dragger.h"
#include "app/ui/deco/HashTagLayout.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/TestClock.h"
#include "engine/input/EnhancedTouch.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// 30 hashtags among plain words, 500 characters in all.
std::string Caption(char variant) {
    std::string text;
    for (int i = 0; text.size() < 500; ++i) {
        // Each token ends in the variant letter, so the captions for 'a' and 'b' differ in every
        // token while their tokens have the same lengths.
        if (i % 3 == 0 && i / 3 < 30)
            text += "#tag" + std::to_string(i / 3) + variant + " ";
        else
            text += "word" + std::string(1, variant) + " ";
    }
    // The loop stops at the first token that reaches 500 characters and so may run past it: here
    // 504 are cut back to 500, inside a word. The text is plain ASCII, so the cut cannot split a
    // character.
    text.resize(500);
    return text;
}

void BM_HashTagSetText(benchmark::State& state) {
    Engine::TestClock clock;
    Engine::Screen::SetResolution(750, 1334);
    Engine::GameObject* canvas = Engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* object = Engine::GameObject::CreateUI("Caption", canvas->transform());
    static_cast<Engine::RectTransform*>(object->transform())->SetSizeDelta({600, 400});
    auto* layout = object->AddComponent<Tamsine::HashTagLayout>();
    // The layout makes its text pieces from this template, so the font size of 24 set here, with
    // the width of 600 above, decides how many lines a caption takes.
    layout->textPrefab = Engine::Template<Engine::Text>([](Engine::Transform* parent) {
        auto* text = Engine::GameObject::CreateUI("text", parent)->AddComponent<Engine::Text>();
        text->SetFontSize(24);
        return text;
    });
    layout->useTagButton = true;
    layout->suffix = "\u2026";
    const std::string captions[2] = {Caption('a'), Caption('b')};
    int next = 0;
    for (auto _ : state) {
        layout->SetText(captions[next]);
        next ^= 1;
        // Only SetText is timed. Without a frame between the calls, replaced lines would pile up
        // from one iteration to the next.
        state.PauseTiming();
        // The old lines go at the frame's end.
        clock.Advance();
        state.ResumeTiming();
    }
    // The line count of the last caption shows that a layout took place and how much work one call
    // stands for.
    state.counters["lines"] = static_cast<double>(layout->lines().size());
}
BENCHMARK(BM_HashTagSetText)->Unit(benchmark::kMicrosecond);

void BM_ThreeDraggersUnderAGesture(benchmark::State& state) {
    Engine::TestClock clock;
    Engine::Screen::SetResolution(750, 1334);
    // These values are static and outlive the function, so they are set back to zero at its end.
    Tamsine::CanvasExtension::SetStaticValues({750, 1334});
    Engine::GameObject::Create("Screen Input")->AddComponent<Tamsine::Input::ScreenInput>();
    Engine::GameObject* canvas = Engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::Template<Tamsine::Dragger> element([](Engine::Transform* parent) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("element", parent);
        static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta({100, 100});
        auto* graphic = go->AddComponent<Engine::Image>();
        Engine::GameObject* frame = Engine::GameObject::CreateUI("frame", go->transform());
        frame->AddComponent<Engine::CanvasGroup>();
        auto* dragger = go->AddComponent<Tamsine::Dragger>();
        dragger->inActiveObj = frame;
        dragger->raycastGraphic = graphic;
        return dragger;
    });
    std::vector<Tamsine::Dragger*> draggers;
    for (int i = 0; i < 3; ++i) {
        Tamsine::Dragger* dragger = element.Instantiate(canvas->transform());
        // The three stand side by side at x = -175, 0 and 175.
        dragger->Init({-175.0f + 175.0f * static_cast<float>(i), 0, 0}, 1, {0, 0, 0});
        dragger->SetEnable(true);
        draggers.push_back(dragger);
    }
    // The middle dragger becomes the current one, and its scale is the one reported at the end.
    draggers[1]->ChangeCurrent(draggers[1], false);

    // Two fingers about (375, 300) that turn and breathe frame by frame.
    int frame = 0;
    // Kept between calls of the lambda below: last gives each frame's delta, start stays where the
    // finger came down.
    std::vector<Engine::Vector2> last(2), start(2);
    const auto touches = [&frame, &last, &start](Engine::TouchPhase phase) {
        const float angle = 0.05f * static_cast<float>(frame);
        // The radius swings between 40 and 80, so the fingers are 80 to 160 apart. At frame 0 it
        // is 60, which puts them at (435, 300) and (315, 300).
        const float radius = 60 + 20 * std::sin(0.1f * static_cast<float>(frame));
        std::vector<Engine::Touch> fingers(2);
        for (int f = 0; f < 2; ++f) {
            // The second finger is half a turn from the first, so their midpoint stays still and
            // the gesture only pinches and turns.
            const float a = angle + (f == 0 ? 0.0f : 3.14159265f);
            fingers[f].fingerId = f + 1;
            fingers[f].phase = phase;
            fingers[f].position = {375 + radius * std::cos(a), 300 + radius * std::sin(a)};
            // Setting last here too makes the delta of the first frame zero.
            if (phase == Engine::TouchPhase::Began) start[f] = last[f] = fingers[f].position;
            fingers[f].startPosition = start[f];
            fingers[f].deltaPosition = fingers[f].position - last[f];
            last[f] = fingers[f].position;
        }
        return fingers;
    };
    // The touches must begin in a frame of their own before the timed loop, which sends only Moved
    // phases.
    Engine::EnhancedTouch::ReplaceActiveTouches(touches(Engine::TouchPhase::Began));
    clock.Advance();
    for (auto _ : state) {
        ++frame;
        Engine::EnhancedTouch::ReplaceActiveTouches(touches(Engine::TouchPhase::Moved));
        clock.Advance();
    }
    // A scale other than the initial 1 shows that the pinch reached the current dragger.
    state.counters["scale"] = draggers[1]->transform()->localScale().x;
    // Ends the replaced touches, so that they do not carry over into another benchmark of this
    // process.
    Engine::EnhancedTouch::ReplaceActiveTouches(std::nullopt);
    Tamsine::CanvasExtension::SetStaticValues({0, 0});
}
BENCHMARK(BM_ThreeDraggersUnderAGesture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
