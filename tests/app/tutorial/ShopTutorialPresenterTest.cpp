// The shop's hints on real shop screens: the panel at the first draw confirmation and the present
// gauge's bubble on a shop detail, under the test clock and over a fresh tutorial record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/tutorial/ShopTutorialPresenter.h"
#include "app/ui/parts/CurrencyHeader.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/ui/Text.h"
#include "tests/app/ui/shop/ShopDetailFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace ShopTutorialTesting {

using ShopDetailTesting::GachaDetailView;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Tutorial::ShopTutorialPresenter;
using Tamsine::UI::CurrencyHeader;
using Tamsine::UI::ShopSpinConfirmView;
using Tamsine::UI::Tutorial::TutorialOverlayPopup;
using Tamsine::UI::Tutorial::TutorialPopObject;

// Adds a local database, a tutorial model over its record and a presenter over both to the shop
// detail fixture. Tests open a view, hand it to the presenter, move the clock, then judge the
// result by the overlays under the canvas and by the model's flags. Nothing appears until the
// clock moves, so each expectation belongs to the frames or seconds advanced just before it.
class ShopTutorialFixture : public ShopDetailTesting::ShopDetailFixture {
protected:
    // The base constructor has already run, so layers can be dereferenced here. The rest follows
    // dependency: the model takes its accessor from db, and the presenter takes the model.
    ShopTutorialFixture() {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        ShopSpinConfirmView::RegisterTemplate();
        CurrencyHeader::RegisterTemplate();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("shop-tutorial-user");
        model = std::make_unique<Tamsine::Tutorial::ShopTutorialModel>(db->TutorialDataAccessor());
        presenter = NewPresenter();
    }
    // Takes things down in reverse order of construction. The presenter goes before the model and
    // layers it was given, and the clock step after the layers' disposal lets work left for the
    // next frame run while model and db still exist.
    ~ShopTutorialFixture() override {
        presenter.reset();
        if (layers) layers->Dispose();
        clock.Advance();
        model.reset();
        db.reset();
        // The version is process-wide state, so it is cleared to keep it from reaching the next
        // test.
        Engine::SystemInfo::Reset();
    }

    // Every presenter gets a new Guid but the same model, so a second one stands for a later visit
    // by a user whose seen flags are kept.
    std::unique_ptr<ShopTutorialPresenter> NewPresenter() {
        return std::make_unique<ShopTutorialPresenter>(Engine::Guid::NewGuid(), *model, *layers);
    }

    // A header that did not open comes back as null without being set up, so callers that need it
    // assert on the result first.
    CurrencyHeader* OpenHeader() {
        CurrencyHeader* header = Keep(Await(layers->AddAsync<CurrencyHeader>(LayerType::Middle, SubLayerType::CurrencyHeader)));
        if (header) header->Setup(diamonds, tickets, Tamsine::UI::CurrencyItem::Option::PrimaryCoin);
        return header;
    }
    ShopSpinConfirmView* OpenConfirm() {
        return Keep(Await(layers->AddFirstAsync<ShopSpinConfirmView>(LayerType::Middle, SubLayerType::ShopSpinConfirmView)));
    }
    // A shop detail whose gauge is enabled, set up and on screen.
    GachaDetailView* OpenGaugeDetail() {
        // A count of 35 out of 100 leaves the gauge partly filled, short of its maximum.
        pb::ShopDetail shop = ShopDetailTesting::ShopOfDetail();
        pb::ShopSpinGauge* gauge = shop.mutable_spin_gauge();
        gauge->set_is_enable(true);
        gauge->set_current_count(35);
        gauge->set_max_count(100);
        // The built detail has to be in the fixture's field before OpenView, which takes no
        // argument. Callers still run SetupOn themselves, after the presenter has been attached to
        // the view.
        detail = Build(shop);
        return OpenView();
    }
    // Taps the gauge and lets the overlay open.
    void TapGauge(GachaDetailView* view) {
        UiKitTest::Click(view->bonusGaugeButton.Get());
        clock.AdvanceFrames(2);
    }

