/*
 * Sets up the collab flow end to end, with recorders at its outer edges. SetUp builds the avatar
 * service and the chooser's presenter on top of the base fixture, and a test then calls
 * MakeCollabPresenter to get a presenter wired to them. From there a test finds the open screens
 * under the canvas, presses their buttons, lets frames pass and reads the outcome from `scenes`,
 * `tracked` and `draftQuestions`. The collaborators hold plain pointers to one another, so
 * TearDown takes them apart in the reverse order of use.
 */
#pragma once

// The post viewer presenter with what its mix and mash-up flow hands over to: a scene handler that
// records the scene loads, the avatar chooser over the user's avatars 41 and 42, a draft question
// answered by the test and the usage events as tracked.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PostPresenterFixture.h"
#include "app/avatar/AvatarInfo.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/coord/Define.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/define/UserEvent.h"
#include "app/home/HomeSceneParam.h"
#include "app/savedata/draft/CoordPostSettingAccessor.h"
#include "app/scenes/ISceneHandler.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/collab/CollabConfirmView.h"
#include "app/ui/collab/CollabInfoDialog.h"
#include "engine/platform/ClientPackage.h"
#include "engine/render/Texture2D.h"
#include "framework/ui/LayoutGroup.h"
#include "tests/app/coord/model/TwoAvatarsOfMine.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/app/tracking/StartTrackers.h"

namespace PostPresenterTesting {

// Records every scene load; does nothing else.
class RecordingSceneHandler final : public Tamsine::ISceneHandler {
public:
    // The arguments are moved in and kept, so a test can inspect them after the call that loaded
    // the scene has returned.
    struct Load {
        Tamsine::SceneType type;
        Tamsine::SceneArgs args;
    };

    Tamsine::SceneType CurrentType() const override { return Tamsine::SceneType::Home; }
    Tamsine::SceneType BeforeType() const override { return Tamsine::SceneType::Unknown; }
    void LoadScene(Tamsine::SceneType sceneType, Tamsine::SceneArgs args) override {
        loads.push_back({sceneType, std::move(args)});
    }
    // The load parameter is dropped, so a record does not tell which of the two overloads was
    // called.
    void LoadScene(Tamsine::SceneType sceneType, Tamsine::SceneLoadParam, Tamsine::SceneArgs args) override {
        loads.push_back({sceneType, std::move(args)});
    }
    // The asynchronous calls finish at once and leave nothing in `loads`. A caller that awaits
    // them goes straight on, as if the scene were ready.
    Engine::Task<void> AddSceneAsync(Tamsine::SceneType, Tamsine::SceneArgs) override { co_return; }
    Engine::Task<void> AddSceneAsync(std::string, Tamsine::SceneArgs) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(Tamsine::SceneType) override { co_return; }
    Engine::Task<void> UnloadSceneAsync(std::string) override { co_return; }
    bool ExistAdditiveScene(Tamsine::SceneType) const override { return false; }
    void SchemeAction(const std::string&) override {}

    std::vector<Load> loads;
};

class CollabFixture : public PostPresenterFixture {
protected:
    using Presenter = Tamsine::Post::PostPresenter;
    using PostInfo = Tamsine::Post::PostInfo;
    using PostInfoPtr = Presenter::PostInfoPtr;
    using Confirm = Tamsine::UI::CollabConfirmView;
    using Info = Tamsine::UI::CollabInfoDialog;
    using Chooser = Tamsine::UI::Avatar::AvatarSelectListView;
    using Option = pb::MixMashUpPublishOption;
    using UserEvent = Tamsine::UserEvent;
    using NewPostType = Tamsine::UI::NewPostType;
    using Param = Tamsine::Coord::Define::CoordSceneParam;

    static constexpr const char* GetPost = "/pb.PostService/GetPost";
    static constexpr const char* Follow = "/pb.SocialService/Follow";
    static constexpr const char* OriginDeleted = "オリジナルコーデが削除されています";
    static constexpr const char* FetchFailed = "コーデ情報が取得できませんでした";

    void SetUp() override {
        // Comes first because the selector below needs the base's `layers` and `db`.
        PostPresenterFixture::SetUp();
        Tamsine::UI::Avatar::AvatarScreenTemplates::Register();
        Confirm::RegisterTemplate();
        Info::RegisterTemplate();
        // The function passed in stands in for real thumbnail rendering: it returns a blank 8x8
        // texture at once, whatever avatar is asked for.
        avatarService = std::make_unique<Tamsine::AvatarInfoService>(
            "collab-test", myAvatars,
            [](Tamsine::ThumbnailCreator&, const Tamsine::ThumbnailCreator::CreateParameter&,
               Tamsine::ThumbnailCreator::ThumbnailType,
               Engine::CancellationToken) -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
                co_return Engine::Texture2D::Create(8, 8);
            });
        // Gets plain pointers to the avatar service and the draft accessor, so both must outlive
        // it.
        selector = std::make_unique<Tamsine::Coord::CoordAvatarSelectPresenter>(
            Engine::Guid::NewGuid(), *layers, avatarService.get(), &db->CoordPostSettingAccessor());
        StartTrackers();
    }
    void TearDown() override {
        // The observer captures this fixture while the tracker is static, so it is removed before
        // anything it could touch goes away.
        Tamsine::UserEventTracker::SetEventObserver({});
        Tamsine::UserEventTracker::ResetForTesting();
        // The presenter points to the selector and the selector to the avatar service, so they go
        // in that order. The presenter is a base member and would otherwise outlive this class's
        // members, `scenes` among them.
        presenter.reset();
        selector.reset();
        // Disposed before it is destroyed. The check covers a SetUp that ended before the service
        // was made.
        if (avatarService) avatarService->Dispose();
        avatarService.reset();
        // Last, because what was released above was built on the base's objects.
        PostPresenterFixture::TearDown();
    }

