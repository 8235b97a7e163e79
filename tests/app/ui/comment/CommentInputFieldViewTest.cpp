// The comment input bar: one set-up that waits for the picture, the native bar created with the
// limit, its events reaching the screen's streams, the height base and the keyboard threshold, the
// tap area, app focus loss and regain, hide and show, the limit in code points, and the bar drawn.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/comment/CommentInputFieldView.h"
#include "app/ui/comment/CommentView.h"
#include "app/ui/control/TapDetector.h"
#include "engine/platform/LoopbackNativeInput.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ApplicationEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MessageReceiver.h"
#include "engine/ui/PointerEventData.h"
#include "framework/input/ChatInputField.h"
#include "framework/input/DefaultChatInputField.h"
#include "framework/input/DefaultChatInputFieldComponent.h"
#include "tests/app/ui/comment/CommentUiFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CommentUiTesting {
namespace {

using Brivel::Input::ChatInputField;
using Brivel::Input::DefaultChatInputField;
using Brivel::Input::DefaultChatInputFieldComponent;
using Tamsine::Comment::CommentInputFieldView;
using UiKitTest::Click;
using Thumb = std::optional<std::vector<std::uint8_t>>;

// Repeats whole units and not bytes, so a character of several UTF-8 bytes is never split.
std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

class CommentInputFieldViewTest : public CommentUiFixture {
protected:
    // Runs for every test before its body, so the templates are registered before any bar is added
    // to a layer.
    CommentInputFieldViewTest() { CommentInputFieldView::RegisterTemplates(); }

    CommentInputFieldView* OpenBar() {
        // Waits for the view to be added, then lets ten frames pass so that each test starts from
        // an opened bar. No native bar exists yet; Setup makes it.
        auto* view = Keep(Await(layers->AddAsync<CommentInputFieldView>(Tamsine::LayerType::Front,
                                                                          Tamsine::SubLayerType::CommentInputFieldView)));
        clock.AdvanceFrames(10);
        return view;
    }
    // Opened and set up with a picture at hand; the front-layer query answers `front`.
    CommentInputFieldView* OpenReadyBar() {
        CommentInputFieldView* view = OpenBar();
        // Handed on as null so that the caller's ASSERT reports the failed opening.
        if (!view) return nullptr;
        // The picture's task is already complete, so the single Advance below is enough to make
        // the bar. The query reads the member each time it is asked, which lets a test change the
        // answer after set-up.
        view->Setup(Engine::Tasks::FromResult(Thumb(Png())), [this] { return front; });
        clock.Advance();
        return view;
    }
    // A real encoded picture, small but decodable.
    static std::vector<std::uint8_t> Png() { return Engine::Texture2D::Create(8, 8)->EncodeToPNG(); }
    // The parts of the bar in use, or null when there is none. The tests rely on that null before
    // the picture has come and after focus is lost.
    static DefaultChatInputFieldComponent* Parts(CommentInputFieldView* view) {
        auto* fallback = dynamic_cast<DefaultChatInputField*>(&view->InputField()->Implementation());
        return fallback ? fallback->Component() : nullptr;
    }
    static void Report(CommentInputFieldView* view, const std::string& height) {
        // Heights arrive as a named message with the number as text, so this path runs the
        // receiver's parsing as well as the view's own rule.
        Engine::SendMessage(view->InputField()->gameObject(), "OnHeightChanged", height);
    }
    void Listen(CommentInputFieldView* view) {
        // Sends and stamp taps share one list so that their order can be checked; edits go to
        // their own list because typing would otherwise fill the first.
        listening.Add(view->SendObs().Subscribe([this](const std::string& text) { heard.push_back("send " + text); }));
        listening.Add(view->OpenStampObs().Subscribe([this](Engine::Rx::Unit) { heard.push_back("stamp"); }));
        listening.Add(view->TextEditedObs().Subscribe([this](const std::string& text) { edits.push_back(text); }));
    }

