// The swiper, reorder and ticker scenes: the page swipers, the reorderable list and the ticker.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/scroll/AutoScroller.h"
#include "app/ui/scroll/SwipeCellScroller.h"
#include "app/ui/scroll/SwipeDirection.h"
#include "app/ui/scroll/SwiperButton.h"
#include "app/ui/scroll/SwiperItem.h"
#include "app/ui/scroll/SwiperScrollRect.h"
#include "app/ui/scroll/UniAxialCellScroller.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/device/Vibration.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/core/EnumInfo.h"
#include "engine/platform/Vibrator.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Operators.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

namespace {

using Tamsine::UI::SwipeDirection;

// The cast is unchecked, so pass objects made with CreateUI, as the scenes here do; an object
// whose transform is not a RectTransform would give a bad pointer.
Engine::RectTransform* RectOfSwiperScenes(Engine::GameObject* object) {
    return static_cast<Engine::RectTransform*>(object->transform());
}

// `count` leaves out the command word: "lock 3" is two words and passes with count 1. The message
// reads words[0], so the list must hold at least the command.
void ArityOfSwiperScenes(const std::vector<std::string>& words, std::size_t count) {
    if (words.size() != count + 1)
        throw ScriptError{words[0] + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s")};
}

// A rectangle filling its parent, resting at anchored position (0, 0).
Engine::RectTransform* FillParentSwiperScenes(const std::string& name, Engine::Transform* parent, Engine::Vector2 size) {
    Engine::RectTransform* rect = RectOfSwiperScenes(Engine::GameObject::CreateUI(name, parent));
    // Both anchors sit on the parent's centre, so the size delta is the size itself and the
    // rectangle does not follow a later resize of the parent. It fills the parent because callers
    // pass the parent's own size. The position is then the plain offset from rest, which is what
    // the swiper's print shows.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

// The pointer conversions and the swipe stream read the reference canvas size and the gesture
// input, which the application shell would set up.
void ShellServicesSwiperScenes() {
    Tamsine::CanvasExtension::SetStaticValues({Harness::ReferenceWidth, Harness::ReferenceHeight});
    Engine::GameObject::Create("Screen Input")->AddComponent<Tamsine::Input::ScreenInput>();
}

// Two page strips are nested in one clipped area: the vertical strip lies in the area and the
// horizontal strip lies in the vertical one. Each has a pager that moves it along its own axis,
// and one SwipeCellScroller on the area drives both pagers. Page changes and overruns go out as
// events when the scroller reports them, while print reads the strips' current positions.
class SwiperScene final : public Scene {
public:
    SwiperScene(Harness& harness, int verticalPages, int horizontalPages) : harness_(harness) {
        ShellServicesSwiperScenes();
        const Engine::Vector2 page{Harness::ReferenceWidth, Harness::ReferenceHeight};
        Engine::GameObject* go = Engine::GameObject::CreateUI("Swiper", harness.Canvas());
        auto* area = RectOfSwiperScenes(go);
        Harness::Place(area, 0, 0, page.x, page.y);
        go->AddComponent<Engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 1});
        go->AddComponent<Engine::RectMask2D>();

        vertical_ = FillParentSwiperScenes("VerticalPages", area, page);
        // The parent is the vertical strip, not the area, so vertical paging carries the
        // horizontal strip along without changing its own anchored position.
        horizontal_ = FillParentSwiperScenes("HorizontalPages", vertical_, page);
        auto* verticalPager = vertical_->gameObject()->AddComponent<Tamsine::UI::UniAxialCellScroller>();
        verticalPager->direction = SwipeDirection::Vertical | SwipeDirection::Descending;
        verticalPager->scrollTargetRect = vertical_;
        // Both pagers get the area here, which stays put, and not the strip they move.
        verticalPager->contentSizeRect = area;
        auto* horizontalPager = horizontal_->gameObject()->AddComponent<Tamsine::UI::UniAxialCellScroller>();
        horizontalPager->direction = SwipeDirection::Horizontal | SwipeDirection::Ascending;
        horizontalPager->scrollTargetRect = horizontal_;
        horizontalPager->contentSizeRect = area;

        auto* scroller = go->AddComponent<Tamsine::UI::SwipeCellScroller>();
        scroller->Setup();
        // The pagers have their direction and rectangles by now; they are filled in before the
        // scroller is handed them.
        scroller->SetupVertical(verticalPager, verticalPages, 0);
        scroller->SetupHorizontal(horizontalPager, horizontalPages, 0);
        // Changes only: each property starts with the first page.
        scroller->VerticalIndex().Skip(1).Subscribe([this](int i) { harness_.Event("vindex " + std::to_string(i)); }).AddTo(subscriptions_);
        scroller->HorizontalIndex().Skip(1).Subscribe([this](int i) { harness_.Event("hindex " + std::to_string(i)); }).AddTo(subscriptions_);
        // Overruns have no Skip(1), unlike the page indexes: whatever these two streams deliver is
        // printed, from the first value on.
        scroller->OverDragObservable()
            .Subscribe([this](std::pair<SwipeDirection, float> e) {
                harness_.Event("overdrag " + Engine::Enums::ToString(e.first) + " " + Number(e.second));
            })
            .AddTo(subscriptions_);
        scroller->OverScrollObservable()
            .Subscribe([this](SwipeDirection d) { harness_.Event("overscroll " + Engine::Enums::ToString(d)); })
            .AddTo(subscriptions_);
    }
    // The callbacks capture `this`, and the widgets they listen to hang under the harness's
    // canvas, not under the scene. Disposing here keeps a late value from reaching a destroyed
    // scene.
    ~SwiperScene() override { subscriptions_.Dispose(); }

    // nullopt marks a line the scene does not know; this one has no commands of its own.
    std::optional<int> Command(const std::vector<std::string>&) override { return std::nullopt; }

    void Print() override {
        // Each strip is read on the axis its pager moves. Both values are relative to the parent,
        // so hpos stays the same while the vertical strip turns a page.
        harness_.Answer("vpos " + Number(vertical_->anchoredPosition().y));
        harness_.Answer("hpos " + Number(horizontal_->anchoredPosition().x));
    }

private:
    // Held by reference and used by the callbacks and by print, so the harness must outlive the
    // scene.
    Harness& harness_;
    Engine::RectTransform* vertical_ = nullptr;
    Engine::RectTransform* horizontal_ = nullptr;
    Engine::CompositeDisposable subscriptions_;
};

// Raises "vibrate" for each pulse the vibration stand-in takes down, in the frame it came.
class VibrationWatchSwiperScenes final : public Engine::MonoBehaviour {
public:
    // Must be set before the first frame, since LateUpdate uses it unchecked; ReorderScene sets it
    // in the statement that adds the component.
    Harness* harness = nullptr;

protected:
    // Compares the length of the vibrator's list with the number already reported and raises one
    // event for each new entry. With seen_ at 2 and five entries, three events go out and seen_
    // ends at 5. This relies on the list not shrinking: after a Reset during the scene, new pulses
    // would stay silent until their number passed seen_.
    void LateUpdate() override {
        const std::size_t pulses = Engine::Platform::Vibrator::Instance().Durations().size();
        for (; seen_ < pulses; ++seen_) harness->Event("vibrate");
    }

private:
    std::size_t seen_ = 0;
};

// A row's name (0-7) is its lasting identity, and its place is its sibling index under the
// content. SwiperScrollRect changes that index as rows are dragged; the scene forwards each change
// as "move" and print reads the names back in sibling order.
class ReorderScene final : public Scene {
public:
    static constexpr int ItemCount = 8;
    static constexpr float ItemHeight = 100;