    TutorialOverlayPopup* FirstOverlay() {
        return layers->GetFirst<TutorialOverlayPopup>(LayerType::Middle, SubLayerType::TutorialOverlayPopup);
    }
    // Searches inactive objects too, but skips overlays that are already closed. One still playing
    // its closing transition therefore counts as 0 here while an ObjectRef to it is still set;
    // tests use the two together to tell closing from gone.
    int OverlayCount() {
        int count = 0;
        for (auto* overlay : canvasRoot->GetComponentsInChildren<TutorialOverlayPopup>(true))
            if (!overlay->Closed()) ++count;
        return count;
    }
    // Passing false leaves out inactive objects, so an empty result from a live overlay means that
    // its bubble is hidden.
    static std::vector<TutorialPopObject*> ShownPops(TutorialOverlayPopup* overlay) {
        return overlay->GetComponentsInChildren<TutorialPopObject>(false);
    }
    // A pop without a text component gives an empty string, so a comparison fails instead of
    // dereferencing null.
    static std::string TextOfPop(TutorialPopObject* pop) {
        auto* text = pop->GetComponentInChildren<Engine::Text>(true);
        return text ? text->text() : std::string();
    }

    Engine::ScopedPaths paths;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::Tutorial::ShopTutorialModel> model;
    std::unique_ptr<ShopTutorialPresenter> presenter;
    // The header is set up on these two properties. The destructor body disposes the layers before
    // members are destroyed, so open headers are taken down first.
    Engine::Rx::ReactiveProperty<Engine::Decimal> diamonds{Engine::Decimal(1200)};
    Engine::Rx::ReactiveProperty<std::int32_t> tickets{3};
};

using ShopTutorialPresenterTest = ShopTutorialFixture;

TEST_F(ShopTutorialPresenterTest, TheShopPanelShowsAtTheFirstConfirmationEverAndClosesWithIt) {
    CurrencyHeader* header = OpenHeader();
    ASSERT_NE(header, nullptr);
    ShopSpinConfirmView* confirm = OpenConfirm();
    ASSERT_NE(confirm, nullptr);
    auto setup = presenter->SetupShopTutorial(confirm, header);
    clock.AdvanceFrames(3);
    ASSERT_TRUE(setup.IsCompleted());
    TutorialOverlayPopup* panel = FirstOverlay();
    ASSERT_NE(panel, nullptr);
    // The raw pointer must not be used once the panel is destroyed; the reference turns false
    // instead, which is what the check after closing relies on.
    Engine::ObjectRef<TutorialOverlayPopup> panelRef(panel);
    EXPECT_TRUE(panel->shopPopObject->gameObject()->activeSelf());
    // The flag is expected while the panel is still up, so being shown is what counts as seen, not
    // being closed.
    EXPECT_TRUE(model->IsOpenShopConfirmViewFirst());

    // This close gets two seconds to play out, whereas the Close(true) in the loop below gets two
    // frames.
    confirm->Close(false);
    clock.AdvanceSeconds(2);
    EXPECT_FALSE(panelRef);

    // Neither the next confirmation of this visit nor one of a later visit shows it again.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        // Round 0 keeps the presenter and round 1 replaces it. If the memory of the panel lived in
        // the presenter and not in the model, round 1 would show it again.
        if (visit == 1) presenter = NewPresenter();
        ShopSpinConfirmView* next = OpenConfirm();
        ASSERT_NE(next, nullptr);
        auto again = presenter->SetupShopTutorial(next, header);
        clock.AdvanceFrames(3);
        // Setup has to complete even when there is no panel to show, or a caller awaiting it would
        // hang.
        EXPECT_TRUE(again.IsCompleted());
        EXPECT_EQ(OverlayCount(), 0);
        next->Close(true);
        clock.AdvanceFrames(2);
    }
}

TEST_F(ShopTutorialPresenterTest, TheGaugeHintShowsOneAtATimeForFiveSecondsAndAgainOnALaterTap) {
    // Marking the hint as seen beforehand rules out the automatic showing, so every overlay
    // counted below comes from a tap.
    model->SetOpenSpinBonusPopOnce();
    GachaDetailView* view = OpenGaugeDetail();
    ASSERT_NE(view, nullptr);
    presenter->SetupSpinBonusTutorial(view);
    SetupOn(*view);
    clock.AdvanceSeconds(1);
    // Seen once before: only a tap shows it.
    EXPECT_EQ(OverlayCount(), 0);

    TapGauge(view);
    // The second tap lands while the first hint is up and must not stack another on it.
    TapGauge(view);
    EXPECT_EQ(OverlayCount(), 1);
    Engine::ObjectRef<TutorialOverlayPopup> first(presenter->ShopSpinBonusPop());
    ASSERT_TRUE(first);
    const auto pops = ShownPops(first.Get());
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_EQ(TextOfPop(pops[0]), ShopTutorialPresenter::SpinBonusText);

    // The hint has been up for 4.5 seconds plus a few frames, still under five. The further 0.6
    // brings it to at least 5.1, just past the limit.
    clock.AdvanceSeconds(4.5);
    EXPECT_TRUE(first && !first->Closed()) << "still up before its five seconds";
    clock.AdvanceSeconds(0.6);
    // Either state passes, destroyed or still closing, so the test does not depend on how long the
    // transition takes.
    ASSERT_TRUE(!first || first->Closed());
    // While it is still closing a tap shows nothing; once it is gone, the next tap shows a new one.
    if (first) {
        TapGauge(view);
        EXPECT_EQ(OverlayCount(), 0);
    }
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(presenter->ShopSpinBonusPop(), nullptr);
    TapGauge(view);
    Engine::ObjectRef<TutorialOverlayPopup> second(presenter->ShopSpinBonusPop());
    ASSERT_TRUE(second);
    // The second hint gets a full five seconds of its own: open at 4.5, and gone by 6.5 with its
    // closing included.
    clock.AdvanceSeconds(4.5);
    EXPECT_FALSE(second->Closed());
    clock.AdvanceSeconds(2);
    EXPECT_FALSE(second);
    EXPECT_TRUE(model->IsOpenSpinBonusPopOnce());
}