    bool front = false;
    std::vector<std::string> heard;
    std::vector<std::string> edits;
    // Declared last and so destroyed first, while the vectors its listeners write to still exist.
    Engine::CompositeDisposable listening;
};

TEST_F(CommentInputFieldViewTest, TheBarWaitsForThePictureAndIsMadeOnceWithTheLimitTextOnlyAndNoPlusMenu) {
    CommentInputFieldView* view = OpenBar();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->MaxCommentTextLimit(), 1000);
    // Keeps the picture open until the test completes it, which makes the waiting state
    // observable.
    Engine::TaskCompletionSource<Thumb> picture;
    view->Setup(picture.GetTask(), [] { return false; });
    clock.AdvanceFrames(3);
    EXPECT_EQ(Parts(view), nullptr) << "no bar before the picture";
    // A second set-up while the first waits is ignored too, and so is its picture.
    view->Setup(Engine::Tasks::FromResult(Thumb(std::nullopt)), [] { return true; });
    EXPECT_EQ(Parts(view), nullptr);

    // Completes the first picture; the bar is made on the step that follows.
    picture.SetResult(Thumb(Png()));
    clock.Advance();
    DefaultChatInputFieldComponent* parts = Parts(view);
    ASSERT_NE(parts, nullptr);
    EXPECT_TRUE(view->IsInit());
    EXPECT_EQ(view->InputField()->MaxTextCount(), 1000);
    EXPECT_EQ(parts->CharacterLimit(), 1000);
    EXPECT_TRUE(parts->thumbnailImage->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(parts->plusButton->gameObject()->activeSelf());
    // With no text typed, a text-only bar shows a disabled send button on its right side.
    EXPECT_EQ(parts->Status(), DefaultChatInputFieldComponent::RightButtonStatus::SendDisabled) << "text only";

    // A newly made bar gets a new receiver name, as the focus test shows, so an unchanged name
    // proves that the third set-up made nothing.
    const std::string receiver = view->InputField()->ReceiverName();
    view->Setup(Engine::Tasks::FromResult(Thumb(std::nullopt)), [] { return true; });
    clock.Advance();
    EXPECT_EQ(view->InputField()->ReceiverName(), receiver) << "not created again";
    // The first picture's bytes are still held: neither of the ignored empty pictures replaced
    // them.
    EXPECT_TRUE(view->ThumbBytes().has_value());
}

TEST_F(CommentInputFieldViewTest, APictureThatFailsLeavesTheBarWithoutOneAndABarGoneMeanwhileIsLeftAlone) {
    CommentInputFieldView* view = OpenBar();
    ASSERT_NE(view, nullptr);
    // A failed picture is treated like a missing one. The bar is still made, only with its
    // thumbnail area hidden.
    view->Setup(Engine::Tasks::FromException<Thumb>(std::make_exception_ptr(Engine::IOException("no picture"))),
                [] { return false; });
    clock.Advance();
    ASSERT_NE(Parts(view), nullptr);
    EXPECT_FALSE(view->ThumbBytes().has_value());
    EXPECT_FALSE(Parts(view)->thumbnailImage->transform()->parent()->gameObject()->activeSelf());

    view->Dispose();
    clock.AdvanceFrames(3);
    CommentInputFieldView* second = OpenBar();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, view) << "a closed bar is not reused";
    Engine::TaskCompletionSource<Thumb> late;
    second->Setup(late.GetTask(), [] { return false; });
    // Closes the bar while its set-up still waits. The picture completed below resumes that work,
    // which must notice that the view is gone and touch nothing; finishing without a failure is
    // the whole check.
    second->Dispose();
    clock.AdvanceFrames(3);
    late.SetResult(Thumb(Png()));
    clock.Advance();
}

