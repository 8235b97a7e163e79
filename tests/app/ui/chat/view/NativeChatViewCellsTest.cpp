// The chat view with the chat's own cells in its list: holds reach the view's menu stream with the
// row's message id, voice rows play through the view's one source with the loader the view was
// given, and recycled cells speak for the row they show now.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ChatViewFixture.h"
#include "app/ui/chat/NativeChatGifItem.h"
#include "app/ui/chat/NativeChatMessageItem.h"
#include "app/ui/chat/NativeChatVoiceItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/stamp/GifImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StandaloneInputModule.h"

namespace ChatViewTesting {
namespace {

using Tamsine::UI::Chat::NativeChatGifItem;

class NativeChatViewCellsTest : public ChatViewCellsFixture {
protected:
    NativeChatViewCellsTest() {
        // Fingers reach the cells as on a phone.
        Engine::GameObject* events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        Engine::GameObject::Create("Listener")->AddComponent<Engine::AudioListener>();
        Engine::AudioOutput::TakeNullSinkSamples();
    }
    ~NativeChatViewCellsTest() override { Engine::AudioOutput::TakeNullSinkSamples(); }

    // A finger held still on the point for `seconds`, then lifted.
    void HoldAt(Engine::Vector2 point, double seconds = 0.6) {
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Engine::InputSimulator input(clock);
        input.Press(point);
        clock.AdvanceSeconds(seconds);
        input.Release();
    }
    // A point of the rectangle, at fractions of its width and height from its lower left corner.
    template <class Component>
    static Engine::Vector2 PointOf(const Component* part, float across = 0.5f, float up = 0.5f) {
        const auto corners = Corners(static_cast<Engine::RectTransform*>(part->transform()));
        return {corners[0].x + (corners[2].x - corners[0].x) * across, corners[0].y + (corners[2].y - corners[0].y) * up};
    }
    void WatchMenus(NativeChatView& view) {
        view.MessageMenuOpenObs().Subscribe([this](const std::string& id) { menus.push_back(id); }).AddTo(subscriptions);
    }
    static std::shared_ptr<Engine::AudioClip> ClipOf(float seconds) {
        const auto frames = static_cast<std::size_t>(seconds * 44100.0f);
        return Engine::AudioClip::Create("voice", 1, 44100, std::vector<float>(frames, 0.25f));
    }