    explicit ReorderScene(Harness& harness) : harness_(harness) {
        ShellServicesSwiperScenes();
        Tamsine::Vibration::SetIsPlay(true);
        // Comes before the watch is created, so pulses left from earlier are gone and the watch's
        // count from 0 matches the empty list.
        Engine::Platform::Vibrator::Instance().Reset();
        Engine::GameObject::Create("Vibration Watch")->AddComponent<VibrationWatchSwiperScenes>()->harness = &harness;

        Engine::GameObject* go = Engine::GameObject::CreateUI("Reorder", harness.Canvas());
        // The tree is built inactive and switched on at the end of the constructor, so the
        // components start with the viewport, content, rows and handles in place and the move
        // subscription already made.
        go->SetActive(false);
        auto* view = RectOfSwiperScenes(go);
        Harness::Place(view, 0, 0, Harness::ReferenceWidth, ItemCount * ItemHeight);
        go->AddComponent<Engine::Image>()->SetColor({0.1f, 0.1f, 0.1f, 1});
        auto* scroll = go->AddComponent<Tamsine::SwiperScrollRect>();
        scroll->SetHorizontal(false);
        scroll->SetVertical(true);

        content_ = RectOfSwiperScenes(Engine::GameObject::CreateUI("Content", view));
        content_->SetAnchorMin({0, 1});
        content_->SetAnchorMax({0, 1});
        content_->SetPivot({0, 1});
        // Eight rows of 100 make 800, the same height as the view, so the content has nothing to
        // scroll at rest.
        content_->SetSizeDelta({Harness::ReferenceWidth, ItemCount * ItemHeight});
        content_->SetAnchoredPosition({0, 0});
        auto* group = content_->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
        // With all four settings off, the group places the rows but leaves their sizes alone.
        // Forced height expansion would also spread spare space: with one row out of the content,
        // seven rows take 700 of the 800 and would drift apart.
        group->SetChildControlWidth(false);
        group->SetChildControlHeight(false);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        for (int i = 0; i < ItemCount; ++i) {
            Engine::GameObject* itemObject = Engine::GameObject::CreateUI(std::to_string(i), content_);
            auto* itemRect = RectOfSwiperScenes(itemObject);
            Harness::Place(itemRect, 0, ItemHeight * static_cast<float>(i), Harness::ReferenceWidth, ItemHeight);
            itemObject->AddComponent<Engine::Image>()->SetColor(i % 2 ? Engine::Color{0.9f, 0.9f, 0.9f, 1}
                                                                      : Engine::Color{1, 1, 1, 1});
            auto* item = itemObject->AddComponent<Tamsine::SwiperItem>();
            Engine::GameObject* handleObject = Engine::GameObject::CreateUI("Handle", itemRect);
            Harness::Place(RectOfSwiperScenes(handleObject), 0, 0, ItemHeight, ItemHeight);
            handleObject->AddComponent<Engine::Image>()->SetColor({0.5f, 0.5f, 0.5f, 1});
            // Ties the row to its handle: the button sits on the 100 by 100 square at the row's
            // left, not on the whole row.
            item->button = handleObject->AddComponent<Tamsine::SwiperButton>();
        }
        scroll->SetViewport(view);
        scroll->SetContent(content_);
        scroll->ChangeSiblingIndexObs()
            .Subscribe([this](std::pair<int, int> m) {
                harness_.Event("move " + std::to_string(m.first) + " " + std::to_string(m.second));
            })
            .AddTo(subscriptions_);
        go->SetActive(true);
    }
    ~ReorderScene() override { subscriptions_.Dispose(); }