// Checks both directions: what happens in the bar comes out through the view's streams, and text
// set on the view goes into the bar.
TEST_F(CommentInputFieldViewTest, TheNativeBarsEventsReachTheScreensStreams) {
    CommentInputFieldView* view = OpenReadyBar();
    ASSERT_NE(view, nullptr);
    Listen(view);
    DefaultChatInputFieldComponent* parts = Parts(view);
    ASSERT_NE(parts, nullptr);
    // Changing the field itself counts as typing and is reported as one edit with the whole text.
    parts->input->SetText("かわいい");
    EXPECT_EQ(edits, (std::vector<std::string>{"かわいい"}));
    Click(parts->rightButton);
    Click(parts->stampButton);
    EXPECT_EQ(heard, (std::vector<std::string>{"send かわいい", "stamp"}));

    view->SetText("もどす");
    EXPECT_EQ(parts->input->text(), "もどす");
    view->ClearText();
    EXPECT_EQ(parts->input->text(), "");
    // The input field keeps a text of its own next to the one in the bar, so clearing has to empty
    // both.
    EXPECT_EQ(view->InputField()->Text(), "");
}

TEST_F(CommentInputFieldViewTest, ASendListenerMayCloseTheBar) {
    CommentInputFieldView* view = OpenReadyBar();
    ASSERT_NE(view, nullptr);
    listening.Add(view->SendObs().Subscribe([&](const std::string& text) {
        heard.push_back("send " + text);
        // Closes the view from inside its own send event, so the code that raised the event must
        // not use the bar after its listeners return.
        view->Dispose();
    }));
    Parts(view)->input->SetText("さようなら");
    Click(Parts(view)->rightButton);
    clock.AdvanceFrames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"send さようなら"}));
    // Application focus events outlive the view. A closed bar must have stopped listening to them,
    // or it would try to make itself again.
    Engine::ApplicationEvents::NotifyFocus(false);
    Engine::ApplicationEvents::NotifyFocus(true);
}

// Reports in order; after each: the published height, the keyboard, and the tap area with it.
TEST_F(CommentInputFieldViewTest, TheFirstPositiveHeightIsTheBaseAndAboveThreeTimesItIsAnOpenKeyboard) {
    // One report with the state expected after it. The rows depend on each other: the 300 kept at
    // "301" comes from the row before it.
    struct Step {
        const char* report;
        int inputHeight;
        bool keyboardOpen;
    };
    const Step steps[] = {
        {"0", 0, false},        // no base yet: nothing
        {"-5", 0, false},
        {"100", 100, false},    // the base, published
        {"300", 300, false},    // exactly three times: still closed, the lists follow
        {"301", 300, true},     // the keyboard: the lists stay put
        {"900", 300, true},
        {"0", 300, false},      // closed, and a height below 1 changes nothing more
        {"250", 250, false},
        {"2147483647", 250, true},  // three times the base is compared without overflow
        {"120", 120, false},
    };
    CommentInputFieldView* view = OpenBar();
    ASSERT_NE(view, nullptr);
    // A bar with no height of its own, so that the creation reports 0 and the table sets the base.
    static_cast<Engine::RectTransform*>(view->InputField()->transform())->SetSizeDelta({0, 0});
    // With an empty picture and no height of its own, the new bar sets no base, so the first
    // positive row of the table does.
    view->Setup(Engine::Tasks::FromResult(Thumb(std::nullopt)), [] { return false; });
    clock.Advance();
    ASSERT_TRUE(view->IsInit());
    std::vector<int> published;
    // Subscribing delivers the present value at once, which is why the expected list starts with
    // 0.
    listening.Add(view->InputHeight().Subscribe([&](int height) { published.push_back(height); }));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.report);
        Report(view, step.report);
        EXPECT_EQ(view->InputHeight().Value(), step.inputHeight);
        EXPECT_EQ(view->IsKeyboardOpen().Value(), step.keyboardOpen);
        // The tap area covers the screens only while the keyboard is open, so that it does not
        // catch taps meant for them at other times.
        EXPECT_EQ(view->TapDetector()->gameObject()->activeSelf(), step.keyboardOpen);
    }
    // Only changes are published. Of the ten reports, four move the height; those with an open
    // keyboard or below 1 add nothing.
    EXPECT_EQ(published, (std::vector<int>{0, 100, 300, 250, 120}));
}