    std::vector<std::string> menus;
};

TEST_F(NativeChatViewCellsTest, AHoldOnATextOrAVoiceRowOpensItsMenuAndOnAGifRowNothing) {
    sources.gifs.answers[ChatCellsTesting::GifUrl("wave")] = GifTesting::SolidGif(Engine::Color(0.3f, 0.6f, 0.9f, 1), 120);
    NativeChatView::Collection rows;
    rows.Add(Text("こんにちは"));
    rows.Add(Voice(true));
    rows.Add(Gif(ChatCellsTesting::GifUrl("wave")));
    rows.Add(Text("またね", true));
    NativeChatView* view = OpenRoom(rows);
    ASSERT_NE(view, nullptr);
    WatchMenus(*view);

    auto* text = CellOf<NativeChatMessageItem>(*view, 0);
    auto* voice = CellOf<NativeChatVoiceItem>(*view, 1);
    auto* gif = CellOf<NativeChatGifItem>(*view, 2);
    auto* own = CellOf<NativeChatMessageItem>(*view, 3);
    ASSERT_TRUE(text && voice && gif && own);

    struct Case {
        const char* row;
        Engine::Vector2 point;
        std::vector<std::string> menus;
    };
    // The voice row is held beside its play button, on the menu button under the balloon.
    const Case cases[] = {
        {"text", PointOf(text->selfButton.Get()), {"m1"}},
        {"voice", PointOf(voice->menuButton.Get(), 0.85f), {"v2"}},
        {"gif", PointOf(gif->gifImage.Get()), {}},
        {"own text", PointOf(own->selfButton.Get()), {"m4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        menus.clear();
        HoldAt(c.point);
        EXPECT_EQ(menus, c.menus);
        // A hold is not a tap: the voice row does not start playing.
        EXPECT_FALSE(voice->IsPlaying());
    }
    // A short press is no hold.
    menus.clear();
    HoldAt(PointOf(text->selfButton.Get()), 0.2);
    EXPECT_TRUE(menus.empty());
}

TEST_F(NativeChatViewCellsTest, ARecycledCellOpensTheMenuOfTheRowItShowsNowAndOnlyOnce) {
    NativeChatView::Collection rows;
    for (int i = 0; i < 40; ++i) rows.Add(Text("メッセージ " + std::to_string(i), i % 2 == 0));
    NativeChatView* view = OpenRoom(rows);
    ASSERT_NE(view, nullptr);
    WatchMenus(*view);
    view->ScrollListView()->ToIndex(18);
    clock.AdvanceFrames(3);
    // Every text cell the list holds, shown or idle, with the message it was bound to.
    std::map<AsyncListCellView*, std::string> shownBefore;
    std::vector<AsyncListCellView*> held = view->ScrollListView()->ActiveCells();
    for (AsyncListCellView* idle : view->ScrollListView()->IdleCells(RowKind::Of<NativeChatMessageItem::Data>()))
        held.push_back(idle);
    for (AsyncListCellView* cell : held)
        if (auto* text = dynamic_cast<NativeChatMessageItem*>(cell); text && text->CurrentData())
            shownBefore[cell] = text->CurrentData()->messageId;
    ASSERT_FALSE(shownBefore.empty());

    // Rows no cell has shown since the list was bound.
    view->ScrollListView()->ToTop();
    clock.AdvanceFrames(3);
    const auto window = Corners(RectOfGo(view->ScrollListView()->gameObject()));
    NativeChatMessageItem* recycled = nullptr;
    for (AsyncListCellView* cell : view->ScrollListView()->ActiveCells()) {
        auto* text = dynamic_cast<NativeChatMessageItem*>(cell);
        const auto before = shownBefore.find(cell);
        const auto corners = Corners(cell->RectTransform());
        const bool inView = corners[0].y >= window[0].y && corners[1].y <= window[1].y;
        if (text && text->CurrentData() && inView && before != shownBefore.end() &&
            before->second != text->CurrentData()->messageId) {
            recycled = text;
            break;
        }
    }
    ASSERT_NE(recycled, nullptr) << "no cell was handed to another row";
    // The message of the row the list put the cell at.
    const std::string now = static_cast<const NativeChatItemData&>(*rows[recycled->currentIndex]).messageId;
    HoldAt(PointOf(recycled->selfButton.Get()));
    EXPECT_EQ(menus, std::vector<std::string>{now});
}

TEST_F(NativeChatViewCellsTest, AVoiceRowPlaysThroughTheViewsSourceWithTheLoaderItWasGiven) {
    clipOfLoader = ClipOf(3);
    NativeChatView::Collection rows;
    rows.Add(Text("聞いてね"));
    rows.Add(Voice());
    NativeChatView* view = OpenRoom(rows);
    ASSERT_NE(view, nullptr);
    auto* voice = CellOf<NativeChatVoiceItem>(*view, 1);
    ASSERT_NE(voice, nullptr);

    Tamsine::UI::ExButton::SetAnyProcess(false);
    Engine::InputSimulator(clock).Tap(PointOf(voice->voiceButton.Get()));
    EXPECT_EQ(calls, std::vector<std::string>{"clip https://cdn/voice.zip secret"});
    Engine::AudioSource* source = view->AudioSource();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), clipOfLoader);
    EXPECT_TRUE(voice->IsPlaying());
    clock.AdvanceSeconds(1.2, 0.05);
    EXPECT_EQ(voice->playTimeText->text(), "00:01");
    EXPECT_FALSE(Engine::AudioOutput::TakeNullSinkSamples().empty());
    // Played to its end, it starts over next time, and the clip is not loaded again.
    clock.AdvanceSeconds(2.5, 0.05);
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_EQ(voice->playTimeText->text(), "00:00");
    Tamsine::UI::ExButton::SetAnyProcess(false);
    Engine::InputSimulator(clock).Tap(PointOf(voice->voiceButton.Get()));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(NativeChatViewCellsTest, AViewClosedWhileAVoiceStillLoadsIgnoresTheLateClip) {
    pendingClip.emplace();
    NativeChatView::Collection rows;
    rows.Add(Voice());
    NativeChatView* view = OpenRoom(rows);
    ASSERT_NE(view, nullptr);
    auto* voice = CellOf<NativeChatVoiceItem>(*view, 0);
    ASSERT_NE(voice, nullptr);
    Tamsine::UI::ExButton::SetAnyProcess(false);
    Engine::InputSimulator(clock).Tap(PointOf(voice->voiceButton.Get()));
    ASSERT_EQ(calls.size(), 1u);
    const Engine::ObjectRef<NativeChatVoiceItem> cell(voice);
    Await(view->CloseWait(true));
    clock.AdvanceFrames(2);
    ASSERT_FALSE(cell);
    pendingClip->SetResult(ClipOf(2));
    clock.AdvanceFrames(3);
    const auto played = Engine::AudioOutput::TakeNullSinkSamples();
    EXPECT_TRUE(std::all_of(played.begin(), played.end(), [](auto sample) { return sample == 0; }));
}

}  // namespace
}  // namespace ChatViewTesting