    std::optional<int> Command(const std::vector<std::string>& words) override {
        if (words[0] != "lock") return std::nullopt;
        ArityOfSwiperScenes(words, 1);
        // Looked up by name, not by place: "lock 3" locks the row named 3 wherever it has been
        // moved. No command here clears the lock again.
        Tamsine::SwiperItem* item = Find(words[1]);
        if (!item) throw ScriptError{"no item named " + words[1]};
        item->isLock = true;
        return 1;
    }

    void Print() override {
        std::string line = "order";
        // Lists the content's direct children without checking for a SwiperItem, so a row floating
        // outside the content is missing from the line until it is back.
        for (std::size_t i = 0; i < content_->childCount(); ++i) line += " " + content_->GetChild(i)->gameObject()->name();
        harness_.Answer(line);
    }

private:
    // Items float outside the content while dragged: they are looked for in the whole view.
    Tamsine::SwiperItem* Find(const std::string& name) const {
        Engine::Transform* view = content_->parent();
        // The content is searched first, then the view, direct children only. The cast gives both
        // list entries one type, which the braced list needs.
        for (Engine::Transform* parent : {static_cast<Engine::Transform*>(content_), view}) {
            for (std::size_t i = 0; i < parent->childCount(); ++i) {
                Engine::GameObject* child = parent->GetChild(i)->gameObject();
                if (child->name() != name) continue;
                // A matching name is not enough. "lock Content" matches the content object among
                // the view's children, but that has no SwiperItem, so the search goes on and ends
                // in null, which Command turns into a ScriptError.
                if (auto* item = child->GetComponent<Tamsine::SwiperItem>()) return item;
            }
        }
        return nullptr;
    }