    void StartTrackers() {
        TrackingTesting::StartUserEventTrackers(clock);
        // The value arrives as a view, so it is copied into a string that stays valid after the
        // callback.
        Tamsine::UserEventTracker::SetEventObserver(
            [this](UserEvent event, std::string_view value) { tracked.emplace_back(event, std::string(value)); });
    }

    // The feed's first page and a presenter over it with the flow's collaborators (not opened).
    RecordingPresenter& MakeCollabPresenter() {
        MakePresenter();
        // Replaces the presenter that MakePresenter() made. The new one is fully built before the
        // assignment destroys the old one, so for a moment both exist over the same list.
        presenter =
            std::make_unique<RecordingPresenter>(Engine::Guid::NewGuid(), *list, &scenes, *layers, nullptr, nullptr,
                                                 follows, *thumbs, selector.get(), [this]() -> Engine::Task<bool> {
                                                     // Counting lets a test tell a question answered with
                                                     // false from one that was not asked.
                                                     ++draftQuestions;
                                                     // Read when the question is asked, so a test may
                                                     // still change the answer after making the
                                                     // presenter.
                                                     co_return draftAnswer;
                                                 });
        return *presenter;
    }

    // ---- posts: user models made by the list's conversion, so follow and fan states are live

    static pb::UserProfileSummary Profile(const std::string& mid,
                                          pb::FollowRelation::Enum relation = pb::FollowRelation::NO_RELATION,
                                          pb::FanclubJoinStatus::Enum fan = pb::FanclubJoinStatus::NONE) {
        pb::UserProfileSummary profile;
        profile.set_mid(mid);
        // Derived from the id so that texts on screen can be predicted: "m-a" becomes "name of
        // m-a".
        profile.set_name("name of " + mid);
        profile.set_follow_relation(relation);
        profile.set_fanclub_join_status(fan);
        return profile;
    }
    // A solo post of `owner`, its one picture showing the avatar named `avatarName`.
    static pb::PostInfo Solo(const std::string& id, const pb::UserProfileSummary& owner, Option::Enum mix = Option::ALL,
                             Option::Enum mashup = Option::ALL, const std::string& avatarName = "Aoi") {
        pb::PostInfo post;
        post.set_post_id(id);
        post.set_thumb_url("https://cdn.test/" + id + ".png");
        post.set_mix_publish_option(mix);
        post.set_mash_up_publish_option(mashup);
        auto* image = post.add_image_list();
        // Ids and picture names grow from the post id: "p1" has image "p1-0", and the post's own
        // picture differs from the image's, so a test can tell which one was used.
        image->set_image_id(id + "-0");
        image->set_thumb_url("https://cdn.test/" + id + "-0.png");
        // No field states the kind of post. Filling this message rather than the mix one is what
        // sets a solo post apart.
        auto* solo = image->mutable_solo_v2();
        *solo->mutable_profile() = owner;
        auto* avatar = solo->add_avatar_list();
        // Differs from the user's own avatars 41 and 42, so the post's avatar cannot be mistaken
        // for one the user chose.
        avatar->set_avatar_id(7);
        avatar->set_name(avatarName);
        // Must match the number of images added above.
        post.set_post_image_count(1);
        return post;
    }
    // A mix by `owner` of the post `originId` of `originOwner`.
    static pb::PostInfo MixOf(const std::string& id, const pb::UserProfileSummary& owner, const std::string& originId,
                              const pb::UserProfileSummary& originOwner, Option::Enum mix = Option::ALL,
                              Option::Enum mashup = Option::ALL,
                              pb::NoPostReasonType::Enum originGone = pb::NoPostReasonType::NONE) {
        pb::PostInfo post;
        post.set_post_id(id);
        post.set_mix_publish_option(mix);
        post.set_mash_up_publish_option(mashup);
        auto* image = post.add_image_list();
        image->set_image_id(id + "-0");
        image->set_thumb_url("https://cdn.test/" + id + "-0.png");
        auto* collab = image->mutable_mix_v2();
        *collab->mutable_post_profile() = owner;
        *collab->mutable_original_post_profile() = originOwner;
        collab->set_original_post_id(originId);
        // The origin's id, profile and picture are filled in even when a reason says that it is
        // gone, so the reason alone marks the loss.
        collab->set_no_original_post_reason(originGone);
        collab->set_original_post_thumb_url("https://cdn.test/" + originId + ".png");
        for (const auto* name : {"Aoi", "Ren"}) {
            auto* avatar = collab->add_avatar_list();
            // The first letter's character code serves as the id: 65 for "Aoi" and 82 for "Ren".
            // The two differ from each other and from 7, 41 and 42.
            avatar->set_avatar_id(name[0]);
            avatar->set_name(name);
        }
        post.set_post_image_count(1);
        return post;
    }
    // The record the list makes of a wire post, not listed.
    PostInfoPtr Record(const pb::PostInfo& post) { return list->GetPostInfo(post); }

