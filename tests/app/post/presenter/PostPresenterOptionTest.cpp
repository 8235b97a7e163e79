/*
 * Opens the option menu on posts of a small seeded feed, presses its entries and the buttons of
 * the dialogs that follow, and checks menu, dialogs, toasts, list and the requests the server
 * received. Each test starts with OpenWithMaster, which seeds, loads, builds the presenter and
 * opens the viewer in that order. Then OpenMenuOn, PressMenu and PressDialog act as the user, and
 * Settle lets the server's answers come in. A deletion always passes through a question, while a
 * pin does so only at the limit. The last test reads the same texts from pictures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PostPresenterFixture.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/master/MasterHandler.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/ui/control/ExButton.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/UiKitFixture.h"
#include "localserver/RpcScript.h"
#include "proto/master.pb.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostPresenterTesting {
namespace {

using OptionType = Tamsine::Comment::OptionDialogView::OptionType;
using Presenter = Tamsine::Post::PostPresenter;

// The viewer over: another user's post "x", the user's own mix "m" of the user's own post "o"
// (3 mixes), and the own pinned post "pin"; a settings master whose pin limit the test sets.
class OptionMenuTest : public PostPresenterFixture {
protected:
    void SeedOwnPosts() {
        AddWirePost(PostListTesting::SoloPost("x", "other"));
        AddWirePost(PostListTesting::WirePost(R"({"postId": "m", "imageList": [{"imageId": "m-0", "mixV2": {
            "postProfile": {"mid": "test-user"}, "originalPostId": "o",
            "originalPostProfile": {"mid": "test-user"}}}]})"));
        AddWirePost(PostListTesting::WirePost(R"({"postId": "o", "imageList": [{"imageId": "o-0", "soloV2": {
            "profile": {"mid": "test-user"}, "mixCount": 3}}]})"));
        AddWirePost(PostListTesting::WirePost(R"({"postId": "pin", "isPinned": true, "imageList": [{"imageId": "pin-0",
            "soloV2": {"profile": {"mid": "test-user"}}}]})"));
        AddWirePost(PostListTesting::SoloPost("y", "other"));
        // The order fixes the indexes the tests rely on: x is 0, m is 1, o is 2, pin is 3 and y is
        // 4. One step back from m therefore lands on x.
        server->feeds().SetNewPosts({"x", "m", "o", "pin", "y"});
        server->feeds().SetLimits(LocalServer::FeedLimits{10, 10});
    }
    // The presenter over the seeded feed, with a settings master giving `pinLimit` (none: no master).
    void OpenWithMaster(std::optional<int> pinLimit) {
        // Seeding comes before the load below, as the list takes its posts from what the server
        // holds at that moment.
        SeedOwnPosts();
        list = &MakeFeed<Tamsine::Post::NewArrivalPostModel>();
        Await(list->LoadAsync(true));
        // Tests for presence, not for value: a limit of 0 still builds a master whose table says
        // 0, while std::nullopt leaves the pointer null.
        if (pinLimit) {
            master = std::make_unique<Tamsine::MasterHandler>(nullptr, nullptr, nullptr, nullptr);
            // The limit goes in the way a server answer would bring it, as a modified table of a
            // master response, so the handler's own parsing is part of the test.
            pb::GetMasterResponse response;
            response.set_hash("h");
            auto* table = response.add_modified_list();
            table->set_name("SettingMaster");
            table->set_checksum("s");
            table->mutable_setting()->set_max_post_pin_count(*pinLimit);
            master->ApplyData(response);
        }
        // The creator function finishes at once with a null texture, so no picture is ever fetched
        // or decoded here.
        thumbs = std::make_unique<Tamsine::ThumbTextureFactory>(
            "post", false, 1,
            [](Tamsine::ThumbnailCreator&, const Tamsine::ThumbTextureFactory::QueueData&)
                -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> { co_return nullptr; });
        presenter = std::make_unique<RecordingPresenter>(Engine::Guid::NewGuid(), *list, nullptr, *layers, master.get(),
                                                         nullptr, follows, *thumbs, nullptr, nullptr);
        ASSERT_NE(Open(), nullptr);
        // Each report is flattened to "postId ownerMid ownerName", so a test can compare whole
        // lists of strings. An empty name leaves a trailing space.
        reports = presenter->OpenOptionReportPostObservable().Subscribe(
            [this](const Presenter::ReportPostRequest& r) { reported.push_back(r.postId + " " + r.ownerMid + " " + r.ownerName); });
    }
    // The order matters: the subscription writes into this fixture and ends first, and the master
    // goes last because the presenter was handed a raw pointer to it.
    void TearDown() override {
        reports.Dispose();
        PostPresenterFixture::TearDown();
        master.reset();
    }

    // Gives null both when no menu exists and when the one found is already closed, so callers
    // need not tell the two apart.
    Tamsine::Comment::OptionDialogView* Menu() const {
        auto* menu = layers->GetFirst<Tamsine::Comment::OptionDialogView>(Tamsine::LayerType::Front,
                                                                          Tamsine::SubLayerType::OptionDialog);
        return menu && !menu->Closed() ? menu : nullptr;
    }
    // Keeps the order of the menu's own button list, so expectations check order as well as
    // content. Entries that are inactive or of type None do not count, and without an open menu
    // the result is empty.
    std::vector<OptionType> MenuButtons() const {
        std::vector<OptionType> shown;
        if (auto* menu = Menu())
            for (const auto& option : menu->buttons)
                if (option.button && option.button->gameObject()->activeSelf() && option.type != OptionType::None)
                    shown.push_back(option.type);
        return shown;
    }
    void PressMenu(OptionType type) {
        auto* menu = Menu();
        ASSERT_NE(menu, nullptr);
        for (const auto& option : menu->buttons)
            if (option.type == type) UiKitTest::Click(option.button.Get());
        // Past the fades of what opens or closes.
        clock.AdvanceSeconds(0.3);
    }
    // The open dialogs, oldest first.
    std::vector<Tamsine::UI::DialogLayer*> Dialogs() const {
        std::vector<Tamsine::UI::DialogLayer*> open;
        for (auto* dialog : layers->GetAll<Tamsine::UI::DialogLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::Dialog))
            if (!dialog->Closed()) open.push_back(dialog);
        return open;
    }
    std::string DialogText(Tamsine::UI::DialogLayer& dialog) const {
        return dialog.title->text() + " | " + dialog.message->text();
    }
    // Presses a button of the newest dialog by its position among the children of the content
    // root. In the dialogs used here 0 confirms and 1 cancels.
    void PressDialog(std::int32_t index) {
        // Lets a dialog that has just opened finish its fade before the click.
        clock.AdvanceSeconds(0.3);
        const auto open = Dialogs();
        ASSERT_FALSE(open.empty());
        std::vector<Tamsine::UI::ExButton*> buttons;
        // Children already marked for destruction are still listed by their parent; counting them
        // would shift the index.
        for (Engine::Transform* child : open.back()->contentRoot->children())
            if (!child->gameObject()->IsBeingDestroyed()) buttons.push_back(child->GetComponent<Tamsine::UI::ExButton>());
        ASSERT_LT(static_cast<std::size_t>(index), buttons.size());
        UiKitTest::Click(buttons[static_cast<std::size_t>(index)]);
        clock.AdvanceSeconds(0.3);
    }
    // Runs frames until the server's answers are in and the toasts are up.
    void Settle(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance();
            // The condition is never true, so each pump uses up its whole time limit. Steps of the
            // test clock alone would leave the server no real time to answer.
            clock.PumpUntil([] { return false; }, 0.005);
        }
    }
    // The post must be in the list, since the result of the lookup is dereferenced unchecked.
    std::int32_t MixCountOf(const std::string& id) const { return list->FindPostInfo(id)->mixCount.Value(); }
    // Returns -1 for a post the list does not hold, which is how the deletion tests tell a removed
    // post from a kept one.
    std::int32_t IndexOf(const std::string& id) const {
        const auto& posts = list->PostInfos();
        for (int i = 0; i < posts.Count(); ++i)
            if (posts[i]->postId == id) return i;
        return -1;
    }
    // Scrolls the viewer to the post before raising the option event for it, so the menu belongs
    // to the post on screen and a later step back starts from there. The id has to be in the list.
    void OpenMenuOn(const std::string& id) {
        View()->SetIndex(IndexOf(id), 0, true, true);
        clock.AdvanceFrames(2);
        presenter->InvokeUiEvent({UiEvent::Option, 0, IndexOf(id)});
        clock.AdvanceFrames(2);
    }

    std::unique_ptr<Tamsine::MasterHandler> master;
    Engine::Disposable reports;
    Ids reported;
};

TEST_F(OptionMenuTest, TheMenuOffersWhatTheUserMayDoWithThePost) {
    OpenWithMaster(std::nullopt);
    struct Case {
        const char* post;
        std::vector<OptionType> buttons;
    } cases[] = {
        {"x", {OptionType::Report}},
        {"o", {OptionType::Delete, OptionType::AddPin}},
        {"pin", {OptionType::Delete, OptionType::RemovePin}},
    };
    for (const auto& c : cases) {
        OpenMenuOn(c.post);
        EXPECT_EQ(MenuButtons(), c.buttons) << c.post;
        // The menu must be closed before the next case, because a request made while one is open
        // is ignored, as the end of this test shows.
        Menu()->Close(true);
        clock.AdvanceFrames(2);
    }
    // An own post the list does not hold can only be deleted.
    presenter->OpenOption(true, "elsewhere", "test-user", "me");
    clock.AdvanceFrames(2);
    EXPECT_EQ(MenuButtons(), (std::vector<OptionType>{OptionType::Delete}));
    // A second menu while one is open does nothing.
    presenter->OpenOption(false, "x", "other", "o");
    clock.AdvanceFrames(2);
    EXPECT_EQ(layers->GetAll<Tamsine::Comment::OptionDialogView>(Tamsine::LayerType::Front,
                                                                 Tamsine::SubLayerType::OptionDialog).size(), 1u);
}

TEST_F(OptionMenuTest, AMasterWithoutAPinLimitStillOffersPins) {
    // Here the master exists and states 0, which must not be read as "no pins allowed".
    OpenWithMaster(0);
    OpenMenuOn("o");
    EXPECT_EQ(MenuButtons(), (std::vector<OptionType>{OptionType::Delete, OptionType::AddPin}));
}

TEST_F(OptionMenuTest, AReportClosesTheMenuAndHandsOverTheOwner) {
    OpenWithMaster(std::nullopt);
    OpenMenuOn("x");
    PressMenu(OptionType::Report);
    EXPECT_EQ(Menu(), nullptr);
    // The seeded post has no owner name, hence the space at the end.
    EXPECT_EQ(reported, (Ids{"x other "}));
}

TEST_F(OptionMenuTest, ADeletionAsksFirstAndACancelKeepsTheMenu) {
    OpenWithMaster(std::nullopt);
    OpenMenuOn("m");
    PressMenu(OptionType::Delete);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(DialogText(*Dialogs()[0]), std::string(Presenter::DeletePostTitle) + " | " + Presenter::DeletePostBody);
    EXPECT_NE(Menu(), nullptr) << "the menu waits behind the question";
    // Button 1 cancels. The menu was never closed, so the user is back where the question was
    // asked.
    PressDialog(1);
    Settle();
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_NE(Menu(), nullptr);
    EXPECT_TRUE(RequestsOf("/pb.PostService/DeletePost").empty());
    // The origin's count is lowered on the confirm, not when the question opens, so it still has
    // its seeded 3.
    EXPECT_EQ(MixCountOf("o"), 3);
}

TEST_F(OptionMenuTest, ADeletedMixLeavesTheListAndLowersItsOrigin) {
    OpenWithMaster(std::nullopt);
    OpenMenuOn("m");
    PressMenu(OptionType::Delete);
    // Button 0 confirms. No Settle follows yet, so the next two checks see the state the confirm
    // itself leaves: menu closed, count of "o" down from 3 to 2.
    PressDialog(0);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(MixCountOf("o"), 2) << "lowered before the answer";
    Settle();
    EXPECT_EQ(RequestsOf("/pb.PostService/DeletePost"), (Ids{"post_id: \"m\""}));
    EXPECT_EQ(TopToasts(), (Ids{Presenter::DeletedToast}));
    EXPECT_EQ(IndexOf("m"), -1);
    // Still 2 after the answer: the success must not lower the count a second time.
    EXPECT_EQ(MixCountOf("o"), 2);
    EXPECT_EQ(Current(), 0) << "one post back from the deleted one";
}

TEST_F(OptionMenuTest, AFailedDeletionGivesTheOriginItsCountBack) {
    OpenWithMaster(std::nullopt);
    OpenMenuOn("m");
    PressMenu(OptionType::Delete);
    // Queued before the confirm, as the request goes out with that press and the script has to be
    // waiting for it.
    server->rpcScript().Enqueue("/pb.PostService/DeletePost", {grpc::StatusCode::UNAVAILABLE, "down"});
    PressDialog(0);
    Settle();
    EXPECT_EQ(TopToasts(), (Ids{Presenter::DeleteFailedToast}));
    EXPECT_NE(IndexOf("m"), -1);
    // The count went from 3 to 2 on the confirm and back to 3 on the failure.
    EXPECT_EQ(MixCountOf("o"), 3);
    EXPECT_EQ(Current(), 0) << "the viewer still goes one post back";
}

TEST_F(OptionMenuTest, ADeletionOfTheFirstPostKeepsTheViewerAtTheTop) {
    OpenWithMaster(std::nullopt);
    // Post "x" belongs to someone else; passing true makes the menu offer a deletion anyway. That
    // puts the deletion on index 0, where one step back would give -1.
    presenter->OpenOption(true, "x", "test-user", "me");
    clock.AdvanceFrames(2);
    PressMenu(OptionType::Delete);
    PressDialog(0);
    Settle();
    EXPECT_EQ(Current(), 0);
}

TEST_F(OptionMenuTest, PinsBelowTheLimitAreSentAtOnce) {
    OpenWithMaster(std::nullopt);
    // With no master to give a limit, 2 pins must still count as below it, so no question appears.
    account.pins.SetValue(2);
    OpenMenuOn("o");
    PressMenu(OptionType::AddPin);
    Settle();
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(RequestsOf("/pb.PostService/AddPinPost"), (Ids{"post_id: \"o\""}));
}

TEST_F(OptionMenuTest, AtTheLimitAPinAsksToReplaceTheOldest) {
    OpenWithMaster(5);
    // As many pins as the limit allows: 5 of 5 already asks, it does not take a sixth.
    account.pins.SetValue(5);
    OpenMenuOn("o");
    PressMenu(OptionType::AddPin);
    ASSERT_EQ(Dialogs().size(), 1u);
    const std::string text = DialogText(*Dialogs()[0]);
    EXPECT_NE(text.find(Presenter::PinLimitTitle), std::string::npos);
    // The limit from the master is written into the message, on a line of its own.
    EXPECT_NE(text.find("\n5件までです\n"), std::string::npos) << text;
    PressDialog(1);
    Settle();
    EXPECT_TRUE(RequestsOf("/pb.PostService/AddPinPost").empty()) << "a cancel sends nothing";
    // Starts the pin directly, without the menu. Run returns while the question is still open, so
    // the next line can answer it.
    Run(presenter->AddPinProcess("o"));
    PressDialog(0);
    Settle();
    // The list covers the whole test, so this single entry also confirms that the cancelled
    // attempt sent nothing.
    EXPECT_EQ(RequestsOf("/pb.PostService/AddPinPost"), (Ids{"post_id: \"o\""}));
}

TEST_F(OptionMenuTest, AnUnpinIsSentFromTheMenu) {
    OpenWithMaster(std::nullopt);
    OpenMenuOn("pin");
    // Unlike a deletion, an unpin asks no question: the press alone closes the menu and sends the
    // request.
    PressMenu(OptionType::RemovePin);
    Settle();
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(RequestsOf("/pb.PostService/RemovePinPost"), (Ids{"post_id: \"pin\""}));
}

TEST_F(OptionMenuTest, ThePresenterTakesItsOpenDialogsWithIt) {
    OpenWithMaster(std::nullopt);
    OpenMenuOn("m");
    PressMenu(OptionType::Delete);
    ASSERT_EQ(Dialogs().size(), 1u);
    // Two layers are open at this point, the question and the menu waiting behind it, and both
    // have to go.
    presenter->Dispose();
    clock.AdvanceFrames(2);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(Menu(), nullptr);
}

// ---- as a user sees them

class OptionMenuPictureTest : public ScreenText::WithDrawnNativeTexts<OptionMenuTest> {};

TEST_F(OptionMenuPictureTest, TheMenuAndItsQuestionsReadTheirTexts) {
    OpenWithMaster(3);
    OpenMenuOn("o");
    // The frames let the fades end, since half-transparent text could not be read reliably from
    // the picture.
    clock.AdvanceFrames(30);
    const auto menu = ScreenText::NativeTextPictures::Shot("post_option_menu");
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(ScreenText::Shows(menu, {"削除する", "ピン留めする"}));
    PressMenu(OptionType::Delete);
    clock.AdvanceFrames(30);
    const auto question = ScreenText::NativeTextPictures::Shot("post_delete_dialog");
    EXPECT_TRUE(ScreenText::Shows(question, {"コーデを削除", "この操作は取り消せません", "キャンセル"}));
    PressDialog(1);
    // The cancel brought the menu back, so it is closed by hand to keep it out of the next
    // picture.
    Menu()->Close(true);
    // Equal to the limit of 3 given above, so the pin leads to the question, and the picture must
    // show that 3.
    account.pins.SetValue(3);
    Run(presenter->AddPinProcess("o"));
    clock.AdvanceFrames(30);
    const auto limit = ScreenText::NativeTextPictures::Shot("post_pin_limit_dialog");
    EXPECT_TRUE(ScreenText::Shows(limit, {"固定上限に達しました", "3件までです", "置き換える"}));
}

}  // namespace
}  // namespace PostPresenterTesting