TEST_F(CommentInputFieldViewTest, HideAndShowMoveTheNativeBarAndIsHide) {
    CommentInputFieldView* view = OpenReadyBar();
    ASSERT_NE(view, nullptr);
    const int shownHeight = view->InputHeight().Value();
    // The height the default bar reports when made, which also became the base.
    EXPECT_EQ(shownHeight, 120);
    EXPECT_FALSE(view->IsHide());
    view->HideInput();
    EXPECT_TRUE(view->IsHide());
    EXPECT_FALSE(Parts(view)->gameObject()->activeSelf());
    EXPECT_EQ(view->InputHeight().Value(), shownHeight) << "a hidden bar reports 0, which moves nothing";
    view->ShowInput();
    EXPECT_FALSE(view->IsHide());
    EXPECT_TRUE(Parts(view)->gameObject()->activeSelf());
}

// Losing focus destroys the bar and regaining it makes a new one, so text, limit, listeners and
// visibility must all be carried over by the view.
TEST_F(CommentInputFieldViewTest, FocusLossDisposesTheBarAndItsReturnMakesItAgainWithTheTypedText) {
    struct Case {
        const char* name;
        bool front;
        bool shownAfter;
    };
    // Both cases run the same steps. Only the answer of the front-layer query differs, and it
    // decides whether the new bar is visible.
    for (const Case& c : {Case{"nothing covers the bar", false, true}, Case{"a menu or dialog is open", true, false}}) {
        SCOPED_TRACE(c.name);
        CommentInputFieldView* view = OpenReadyBar();
        ASSERT_NE(view, nullptr);
        Listen(view);
        Parts(view)->input->SetText("かきかけ");
        const std::string before = view->InputField()->ReceiverName();

        Engine::ApplicationEvents::NotifyFocus(false);
        EXPECT_EQ(Parts(view), nullptr);
        // A second loss with no return between finds no bar to dispose and must not overwrite the
        // text kept from the first.
        Engine::ApplicationEvents::NotifyFocus(false);
        // Changed between loss and return, so the bar must ask the query on the return and not
        // remember an earlier answer.
        front = c.front;
        Engine::ApplicationEvents::NotifyFocus(true);
        DefaultChatInputFieldComponent* parts = Parts(view);
        ASSERT_NE(parts, nullptr);
        // A new receiver name proves that this is another bar and not the old one shown again.
        EXPECT_NE(view->InputField()->ReceiverName(), before);
        EXPECT_EQ(parts->input->text(), "かきかけ");
        EXPECT_EQ(parts->gameObject()->activeSelf(), c.shownAfter);
        EXPECT_EQ(parts->CharacterLimit(), 1000);

        // A second return without a loss makes nothing twice, and each event is heard once.
        Engine::ApplicationEvents::NotifyFocus(true);
        EXPECT_EQ(Parts(view), parts);
        heard.clear();
        // In the covered case the bar was made hidden, so it is shown before the tap. One stamp
        // entry then proves that making the bar again did not connect its events twice.
        view->ShowInput();
        Click(parts->stampButton);
        EXPECT_EQ(heard, (std::vector<std::string>{"stamp"}));

        // Drops this round's listeners before the next round calls Listen again on a new view.
        listening.Clear();
        view->Dispose();
        clock.AdvanceFrames(3);
        front = false;
    }
}