    Harness& harness_;
    Engine::RectTransform* content_ = nullptr;
    Engine::CompositeDisposable subscriptions_;
};

// The AutoScroller sits on the fixed, clipping frame and moves the row inside it. The scene raises
// no events; the motion is seen through print alone.
class TickerScene final : public Scene {
public:
    TickerScene(Harness& harness, bool loop) : harness_(harness) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Ticker", harness.Canvas());
        auto* frame = RectOfSwiperScenes(go);
        // 225 centres the 300-wide frame on the 750-wide canvas: (750 - 300) / 2.
        Harness::Place(frame, 225, 600, 300, 60);
        go->AddComponent<Engine::RectMask2D>();
        row_ = RectOfSwiperScenes(Engine::GameObject::CreateUI("Row", frame));
        // Anchors and pivot at the left middle make x the distance between the left edges of row
        // and frame. At 0 the row's last 200 units are cut off; at -200 the right edges meet.
        row_->SetAnchorMin({0, 0.5f});
        row_->SetAnchorMax({0, 0.5f});
        row_->SetPivot({0, 0.5f});
        row_->SetSizeDelta({500, 60});
        row_->SetAnchoredPosition({0, 0});
        row_->gameObject()->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 1});
        auto* ticker = go->AddComponent<Tamsine::UI::AutoScroller>();
        ticker->contentRect = row_;
        ticker->startWait = 3;
        ticker->speed = 50;
        ticker->loopWait = 5;
        ticker->isLoop = loop;
    }

    std::optional<int> Command(const std::vector<std::string>&) override { return std::nullopt; }

    void Print() override { harness_.Answer("x " + Number(row_->anchoredPosition().x)); }

private:
    Harness& harness_;
    Engine::RectTransform* row_ = nullptr;
};

constexpr int MaxPagesSwiperScenes = 100000;

// The index is checked before the read, so "--pages 4" fails on the missing second value.
// ParseInt's ScriptError is rethrown as a UsageError, so a bad number is reported like the other
// option mistakes.
int PagesOptionSwiperScenes(const std::vector<std::string>& options, std::size_t at, const char* what) {
    if (at >= options.size()) throw UsageError{std::string("swiper: --pages needs two values")};
    try {
        return ParseInt(options[at], what, 0, MaxPagesSwiperScenes);
    } catch (const ScriptError& error) {
        throw UsageError{error.message};
    }
}

}  // namespace

// The default page counts are repeated from MakeSwiperScene; change both together.
const char* const SwiperHelp =
    "    a SwipeCellScroller over the screen fed by the swipe stream: a vertical pager (Vertical |\n"
    "    Descending, V pages, default 5, 1334 high) and a horizontal one (Horizontal | Ascending, H pages,\n"
    "    default 3, 750 wide)\n"
    "    events: vindex N, hindex N, overdrag DIR F, overscroll DIR\n"
    "    print: vpos Y, hpos X\n";

// The sizes and the item count here are plain text and must follow ItemCount and ItemHeight.
const char* const ReorderHelp =
    "    a vertical SwiperScrollRect (0 0 750 800) with eight 100-high items 0-7 from the top, each\n"
    "    dragged by a handle over its left 100 px\n"
    "    lock NAME\n"
    "    events: move FROM TO, vibrate\n"
    "    print: order NAME...\n";

// Widths, waits and speed are copied from TickerScene's constructor and must be kept in step with
// it.
const char* const TickerHelp =
    "    an AutoScroller: a frame 300 wide and a row 500 wide (start wait 3 s, speed 50, loop wait 5 s)\n"
    "    print: x X\n";

std::unique_ptr<Scene> MakeSwiperScene(Harness& harness, const std::vector<std::string>& options) {
    int verticalPages = 5;
    int horizontalPages = 3;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i] != "--pages") throw UsageError{"swiper: unknown option: " + options[i]};
        // The two values are taken in separate statements, which fixes their order. For "--pages 4
        // 2", i goes from 0 to 1 (4 vertical pages), then to 2 (2 horizontal), and the loop's own
        // step ends it. A repeated --pages overrides the earlier one.
        verticalPages = PagesOptionSwiperScenes(options, ++i, "vertical pages");
        horizontalPages = PagesOptionSwiperScenes(options, ++i, "horizontal pages");
    }
    return std::make_unique<SwiperScene>(harness, verticalPages, horizontalPages);
}

std::unique_ptr<Scene> MakeReorderScene(Harness& harness, const std::vector<std::string>& options) {
    if (!options.empty()) throw UsageError{"reorder: unknown option: " + options[0]};
    return std::make_unique<ReorderScene>(harness);
}

std::unique_ptr<Scene> MakeTickerScene(Harness& harness, const std::vector<std::string>& options) {
    bool loop = false;
    // Repeating --loop changes nothing; without it the ticker gets isLoop false.
    for (const std::string& option : options) {
        if (option != "--loop") throw UsageError{"ticker: unknown option: " + option};
        loop = true;
    }
    return std::make_unique<TickerScene>(harness, loop);
}

}  // namespace UikitProbe