TEST_F(ShopTutorialPresenterTest, TheFirstShowingOfTheGaugeBringsTheHintATenthOfASecondLaterOnlyUntilSeen) {
    GachaDetailView* view = OpenGaugeDetail();
    ASSERT_NE(view, nullptr);
    // The presenter is attached before SetupOn, so a first showing reported during setup is not
    // missed.
    presenter->SetupSpinBonusTutorial(view);
    // Frame counts are not negative, so -1 left in place means the gauge never reported.
    int shownAt = -1;
    view->BonusGaugeShownObservable().Subscribe([&](Engine::Rx::Unit) { shownAt = Engine::Time::frameCount(); }).AddTo(subscriptions);
    SetupOn(*view);
    clock.AdvanceFrames(3);
    ASSERT_GE(shownAt, 0) << "the gauge reports its first showing";
    EXPECT_EQ(OverlayCount(), 0) << "not before the tenth of a second";
    // The 0.15 seconds step over the 0.1 second delay, and the two frames let the overlay open.
    clock.AdvanceSeconds(0.15);
    clock.AdvanceFrames(2);
    EXPECT_EQ(OverlayCount(), 1);
    EXPECT_TRUE(model->IsOpenSpinBonusPopOnce());
    clock.AdvanceSeconds(6);
    EXPECT_EQ(OverlayCount(), 0);

    // The next detail of a user who has seen it shows nothing by itself.
    view->Close(true);
    clock.AdvanceFrames(2);
    GachaDetailView* next = OpenGaugeDetail();
    ASSERT_NE(next, nullptr);
    presenter->SetupSpinBonusTutorial(next);
    SetupOn(*next);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OverlayCount(), 0);
}

TEST_F(ShopTutorialPresenterTest, ADetailClosedBeforeTheDelayedShowingSkipsTheHint) {
    GachaDetailView* view = OpenGaugeDetail();
    ASSERT_NE(view, nullptr);
    presenter->SetupSpinBonusTutorial(view);
    SetupOn(*view);
    // Three frames let the gauge appear but end before the delay does, so the close falls between
    // the two.
    clock.AdvanceFrames(3);
    view->Close(true);
    clock.AdvanceSeconds(1);
    EXPECT_EQ(OverlayCount(), 0);
    // A skipped hint is not recorded as seen, which leaves the automatic showing available for a
    // later detail.
    EXPECT_FALSE(model->IsOpenSpinBonusPopOnce());
}

TEST_F(ShopTutorialPresenterTest, DisposingRemovesOpenHintsAtOnceAndEndsTheGaugeSubscriptions) {
    CurrencyHeader* header = OpenHeader();
    ShopSpinConfirmView* confirm = OpenConfirm();
    ASSERT_NE(confirm, nullptr);
    // The setup is not awaited; the frames advanced further down carry it to the open panel.
    presenter->SetupShopTutorial(confirm, header).Forget();
    GachaDetailView* view = OpenGaugeDetail();
    ASSERT_NE(view, nullptr);
    presenter->SetupSpinBonusTutorial(view);
    SetupOn(*view);
    TapGauge(view);
    // One is the shop panel over the confirmation, the other the gauge hint.
    ASSERT_EQ(OverlayCount(), 2);
    Engine::ObjectRef<TutorialOverlayPopup> gauge(presenter->ShopSpinBonusPop());

    presenter->Dispose();
    clock.Advance();
    EXPECT_FALSE(gauge) << "no closing transition";
    EXPECT_EQ(OverlayCount(), 0);
    // The detail is still open and its button still takes the tap, so a remaining subscription
    // would show up as a new overlay.
    TapGauge(view);
    clock.AdvanceSeconds(6);
    EXPECT_EQ(OverlayCount(), 0);
    // Destroying the presenter after its disposal, with the wait ended, is quiet.
    presenter.reset();
    clock.AdvanceSeconds(1);
}