TEST_F(CommentInputFieldViewTest, ABarHiddenWhileThePictureLoadsIsMadeHiddenAndStaysSoAcrossAFocusReturn) {
    CommentInputFieldView* view = OpenBar();
    ASSERT_NE(view, nullptr);
    Engine::TaskCompletionSource<Thumb> picture;
    view->Setup(picture.GetTask(), [] { return false; });
    // Called while there is no bar to hide. The view has to remember the wish and apply it when
    // the picture arrives.
    view->HideInput();
    picture.SetResult(Thumb(std::nullopt));
    clock.Advance();
    ASSERT_NE(Parts(view), nullptr);
    EXPECT_FALSE(Parts(view)->gameObject()->activeSelf());
    Engine::ApplicationEvents::NotifyFocus(false);
    Engine::ApplicationEvents::NotifyFocus(true);
    ASSERT_NE(Parts(view), nullptr);
    // The query says that nothing covers the bar, so only the remembered hiding can keep it hidden
    // after the return.
    EXPECT_FALSE(Parts(view)->gameObject()->activeSelf());
    view->ShowInput();
    EXPECT_TRUE(Parts(view)->gameObject()->activeSelf());
}

TEST_F(CommentInputFieldViewTest, FocusChangesBeforeTheBarExistsDoNothing) {
    CommentInputFieldView* view = OpenBar();
    ASSERT_NE(view, nullptr);
    Engine::TaskCompletionSource<Thumb> picture;
    view->Setup(picture.GetTask(), [] { return false; });
    // A loss and a return while the picture is still out. The return must not make the bar early,
    // or the set-up would make a second one later.
    Engine::ApplicationEvents::NotifyFocus(false);
    Engine::ApplicationEvents::NotifyFocus(true);
    EXPECT_EQ(Parts(view), nullptr);
    picture.SetResult(Thumb(std::nullopt));
    clock.Advance();
    ASSERT_NE(Parts(view), nullptr);
    Listen(view);
    Click(Parts(view)->stampButton);
    // One entry for one tap: the earlier focus changes left no extra bar or listener behind.
    EXPECT_EQ(heard, (std::vector<std::string>{"stamp"}));
}

// The limit counts code points as the server does: an emoji is one character.
TEST_F(CommentInputFieldViewTest, TheLimitTakesAThousandEmojiAndCutsTheThousandAndFirst) {
    struct Case {
        const char* name;
        std::string text;
        std::string kept;
    };
    const Case cases[] = {
        {"1000 emoji", Repeat("😀", 1000), Repeat("😀", 1000)},
        {"1001 emoji", Repeat("😀", 1001), Repeat("😀", 1000)},
        {"1001 kana", Repeat("あ", 1001), Repeat("あ", 1000)},
        {"999 kana and 2 emoji", Repeat("あ", 999) + "😀😀", Repeat("あ", 999) + "😀"},
    };
    CommentInputFieldView* view = OpenReadyBar();
    ASSERT_NE(view, nullptr);
    Listen(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearText();
        // Comes after ClearText so that an edit reported by the clearing is not counted with those
        // of SetText.
        edits.clear();
        view->SetText(c.text);
        EXPECT_EQ(Parts(view)->input->text(), c.kept);
        EXPECT_EQ(view->InputField()->Text(), c.kept);
        // Exactly one edit, already cut to the limit: listeners never hear the text that was too
        // long.
        EXPECT_EQ(edits, (std::vector<std::string>{c.kept}));
    }
}

// Over the in-process native side: the bar is created with the limit, text-only, with the picture
// and without the plus menu; a tap over the screens while the keyboard is open takes the focus.
class CommentInputFieldViewNativeTest : public CommentInputFieldViewTest {
protected:
    // Declared before the registrations, which are made from it. Both exist before the test body
    // runs, so the bar opened there already finds the native side.
    std::shared_ptr<Engine::Platform::LoopbackNativeInput> native = Engine::Platform::LoopbackNativeInput::Create();
    std::vector<Engine::Platform::AndroidClassRegistration> registrations = native->Register();

    // Returns one entry for each recorded call of the method on the chat class, so its size is the
    // number of calls.
    std::vector<std::string> ChatCalls(const std::string& method) const {
        std::vector<std::string> found;
        for (const auto& call : native->Calls())
            if (call.className == Engine::Platform::LoopbackNativeInput::ChatClass && call.method == method)
                found.push_back(call.method);
        return found;
    }
};

