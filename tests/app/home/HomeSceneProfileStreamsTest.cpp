// Where the scene sends each request of the profile presenter: the feature each stream names.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/achievement/AchievementPresenter.h"
#include "app/define/SubLayerType.h"
#include "app/fan/Presenter.h"
#include "app/followlist/Presenter.h"
#include "app/home/HomeModel.h"
#include "app/nativechat/Presenter.h"
#include "app/present/Presenter.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/report/Presenter.h"
#include "app/ui/block/UserBlockDialog.h"
#include "app/ui/report/ContentReportToggle.h"
#include "app/ui/report/ContentReportView.h"
#include "framework/ui/NativeText.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/user/ProfileBasicModel.h"
#include "tests/app/home/HomeSceneFixture.h"

namespace HomeSceneTests {

using Tamsine::Profile::ProfilePostThumbPresenter;

// The presenter's streams are its own; the test publishes on them as its screen would.
template <class Tag, auto Member>
struct ProfileStreamOf {
    // The friend is defined when the template is instantiated and hands back the member pointer
    // given as template argument. It is no class member, so a call finds it through its Tag
    // argument.
    friend auto MemberOf(Tag) { return Member; }
};
// The tag struct declares MemberOf so that argument lookup can see it, and the explicit
// instantiation below supplies the body. C++ skips access checks on the names in an explicit
// instantiation, which is what lets a private presenter member be named here. The return type is
// deduced, so streams with different payload types share one macro.
#define PROFILE_STREAM(TagName, member)                       \
    struct TagName {                                          \
        friend auto MemberOf(TagName);                        \
    };                                                        \
    template struct ProfileStreamOf<TagName, &ProfilePostThumbPresenter::member>;
// Each stream needs a tag type of its own, because the tag alone selects which MemberOf a call
// reaches.
PROFILE_STREAM(PresentTag, openProfilePresentSubject)
PROFILE_STREAM(MessageTag, openMessageSubject)
PROFILE_STREAM(FollowTag, openFollowSubject)
PROFILE_STREAM(FanJoinTag, openFanJoinSubject)
PROFILE_STREAM(FanListTag, openFanListSubject)
PROFILE_STREAM(DownloadTag, openDlThumbSubject)
PROFILE_STREAM(AchievementTag, openAchievementSubject)
PROFILE_STREAM(ReportTag, openReportSubject)
PROFILE_STREAM(BlockTag, openBlockSubject)
#undef PROFILE_STREAM

// A copy of the shown profile, as the presenter sends it.
std::shared_ptr<const Tamsine::ClientUser::IReadOnlyProfileBasicModel> ProfileShownInHome(HomeScene& home) {
    // Without a current profile the result is null, so a case that publishes this must run after
    // the profile has opened. Only the mid and the name are carried over; the equipped items stay
    // empty.
    const auto* shown = home.ProfilePresenter()->ProfileModel().CurrentProfileModel();
    if (!shown) return nullptr;
    pb::UserProfile wire;
    wire.set_mid(shown->Mid());
    wire.set_name(shown->Name().Value());
    return std::make_shared<const Tamsine::ClientUser::ProfileBasicModel>(wire, std::vector<pb::EquippedItem>{},
                                                                         nullptr, false);
}

// Brings the scene to the state the streams are published from: signed in, loaded, and showing the
// profile of "other".
class HomeSceneProfileStreamsTest : public HomeSceneFixture {
protected:
    // The scene with the other user's profile open.
    HomeScene& WithProfile() {
        SignIn();
        HomeScene& home = LoadHome();
        home.OpenProfile("other");
        // Opening takes some frames; the presenter is asked for its view only after them.
        Run(20);
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand
        // in a function that returns a reference.
        EXPECT_TRUE(home.ProfilePresenter()->HasProfileView());
        return home;
    }
};

// One row of the table: publish sends on a single stream, the test lets the frames pass, then
// check looks at what the scene opened.
struct ProfileStreamCase {
    const char* name;
    std::function<void(HomeScene&, ProfilePostThumbPresenter&)> publish;
    std::function<void(HomeScene&, Tamsine::LayerHandler&)> check;
    // The chat is checked as it starts: these users share no room on the server, so it closes soon.
    int frames = 20;
};

// The table is a local static, built at the first call, so it is ready whenever the suite's
// generator or name function asks for it during test registration.
const std::vector<ProfileStreamCase>& ProfileStreamCases() {
    static const std::vector<ProfileStreamCase> cases = {
        {"present refused",
         [](HomeScene& home, ProfilePostThumbPresenter& p) { (p.*MemberOf(PresentTag{})).OnNext({ProfileShownInHome(home), false, false}); },
         [](HomeScene& home, Tamsine::LayerHandler&) {
             // With both flags false the profile ends up in the info dialog and the present screen
             // stays closed; the next case sends true for both and expects the screen itself.
             Tamsine::Present::Presenter* present = home.PresentPresenter();
             ASSERT_NE(present->InfoDialogProfile(), nullptr);
             EXPECT_EQ(present->InfoDialogProfile()->Mid(), "other");
             EXPECT_FALSE(present->IsOpen());
         }},
        {"present",
         [](HomeScene& home, ProfilePostThumbPresenter& p) { (p.*MemberOf(PresentTag{})).OnNext({ProfileShownInHome(home), true, true}); },
         [](HomeScene& home, Tamsine::LayerHandler&) {
             Tamsine::Present::Presenter* present = home.PresentPresenter();
             // Opened() is an optional, so it must be found filled before the lines below read
             // through it.
             ASSERT_TRUE(present->Opened().has_value());
             EXPECT_EQ(present->Opened()->mid, "other");
             EXPECT_TRUE(present->Opened()->isDirectBuy);
         }},
        {"message", [](HomeScene&, ProfilePostThumbPresenter& p) { (p.*MemberOf(MessageTag{})).OnNext("other"); },
         [](HomeScene& home, Tamsine::LayerHandler&) { EXPECT_NE(home.NativeChatPresenter()->ChatClient(), nullptr); }, 0},
        {"followers",
         [](HomeScene&, ProfilePostThumbPresenter& p) { (p.*MemberOf(FollowTag{})).OnNext({"other", "Other", true}); },
         [](HomeScene& home, Tamsine::LayerHandler&) {
             // The third value of the payload picks the tab: true leads to Follower here, false to
             // Following in the next case.
             ASSERT_TRUE(home.FollowListPresenter()->IsOpen());
             EXPECT_EQ(home.FollowListPresenter()->CurrentTabStatus(), Tamsine::FollowList::Presenter::TabStatus::Follower);
         }},
        {"following",
         [](HomeScene&, ProfilePostThumbPresenter& p) { (p.*MemberOf(FollowTag{})).OnNext({"other", "Other", false}); },
         [](HomeScene& home, Tamsine::LayerHandler&) {
             ASSERT_TRUE(home.FollowListPresenter()->IsOpen());
             EXPECT_EQ(home.FollowListPresenter()->CurrentTabStatus(), Tamsine::FollowList::Presenter::TabStatus::Following);
         }},
        {"fan join", [](HomeScene& home, ProfilePostThumbPresenter& p) { (p.*MemberOf(FanJoinTag{})).OnNext(ProfileShownInHome(home)); },
         [](HomeScene& home, Tamsine::LayerHandler&) {
             // The target is a pointer and is dereferenced next, so a missing one has to end the
             // check here.
             ASSERT_NE(home.FanPresenter()->JoinTarget(), nullptr);
             EXPECT_EQ(home.FanPresenter()->JoinTarget()->Mid(), "other");
         }},
        {"joined fan clubs", [](HomeScene&, ProfilePostThumbPresenter& p) { (p.*MemberOf(FanListTag{})).OnNext({}); },
         [](HomeScene& home, Tamsine::LayerHandler&) {
             EXPECT_EQ(home.FanPresenter()->OpenScreen(), Tamsine::Fan::Presenter::Screen::FanList);
             EXPECT_EQ(home.FanPresenter()->Title(), "参加中のファンクラブ");
         }},
        {"report",
         [](HomeScene&, ProfilePostThumbPresenter& p) { (p.*MemberOf(ReportTag{})).OnNext({"other", "Other"}); },
         [](HomeScene&, Tamsine::LayerHandler& layers) {
             // The report has no presenter to ask, so the open view is looked up by its layer and
             // sublayer.
             auto* view = layers.GetFirst<Tamsine::UI::ContentReportView>(Tamsine::LayerType::Middle,
                                                                          Tamsine::SubLayerType::ReportDialog);
             ASSERT_NE(view, nullptr);
             // The stamp reason is the last of the eight toggles. It stays in the list and is only
             // switched off, so the size is 8 even for a user.
             EXPECT_EQ(view->toggles.size(), 8u);
             EXPECT_FALSE(view->toggles.back()->gameObject()->activeSelf()) << "no stamp reason for a user";
         }},
        {"block", [](HomeScene&, ProfilePostThumbPresenter& p) { (p.*MemberOf(BlockTag{})).OnNext({"other", "Other"}); },
         [](HomeScene&, Tamsine::LayerHandler& layers) {
             auto* dialog = layers.GetFirst<Tamsine::UI::Block::UserBlockDialog>(Tamsine::LayerType::Middle,
                                                                                 Tamsine::SubLayerType::BlockDialog);
             ASSERT_NE(dialog, nullptr);
             // The title is made from the name in the payload, "Other", and not from the mid
             // "other".
             EXPECT_EQ(dialog->title->text(), "Otherさんをブロック");
             EXPECT_FALSE(dialog->optionalText->activeSelf());
         }},
        {"bulk save", [](HomeScene&, ProfilePostThumbPresenter& p) { (p.*MemberOf(DownloadTag{})).OnNext({}); },
         [](HomeScene&, Tamsine::LayerHandler& layers) {
             EXPECT_TRUE(layers.Exists(Tamsine::SubLayerType::ThumbnailDownloadListView));
         }},
        {"achievements", [](HomeScene&, ProfilePostThumbPresenter& p) { (p.*MemberOf(AchievementTag{})).OnNext("other"); },
         [](HomeScene& home, Tamsine::LayerHandler&) { EXPECT_EQ(home.AchievementAchievementPresenter()->HistoryMid(), "other"); }},
    };
    return cases;
}

// The parameter is an index into the table, which keeps the std::function members out of the test
// parameter.
class HomeSceneProfileStreamTest : public HomeSceneProfileStreamsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(HomeSceneProfileStreamTest, OpensTheFeatureTheStreamNames) {
    const ProfileStreamCase& c = ProfileStreamCases()[GetParam()];
    // The profile has to be open before publishing, because some cases copy the shown profile into
    // their payload.
    HomeScene& home = WithProfile();
    c.publish(home, *home.ProfilePresenter());
    // Zero frames for the message case means its check follows directly on the publish.
    Run(c.frames);
    // A failed ASSERT inside a check returns from that lambda only, so the check stays the last
    // step of the test.
    c.check(home, *op->Layer());
}

// The range is half open, from 0 up to but without the size, so a row added to the table becomes a
// test without a change here.
INSTANTIATE_TEST_SUITE_P(EachStream, HomeSceneProfileStreamTest,
                         ::testing::Range<std::size_t>(0, ProfileStreamCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name;
                             // Test names may not contain spaces, so "present refused" becomes
                             // "present_refused". Names must also stay unique within the suite, so
                             // two rows may not share one.
                             for (const char* c = ProfileStreamCases()[info.param].name; *c; ++c)
                                 name += *c == ' ' ? '_' : *c;
                             return name;
                         });

}  // namespace HomeSceneTests