TEST_F(ShopTutorialPresenterTest, AGaugeHintWhoseDetailClosesEarlyHidesWithItsAnchorAndEndsOnItsTime) {
    GachaDetailView* view = OpenGaugeDetail();
    ASSERT_NE(view, nullptr);
    presenter->SetupSpinBonusTutorial(view);
    SetupOn(*view);
    clock.AdvanceFrames(2);
    TapGauge(view);
    Engine::ObjectRef<TutorialOverlayPopup> hint(presenter->ShopSpinBonusPop());
    ASSERT_TRUE(hint);
    ASSERT_EQ(ShownPops(hint.Get()).size(), 1u);
    clock.AdvanceSeconds(1);
    view->Close(false);
    // At about 2.5 seconds the overlay is still within its time but its bubble is hidden. Four
    // more seconds make 6.5, past the five and the closing.
    clock.AdvanceSeconds(1.5);
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->Closed());
    EXPECT_TRUE(ShownPops(hint.Get()).empty());
    clock.AdvanceSeconds(4);
    EXPECT_FALSE(hint);
}

// The text as drawn: markup tags taken out, lines joined.
std::string WithoutMarkup(const std::string& text) {
    // "<b>AB</b>" followed by a newline and "C" gives "ABC". Going byte by byte is fine for UTF-8,
    // since the bytes of a multibyte character never equal '<', '>' or a newline. An unclosed '<'
    // drops the rest of the text.
    std::string shown;
    bool inTag = false;
    for (const char c : text) {
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag && c != '\n') shown += c;
    }
    return shown;
}

// Runs the same fixture inside the picture support, so the texts are checked as drawn and not just
// as set on the components.
class ShopTutorialPictureTest : public ScreenText::ViewPictures<ShopTutorialFixture> {
protected:
    ShopTutorialPictureTest() : ViewPictures("shoptutorial_") {}
};

TEST_F(ShopTutorialPictureTest, TheGaugeHintAndTheShopPanelAreDrawnWithTheirTexts) {
    GachaDetailView* view = OpenGaugeDetail();
    ASSERT_NE(view, nullptr);
    presenter->SetupSpinBonusTutorial(view);
    SetupOn(*view);
    clock.AdvanceFrames(2);
    TapGauge(view);
    ASSERT_NE(presenter->ShopSpinBonusPop(), nullptr);
    const auto gauge = Shot("gauge");
    EXPECT_TRUE(ScreenText::Shows(gauge, {"プレゼントゲージ", "ガチャの回数に応じて増加します",
                                          "上限到達でガチャ内のアイテムを", "1つプレゼント"}));
    // A tag readable in the picture would mean the markup was printed instead of applied.
    EXPECT_EQ(ScreenText::Read(gauge).find("<b>"), std::string::npos);
    // The gauge hint must be gone before the panel opens, because FirstOverlay below takes the
    // first overlay it finds and could return the hint.
    view->Close(true);
    clock.AdvanceSeconds(6);

    CurrencyHeader* header = OpenHeader();
    ShopSpinConfirmView* confirm = OpenConfirm();
    ASSERT_NE(confirm, nullptr);
    presenter->SetupShopTutorial(confirm, header).Forget();
    clock.AdvanceFrames(3);
    TutorialOverlayPopup* panel = FirstOverlay();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->shopPopObject->gameObject()->activeSelf());
    // The expected texts are read from the panel's active components, so a change of wording needs
    // no change here. Texts left empty without their markup are skipped.
    std::vector<std::string> panelTexts;
    for (auto* text : panel->shopPopObject->GetComponentsInChildren<Engine::Text>(false))
        if (std::string shown = WithoutMarkup(text->text()); !shown.empty()) panelTexts.push_back(shown);
    // An empty list would leave the picture check with nothing to look for.
    ASSERT_FALSE(panelTexts.empty());
    EXPECT_TRUE(ScreenText::Shows(Shot("panel"), panelTexts));
}

}  // namespace ShopTutorialTesting
