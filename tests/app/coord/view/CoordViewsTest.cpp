/*
 * Opens the coord screens through the UI kit fixture, taps their buttons or presses the back key,
 * and compares what they emit with an expected list. A code starts at the CoordUIEvent on a
 * button's object, passes through the view's observable and ends in the fixture's codes vector, so
 * Heard has to run before the tap it should record. Tests move the fixture's clock by hand to let
 * a screen finish opening or closing. The enum test needs no scene, and the last test renders the
 * menu to a PNG and reads it back by OCR.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/coord/UiEvent.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordAI.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordFilter.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordPostViews.h"
#include "app/ui/coord/CoordLog.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/coord/MultiCoordPreviewView.h"
#include "app/ui/home/NewPostView.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/EnumInfo.h"
#include "engine/render/CameraRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordViewsTesting {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Coord::UiEvent;
using Tamsine::UI::CoordUIEvent;
using Tamsine::UI::ExButton;
using Tamsine::UI::NewPostType;
// A tap, after the app-wide lock of an earlier tap has passed.
void Click(Engine::Button* button) {
    // The flag is static and so shared by all buttons. Clearing it here lets a test tap one button
    // right after another without moving the clock.
    ExButton::SetAnyProcess(false);
    UiKitTest::Click(button);
}

class CoordViewsTest : public UiKitTest::UiKitFixture {
protected:
    // Templates are registered before a test body runs, because Open asks the layers for a view by
    // its type alone and hands over no template.
    CoordViewsTest() {
        Tamsine::UI::CoordScreenTemplates::Register();
        Tamsine::UI::NewPostView::RegisterTemplate();
    }
    template <class T>
    T* Open(SubLayerType kind, LayerType layer = LayerType::Front) {
        T* screen = Keep(Await(layers->AddAsync<T>(layer, kind)));
        // Timed opening work gets 0.3 seconds to run before the caller presses anything on the
        // screen.
        clock.AdvanceSeconds(0.3);
        return screen;
    }
    // Keeps the codes the view sends in `codes`.
    template <class T>
    void Heard(T* view) {
        subscriptions.Add(view->UiEventObservable().Subscribe([this](const UiEvent& code) { codes.push_back(code); }));
    }
    // ASSERT_NE leaves only this helper, not the calling test. With a missing button no tap
    // happens, and the caller's comparison of codes then fails as well.
    static void Press(Tamsine::UI::CoordViewBase* view, UiEvent code) {
        CoordUIEvent* event = view->FindEventButton(code);
        ASSERT_NE(event, nullptr) << Engine::Enums::ToString(code);
        Click(event->Button());
    }

    // Codes are kept in tap order and compared as a whole, so an extra code fails a test just as a
    // missing one does.
    std::vector<UiEvent> codes;
    // Declared after codes and therefore destroyed before it, while the vector that the callbacks
    // append to still exists.
    Engine::CompositeDisposable subscriptions;
};

TEST(CoordUiEventTest, CodesKeepTheirNumbersAndGaps) {
    const auto members = Engine::Enums::Members<UiEvent>();
    // The count fails as soon as a member is added or removed, while the pairs below pin sample
    // numbers over the whole range.
    EXPECT_EQ(members.size(), 45u);
    for (const auto& [code, number] : std::vector<std::pair<UiEvent, int>>{{UiEvent::None, -1},
                                                                           {UiEvent::MainMenu, 0},
                                                                           {UiEvent::OpenUsingItemList, 180},
                                                                           {UiEvent::CategoryAvatar, 210},
                                                                           {UiEvent::ReplaceAvatar, 461},
                                                                           {UiEvent::ItemList, 520},
                                                                           {UiEvent::SaveDraftInMultiEdit, 811},
                                                                           {UiEvent::ReturnToHome, 901}})
        EXPECT_EQ(static_cast<int>(code), number) << Engine::Enums::ToString(code);
    // A stored number without a member stays a number.
    EXPECT_EQ(Engine::Enums::ToString(static_cast<UiEvent>(120)), "120");
}

TEST_F(CoordViewsTest, AButtonFindsItsOwnButtonOnFirstUseAndReportsTheCodeItHoldsAtTheClick) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("button", canvasRoot->transform());
    auto* button = go->AddComponent<ExButton>();
    auto* event = go->AddComponent<CoordUIEvent>();
    event->SetEventType(UiEvent::Sticker);
    Engine::Rx::Subject<UiEvent> subject;
    subscriptions.Add(subject.Subscribe([this](const UiEvent& code) { codes.push_back(code); }));
    Engine::Disposable wiring = CoordUIEvent::Collect(go, subject);
    EXPECT_EQ(event->Button(), button);
    Click(button);
    // The code changes after Collect has wired the button. The second click must give Text, so the
    // wiring has to read the code at the click and not copy it beforehand.
    event->SetEventType(UiEvent::Text);
    Click(button);
    wiring.Dispose();
    // This third click comes after the wiring has ended, which is why three clicks leave only two
    // codes.
    Click(button);
    EXPECT_EQ(codes, (std::vector<UiEvent>{UiEvent::Sticker, UiEvent::Text}));
}

TEST_F(CoordViewsTest, CollectingDropsEarlierListenersUnlessTheScreenKeepsThem) {
    for (const bool keep : {false, true}) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("button", canvasRoot->transform());
        auto* button = go->AddComponent<ExButton>();
        go->AddComponent<CoordUIEvent>()->SetEventType(UiEvent::Save);
        int earlier = 0;
        // Added before Collect, so it plays the part of a listener the button already had.
        button->onClick().AddListener([&earlier] { ++earlier; });
        Engine::Rx::Subject<UiEvent> subject;
        int heard = 0;
        subscriptions.Add(subject.Subscribe([&heard](const UiEvent&) { ++heard; }));
        // Without keep, collecting removes the listener above and earlier stays 0. With keep both
        // listeners run and earlier becomes 1. The subject hears the click once in either mode.
        Engine::Disposable wiring = CoordUIEvent::Collect(go, subject, keep);
        Click(button);
        EXPECT_EQ(heard, 1) << keep;
        EXPECT_EQ(earlier, keep ? 1 : 0) << keep;
        // The wiring feeds a subject that is local to this pass, so it is ended before that
        // subject goes out of scope.
        wiring.Dispose();
    }
}

TEST_F(CoordViewsTest, ACodeChangedAfterTheScreenOpenedIsTheOneItSends) {
    auto* list = Open<Tamsine::UI::CoordList>(SubLayerType::CoordList, LayerType::Middle);
    Heard(list);
    Click(list->FindEventButton(UiEvent::ShowAvatar)->Button());
    Press(list, UiEvent::MainMenu);
    EXPECT_EQ(codes, (std::vector<UiEvent>{UiEvent::ShowAvatar, UiEvent::MainMenu}));
}

// One screen, the mode it is set up in, and the single code its back key must send. Only the
// CoordAI and CoordLog branches read isMulti.
struct BackCase {
    std::string name;
    SubLayerType kind;
    bool isMulti;
    UiEvent expected;
};

class BackKeyTest : public CoordViewsTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyTest, TheBackKeySendsTheScreensCloseCode) {
    const BackCase& param = GetParam();
    // Open needs the concrete type in each branch. The base pointer lets the checks after the
    // switch treat the screens alike.
    Tamsine::UI::CoordViewBase* view = nullptr;
    switch (param.kind) {
        case SubLayerType::CoordAI: {
            auto* panel = Open<Tamsine::UI::CoordAI>(param.kind);
            // The mode has to be set before the key is pressed because it decides the code:
            // ReturnToHome for a single post, Close for several.
            panel->Setup(param.isMulti, nullptr, nullptr);
            Heard(panel);
            view = panel;
            break;
        }
        case SubLayerType::CoordLog: {
            auto* panel = Open<Tamsine::UI::CoordLog>(param.kind);
            panel->Setup(param.isMulti, false, 0, nullptr, nullptr);
            Heard(panel);
            view = panel;
            break;
        }
        case SubLayerType::CoordConfirm: {
            auto* screen = Open<Tamsine::UI::CoordConfirm>(param.kind, LayerType::Middle);
            Heard(screen);
            view = screen;
            break;
        }
        // A kind added to the table without a case of its own would be opened as a CoordList.
        default: {
            auto* list = Open<Tamsine::UI::CoordList>(param.kind, LayerType::Middle);
            Heard(list);
            view = list;
            break;
        }
    }
    EXPECT_TRUE(layers->OnBack());
    EXPECT_EQ(codes, std::vector<UiEvent>{param.expected});
    // The key only reports its code. The view stays open, since no listener in this test acts on
    // it.
    EXPECT_FALSE(view->Closed());
    // The close button carries the same code.
    if (param.kind == SubLayerType::CoordAI || param.kind == SubLayerType::CoordLog) {
        // The back key has already left one entry, which would make the next comparison see two.
        codes.clear();
        Press(view, param.expected);
        EXPECT_EQ(codes, std::vector<UiEvent>{param.expected});
    }
}

// The final lambda turns each name into a test name suffix, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Screens, BackKeyTest,
    ::testing::Values(BackCase{"ItemList", SubLayerType::CoordList, false, UiEvent::Close},
                      BackCase{"FinishScreen", SubLayerType::CoordConfirm, false, UiEvent::MenuCustomAvatar},
                      BackCase{"SuggestionsSingle", SubLayerType::CoordAI, false, UiEvent::ReturnToHome},
                      BackCase{"SuggestionsMulti", SubLayerType::CoordAI, true, UiEvent::Close},
                      BackCase{"PastPostsSingle", SubLayerType::CoordLog, false, UiEvent::ReturnToHome},
                      BackCase{"PastPostsMulti", SubLayerType::CoordLog, true, UiEvent::Close}),
    [](const auto& info) { return info.param.name; });

TEST_F(CoordViewsTest, ThePostPreviewOffersSaveForOnePictureAndSaveDraftMultiForSeveral) {
    for (const bool isMulti : {false, true}) {
        auto* preview = Open<Tamsine::UI::CoordPostPreview>(SubLayerType::CoordPostPreview);
        preview->Setup(nullptr, {}, 1, nullptr, {}, {}, isMulti, Engine::Color::white(), false);
        // Both buttons exist in either mode and just one is active, so the lookup by code has to
        // find inactive objects too.
        EXPECT_EQ(preview->FindEventButton(UiEvent::Save)->gameObject()->activeSelf(), !isMulti) << isMulti;
        EXPECT_EQ(preview->FindEventButton(UiEvent::SaveDraftMulti)->gameObject()->activeSelf(), isMulti) << isMulti;
        Heard(preview);
        Press(preview, UiEvent::MenuConfirm);
        EXPECT_EQ(codes, std::vector<UiEvent>{UiEvent::MenuConfirm}) << isMulti;
        // The next pass opens the same kind of screen and again expects exactly one code, so the
        // list is emptied and this preview closed first.
        codes.clear();
        preview->Close(true);
        clock.AdvanceSeconds(0.2);
    }
}

TEST_F(CoordViewsTest, TheNewPostMenuEmitsTheTappedTypeAndHidesMultiForAPage) {
    auto* menu = Open<Tamsine::UI::NewPostView>(SubLayerType::NewPostView);
    std::vector<NewPostType> types;
    subscriptions.Add(menu->TypeObservable().Subscribe([&](const NewPostType& type) { types.push_back(type); }));
    EXPECT_FALSE(menu->TypeButton(NewPostType::Draft)->gameObject()->activeSelf());
    EXPECT_TRUE(menu->TypeButton(NewPostType::Multi)->gameObject()->activeSelf());
    menu->SetupMultiMode();
    EXPECT_FALSE(menu->TypeButton(NewPostType::Multi)->gameObject()->activeSelf());
    EXPECT_FALSE(menu->TypeButton(NewPostType::Draft)->gameObject()->activeSelf());
    // A type without a button in this menu gives null, unlike Draft, whose button exists but is
    // inactive.
    EXPECT_EQ(menu->TypeButton(NewPostType::Room), nullptr);
    for (NewPostType type : {NewPostType::Avatar, NewPostType::History, NewPostType::Choice})
        Click(menu->TypeButton(type));
    EXPECT_EQ(types, (std::vector<NewPostType>{NewPostType::Avatar, NewPostType::History, NewPostType::Choice}));
    Click(menu->closeBtn.Get());
    clock.AdvanceSeconds(0.5);
    // The layers are asked instead of menu, because the view's object may be gone after the close.
    EXPECT_FALSE(layers->Exists(LayerType::Front, SubLayerType::NewPostView));
}

TEST_F(CoordViewsTest, TheNewPostMenuDrawsItsTexts) {
    if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
    Engine::CameraRenderer::Install();
    Engine::CanvasDrawSource::Install();
    auto* menu = Open<Tamsine::UI::NewPostView>(SubLayerType::NewPostView);
    menu->SetupMultiMode();
    menu->SetCampaignObjectActive(true);
    clock.AdvanceSeconds(0.5);
    const auto file = ScreenText::PictureFolder() / "coord_new_post_menu.png";
    ASSERT_TRUE(Engine::Screenshot::WritePng(file.string()));
    EXPECT_TRUE(ScreenText::Shows(file, {"新しいコーデ", "コーデを作る", "おまかせコーデ", "過去のコーデから", "開催中",
                                         "閉じる"}));
    // The page mode hides the button of a post of several pictures.
    EXPECT_EQ(ScreenText::Missing(ScreenText::Read(file), {"スライドコーデ"}).size(), 1u);
    // Passing false at the end keeps the renderer installed for this picture from carrying over
    // into later tests.
    Engine::CameraRenderer::Install(false);
}

}  // namespace
}  // namespace CoordViewsTesting
