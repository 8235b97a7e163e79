/*
 * Checks that the chat header follows the partner's data and reports its buttons, and that the
 * request dialog shows its requester and tells its two buttons apart. The header tests bind it to
 * reactive properties owned by the fixture, then change those and look at the user row straight
 * away, with no frames in between. Button tests subscribe first, press, and compare what was
 * counted. The dialog test needs none of those properties and runs on the plain chat fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "ChatViewFixture.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "framework/ui/NativeText.h"

namespace ChatViewTesting {
namespace {

class NativeChatHeaderTest : public ChatViewFixture {
protected:
    // The thumbnail is set before the header opens, so Setup already finds it. The MID is passed
    // as a plain string while the other values are reactive, so it changes only through another
    // Setup.
    NativeChatHeader* OpenAndSetUp(const std::string& thumb) {
        partnerThumb.SetValue(thumb);
        NativeChatHeader* header = OpenHeader();
        if (header) header->Setup(name, "MID-1234", partnerThumb, login, fan);
        return header;
    }
    static std::string Shown(const Brivel::UI::NativeText* text) { return text ? text->text() : "?"; }

    Engine::Rx::ReactiveProperty<std::string> name{std::string("さくら")};
    Engine::Rx::ReactiveProperty<std::string> partnerThumb{std::string()};
    Engine::Rx::ReactiveProperty<pb::LoginStatus::Enum> login{pb::LoginStatus::OLINE};
    Engine::Rx::ReactiveProperty<bool> fan{false};
};

TEST_F(NativeChatHeaderTest, TheUserRowStaysHiddenUntilThePartnerHasAThumbnail) {
    NativeChatHeader* header = OpenAndSetUp("");
    ASSERT_NE(header, nullptr);
    Tamsine::UI::UserInfoItem* row = header->UserInfo();
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(Active(row));
    // Setup is not called again: the row appears because the header listens to the property, and
    // the same change gives the icon its address.
    partnerThumb.SetValue("https://cdn/partner.png");
    EXPECT_TRUE(Active(row));
    EXPECT_EQ(row->avatarIcon->currentUrl(), "https://cdn/partner.png");
    // An address that goes empty again keeps the row and its picture.
    partnerThumb.SetValue("");
    EXPECT_TRUE(Active(row));
    EXPECT_EQ(row->avatarIcon->currentUrl(), "https://cdn/partner.png");
}

TEST_F(NativeChatHeaderTest, TheRowFollowsTheNameAndTheFanMarkAndShowsTheOpeningsMid) {
    NativeChatHeader* header = OpenAndSetUp("https://cdn/partner.png");
    ASSERT_NE(header, nullptr);
    Tamsine::UI::UserInfoItem* row = header->UserInfo();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(Active(row));
    EXPECT_EQ(row->midText->text(), "MID-1234");
    EXPECT_EQ(row->CurrentUserName(), "さくら");
    // The room's first page, after the header opened, tells that the partner is a fan.
    EXPECT_FALSE(row->fanIcon->activeSelf());
    fan.SetValue(true);
    EXPECT_TRUE(row->fanIcon->activeSelf());
    // The row has two fan marks, and the partner being a fan must switch on only the first.
    EXPECT_FALSE(row->fanOfPostOwnerIcon->activeSelf());
    fan.SetValue(false);
    EXPECT_FALSE(row->fanIcon->activeSelf());
    // The name comes back with its tags as typed, neither stripped nor read as markup.
    name.SetValue("<b>さくら</b>");
    EXPECT_EQ(row->CurrentUserName(), "<b>さくら</b>");
}

TEST_F(NativeChatHeaderTest, ASecondSetupReplacesWhatTheFirstFollowed) {
    NativeChatHeader* header = OpenAndSetUp("https://cdn/partner.png");
    ASSERT_NE(header, nullptr);
    Engine::Rx::ReactiveProperty<bool> otherFan{false};
    // Only the MID and the fan property differ from the first Setup, so whatever changes below
    // comes from those two.
    header->Setup(name, "MID-9", partnerThumb, login, otherFan);
    // Changes the property of the first Setup. The icon staying off shows that the header no
    // longer listens to it.
    fan.SetValue(true);
    EXPECT_FALSE(header->UserInfo()->fanIcon->activeSelf());
    otherFan.SetValue(true);
    EXPECT_TRUE(header->UserInfo()->fanIcon->activeSelf());
    EXPECT_EQ(header->UserInfo()->midText->text(), "MID-9");
}

TEST_F(NativeChatHeaderTest, BackComesFromTheButtonAndTheBackKeyWithoutClosing) {
    NativeChatHeader* header = OpenAndSetUp("https://cdn/partner.png");
    ASSERT_NE(header, nullptr);
    int backs = 0;
    int profiles = 0;
    // The lambdas refer to locals of this test, and the fixture's `subscriptions` are dropped at
    // the start of teardown, before the layers close.
    header->BackObservable().Subscribe([&](Engine::Rx::Unit) { ++backs; }).AddTo(subscriptions);
    header->OpenProfileObservable().Subscribe([&](Engine::Rx::Unit) { ++profiles; }).AddTo(subscriptions);
    UiKitTest::Click(header->BackButton());
    // Resets the flag shared by all buttons between one press and the next.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    EXPECT_EQ(backs, 1);
    // True means that the back key was taken. The header only reports it, which brings the count
    // to 2, and leaves closing to the subscriber; the frames that follow would give a close time
    // to show.
    EXPECT_TRUE(layers->OnBack());
    clock.AdvanceFrames(3);
    EXPECT_EQ(backs, 2);
    EXPECT_FALSE(header->Closed());
    EXPECT_EQ(profiles, 0);
    UiKitTest::Click(header->OpenProfileButton());
    // Each button reaches its own observable: the profile count rises for the first time here,
    // while the back count stays at 2.
    EXPECT_EQ(profiles, 1);
    EXPECT_EQ(backs, 2);
}

// ---- the request dialog

TEST_F(ChatViewFixture, TheRequestDialogNamesTheRequesterShowsTheirIconAndTellsEachButton) {
    NativeChatRequestDialog* dialog = OpenRequestDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup("<color=red>さくら</color>", "https://cdn/partner.png");
    // The tags in the name have to show up as plain characters, followed by the fixed ending of
    // the title.
    EXPECT_EQ(dialog->TitleText()->text(), "<color=red>さくら</color>さんからのリクエスト");
    EXPECT_EQ(dialog->UserIcon()->userIcon->currentUrl(), "https://cdn/partner.png");
    // One list for both buttons, so the comparison covers the order and any extra signal as well
    // as the presses themselves.
    std::vector<std::string> pressed;
    dialog->ApproveObs().Subscribe([&](Engine::Rx::Unit) { pressed.push_back("approve"); }).AddTo(subscriptions);
    dialog->DeleteObs().Subscribe([&](Engine::Rx::Unit) { pressed.push_back("delete"); }).AddTo(subscriptions);
    UiKitTest::Click(dialog->ApproveButton());
    Tamsine::UI::ExButton::SetAnyProcess(false);
    UiKitTest::Click(dialog->DeleteButton());
    EXPECT_EQ(pressed, (std::vector<std::string>{"approve", "delete"}));
    // A requester without a picture, or with an address that is not one, gets the default one.
    for (const char* url : {"", "file:///etc/passwd"}) {
        // The same dialog is set up again after it showed a real picture, so the default one has
        // to replace what was there.
        dialog->Setup("さくら", url);
        EXPECT_TRUE(dialog->UserIcon()->ShowsDefaultThumb()) << url;
    }
}

}  // namespace
}  // namespace ChatViewTesting