    // ---- screens

    template <class T>
    std::vector<T*> OpenOf() const {
        std::vector<T*> open;
        // A closed screen can still stand under the canvas, so finding it there is not enough and
        // Closed() decides.
        for (T* screen : canvasRoot->GetComponentsInChildren<T>())
            if (!screen->Closed()) open.push_back(screen);
        return open;
    }
    Confirm* OneConfirm() {
        auto open = OpenOf<Confirm>();
        // Not an assertion, since those cannot be used in a function that returns a value. With
        // none or several open the test is marked failed and gets null, which the caller must
        // handle.
        EXPECT_EQ(open.size(), 1u) << "confirmation views";
        return open.size() == 1 ? open[0] : nullptr;
    }
    Info* OneInfo() {
        auto open = OpenOf<Info>();
        EXPECT_EQ(open.size(), 1u) << "information dialogs";
        return open.size() == 1 ? open[0] : nullptr;
    }
    Chooser* OneChooser() {
        auto open = OpenOf<Chooser>();
        EXPECT_EQ(open.size(), 1u) << "avatar choosers";
        return open.size() == 1 ? open[0] : nullptr;
    }
    static void Press(Engine::Button* button) {
        // On null this leaves only Press, not the test, which carries on after the recorded
        // failure.
        ASSERT_NE(button, nullptr);
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }
    // Null counts as not shown, and an inactive parent hides the object too. For a GameObject
    // pointer this overload is preferred to the template below, which goes through the component's
    // gameObject().
    static bool Shown(const Engine::GameObject* object) { return object && object->activeInHierarchy(); }
    template <class C>
    static bool Shown(const C* component) {
        return component && component->gameObject()->activeInHierarchy();
    }
    void Frames(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance();
            // The condition never holds, so each pump uses its full time limit and pending work
            // gets a chance to finish between clock steps.
            clock.PumpUntil([] { return false; }, 0.002);
        }
    }
    // Runs until the chooser's rows stand, then taps the row of the avatar.
    void ChooseAvatar(std::int64_t avatarId) {
        Chooser* chooser = OneChooser();
        ASSERT_NE(chooser, nullptr);
        Tamsine::UI::Avatar::AvatarSelectListItem* row = nullptr;
        // Looks before it waits, so a row that already stands costs no frame. After 100 tries
        // without a match it gives up and the assertion below reports the avatar id.
        for (int i = 0; i < 100 && !row; ++i) {
            if (auto* group = chooser->LayoutGroup())
                for (const auto& [index, item] : group->activeItems()) {
                    (void)index;
                    // Gives null for items of another kind, and a row may have no record yet; both
                    // are passed over and looked at again on the next try.
                    auto* cell = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(item);
                    if (cell && cell->Record() && cell->Record()->avatarId == avatarId) row = cell;
                }
            if (!row) Frames(1);
        }
        ASSERT_NE(row, nullptr) << "no row of avatar " << avatarId;
        Press(row->button.Get());
        // The default 20 frames give the flow time to act on the choice before the test looks at
        // the result.
        Frames();
    }

    // The collab entry of a scene load.
    static const Param* ParamOf(const RecordingSceneHandler::Load& load, const std::string& key) {
        // Returns null both when the key is missing and when its value has another type; KeysOf
        // tells the two apart. The pointer leads into the load itself, so it should not be kept
        // across another scene load, which may move the recorded entries.
        for (const auto& [name, value] : load.args)
            if (name == key) return std::any_cast<Param>(&value);
        return nullptr;
    }
    static std::vector<std::string> KeysOf(const RecordingSceneHandler::Load& load) {
        std::vector<std::string> keys;
        for (const auto& [name, value] : load.args) keys.push_back(name);
        return keys;
    }
    std::vector<UserEvent> TrackedEvents() const {
        std::vector<UserEvent> events;
        for (const auto& [event, value] : tracked) events.push_back(event);
        return events;
    }

    // Declared before the service that is built over it, so it is also destroyed after it.
    Tamsine::ClientUser::ClientUserAvatarModel myAvatars = CoordModelTesting::TwoAvatarsOfMine();
    std::unique_ptr<Tamsine::AvatarInfoService> avatarService;
    std::unique_ptr<Tamsine::Coord::CoordAvatarSelectPresenter> selector;
    RecordingSceneHandler scenes;
    bool draftAnswer = false;
    int draftQuestions = 0;
    // In the order of arrival. TrackedEvents() gives the same list without the values, for tests
    // that care only about the sequence.
    std::vector<std::pair<UserEvent, std::string>> tracked;
};

}  // namespace PostPresenterTesting