TEST_F(CommentInputFieldViewNativeTest, TheNativeBarGetsTheLimitThePictureAndATapClosesTheKeyboard) {
    CommentInputFieldView* view = OpenReadyBar();
    ASSERT_NE(view, nullptr);
    clock.AdvanceFrames(2);
    // Points into the recorded calls, so its arguments are checked before ClearCalls below.
    const Engine::Platform::LoopbackNativeInput::Call* create = nullptr;
    bool thumbnail = false;
    for (const auto& call : native->Calls()) {
        if (call.method == "create") create = &call;
        if (call.method == "setImage" && std::get<std::string>(call.args[0]) == "thumbnail") thumbnail = true;
    }
    ASSERT_NE(create, nullptr);
    // Arguments are read by position and type; a wrong type makes std::get throw and fails the
    // test.
    EXPECT_EQ(std::get<std::int32_t>(create->args[2]), 1000);
    EXPECT_EQ(std::get<std::int32_t>(create->args[3]), 0) << "text only";
    EXPECT_FALSE(std::get<bool>(create->args[4])) << "no plus menu";
    EXPECT_TRUE(thumbnail);
    // The in-process side reports 100 where the default bar gives 120. This becomes the base, so
    // the 500 sent below is above three times 100 and opens the keyboard.
    EXPECT_EQ(view->InputHeight().Value(), 100);

    Report(view, "500");
    ASSERT_TRUE(view->IsKeyboardOpen().Value());
    Tamsine::UI::TapDetector* tap = view->TapDetector();
    ASSERT_TRUE(tap->gameObject()->activeInHierarchy());
    // Forgets the calls made so far, so the count at the end belongs to the tap alone.
    native->ClearCalls();
    Engine::PointerEventData press;
    press.SetButton(Engine::PointerEventData::InputButton::Left);
    // Down and up with the left button together make the tap; the detector passes it on as one
    // request to drop the focus.
    tap->OnPointerDown(press);
    tap->OnPointerUp(press);
    EXPECT_EQ(ChatCalls("unFocus").size(), 1u);
}

class CommentInputFieldViewPictureTest : public ScreenText::ViewPictures<CommentInputFieldViewTest> {
protected:
    CommentInputFieldViewPictureTest() : ViewPictures("comment_") {}
};

TEST_F(CommentInputFieldViewPictureTest, TheBarIsDrawnOverTheThreadWithThePictureAndTheTypedText) {
    auto* thread = Keep(Await(layers->AddAsync<Tamsine::Comment::CommentView>(Tamsine::LayerType::Front,
                                                                             Tamsine::SubLayerType::CommentView)));
    ASSERT_NE(thread, nullptr);
    // A thread with no rows shows its message for an empty list, which gives the picture a known
    // text behind the bar.
    Tamsine::Comment::RowCollection none;
    thread->SetScrollViewCollection(none);
    CommentInputFieldView* view = OpenBar();
    ASSERT_NE(view, nullptr);
    auto picture = Engine::Texture2D::Create(16, 16);
    // One colour for each of the 16 by 16 pixels, 256 in all.
    picture->SetPixels32(std::vector<Engine::Color32>(256, Engine::Color32(Engine::Color(0.9f, 0.4f, 0.6f, 1))));
    picture->Apply();
    view->Setup(Engine::Tasks::FromResult(Thumb(picture->EncodeToPNG())), [] { return false; });
    clock.Advance();
    view->SetText("すてきなコーデですね");
    // The empty-list message must come from the thread and the typed words from the bar, so
    // finding both in one shot shows that the bar leaves the thread readable.
    EXPECT_TRUE(ScreenText::Shows(Shot("input_bar"), {"コメント", "まだコメントはありません", "すてきなコーデですね"}));
}

}  // namespace
}  // namespace CommentUiTesting
