/*
 * Builds the profile presenter with its model and stores on a seeded local server, and gives tests
 * the helpers to act and to read back. Open, Press and SettleUntil run the clock, so answers can
 * arrive inside them. ShownPostIds and GroupRowCount read the model's rows, while FirstCell looks
 * at the cells on screen, so a row can be counted without having a cell.
 */
#pragma once

// The profile presenter on the local server: the signed-in test user, another user with posts and
// links, a third user without posts; every picture answered at once.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/avatar/AvatarInfoService.h"
#include "app/avatar/MyAvatarProfileEditModel.h"
#include "app/profile/ProfilePostModel.h"
#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/ui/layer/OverlayMenu.h"
#include "app/ui/profile/ProfileContentListItem.h"
#include "app/ui/profile/ProfileLinkBottomLayer.h"
#include "app/ui/profile/ProfileOtherUserButtonListItem.h"
#include "app/ui/profile/ProfileRows.h"
#include "app/ui/profile/ProfileView.h"
#include "app/ui/control/ExButton.h"
#include "app/user/AvatarData.h"
#include "app/user/ProfileBasicModel.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"
#include "framework/ui/NativeText.h"
#include "localserver/RpcScript.h"
#include "localserver/SeedFile.h"
#include "tests/app/SocialFixture.h"
#include "tests/app/post/presenter/PostPresenterFixture.h"

namespace ProfilePresenterTesting {

using Json = nlohmann::json;
using Tamsine::Profile::ProfilePostThumbPresenter;
using Tamsine::UI::Profile::ProfileView;
using SocialTesting::StreamLog;
using Filter = pb::GetPostListRequest_FilterType;

inline constexpr const char* Other = "p-other";
inline constexpr const char* Third = "p-third";
// Full gRPC method paths, the keys under which the server script counts and holds calls.
inline const std::string ProfileMethod = "/pb.ProfileService/GetProfile";
inline const std::string PostListMethod = "/pb.PostService/GetPostList";

class ProfilePresenterFixture : public PostPresenterTesting::GridPresenterFixture<ProfilePostThumbPresenter> {
protected:
    void SetUp() override {
        GridPresenterFixture::SetUp();
        // The feed only lends the fixture its thumbnail factory.
        SeedFeed(1, 30);
        MakePresenter();
        // The base fixture's presenter is dropped again, while thumbs stays for the profile
        // presenter built below.
        presenter.reset();
        // Seed calls the virtual OtherPostCount and OtherLinks. From SetUp, unlike from a
        // constructor of this class, that reaches the override of a derived fixture.
        LocalServer::ApplySeedText(*server, Seed().dump());
        pb::UserProfile own;
        own.set_mid(self);
        own.set_name("Self");
        ownProfile = std::make_unique<Tamsine::ClientUser::ProfileBasicModel>(own, std::vector<pb::EquippedItem>{},
                                                                             nullptr, true);
        // The model receives a plain pointer to ownProfile, and the presenter is built from the
        // model, which fixes this order of building.
        profileModel = std::make_unique<Tamsine::Profile::ProfilePostModel>(
            [this] { return session; }, ownProfile.get(), &follows, &fans, &favorites, nullptr, &account, events,
            db.get(), &db->TrackEventCountAccessor(), nullptr, [](const std::string&) {});
        avatarService = std::make_unique<Tamsine::AvatarInfoService>("avatars", avatars);
        avatarEdit = std::make_unique<Tamsine::MyAvatarProfileEditModel>(Tamsine::MyAvatarProfileEditModel::GetClient{},
                                                                          avatars);
        grids = std::make_unique<ProfilePostThumbPresenter>(Engine::Guid::NewGuid(), *layers, nullptr, *profileModel,
                                                            *thumbs, nullptr, nullptr, follows, nullptr, nullptr,
                                                            *avatarService, *avatarEdit);
    }
    // The presenter goes first, then the model it works on, and ownProfile after the model that
    // points to it. The base comes last because the stores, the layers and the database handed to
    // them are its members.
    void TearDown() override {
        grids.reset();
        profileModel.reset();
        avatarEdit.reset();
        avatarService.reset();
        ownProfile.reset();
        GridPresenterFixture::TearDown();
    }

    // The other user has this many posts o01.. (o01 the oldest; odd
    // ones SOLO, even ones MIX) and these links.
    virtual int OtherPostCount() const { return 7; }
    virtual Json OtherLinks() const {
        return Json::array({{{"name", "Shop"}, {"url", "https://example.com/shop"}},
                            {{"name", "Trap"}, {"url", "javascript:alert(1)"}},
                            {{"name", "Blog"}, {"url", "http://example.org/blog"}}});
    }
    Json Seed() const {
        Json posts = Json::array();
        // For i = 7 this gives o07 with time 1007 and SOLO, for i = 12 it gives o12 with time 1012
        // and MIX.
        for (int i = 1; i <= OtherPostCount(); ++i) {
            const std::string id = std::string("o") + (i < 10 ? "0" : "") + std::to_string(i);
            posts.push_back({{"id", id}, {"time", 1000 + i}, {"images", {"img/" + id}},
                             {"filter", i % 2 ? "SOLO" : "MIX"}});
        }
        // nlohmann turns a braced list into an object when its items are all pairs starting with a
        // string, and into an array otherwise. The extra braces therefore make accounts an array
        // with one object.
        return {{"accounts", {{{"uid", self}, {"signin", {{"profile", {{"mid", self}, {"name", "Self"}}}}}}}},
                {"people",
                 {{{"mid", Other}, {"name", "Other user"}, {"intro", "hello"}, {"links", OtherLinks()}, {"posts", posts}},
                  {{"mid", Third}, {"name", "Third user"}}}}};
    }

    // Opens the profile and lets the screen lay out.
    ProfileView* Open(const std::string& mid, ProfilePostThumbPresenter::SelectAction onSelect = {}) {
        // The result is null when the opening left no screen, so tests check it before use. The
        // template of the same name below opens nothing: it lists the screens that are open.
        Run(grids->OpenProfile(mid, std::move(onSelect)));
        Settle();
        return grids->CurrentProfileView();
    }
    void Settle(int frames = 6) { clock.AdvanceFrames(frames); }
    // Frames, letting the server's answers in between, until `done` holds; then a few more.
    template <class Done>
    void SettleUntil(Done done, int frames = 200) {
        // Running out of frames is not reported here, so the caller has to check the condition
        // again afterwards.
        for (int i = 0; i < frames && !done(); ++i) {
            clock.Advance();
            clock.PumpUntil(done, 0.01);
        }
        Settle();
    }
    // A tap, then long enough for the app-wide button lock to let the next one through.
    void Press(Engine::Button* button) {
        // A failed ASSERT leaves just this helper: the failure is recorded, nothing is clicked,
        // and the calling test goes on.
        ASSERT_NE(button, nullptr);
        // The lock is one flag for all buttons, so it is opened before the click too, in case an
        // earlier action left it set.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        button->OnPointerClick(data);
        clock.AdvanceSeconds(0.4, 0.1);
    }
    std::size_t CallsOf(const std::string& method) const { return server->rpcScript().CallsOf(method).size(); }

    template <class Cell>
    Cell* FirstCell() const {
        // Null can also mean that the row exists in the model but is scrolled out of view, since
        // just the active cells are searched.
        ProfileView* view = grids->CurrentProfileView();
        if (!view || !view->ScrollListView()) return nullptr;
        for (auto* cell : view->ScrollListView()->ActiveCells())
            if (auto* shown = dynamic_cast<Cell*>(cell)) return shown;
        return nullptr;
    }
    int GroupRowCount() const {
        int count = 0;
        for (const auto& row : profileModel->DisplayListData())
            if (dynamic_cast<const Tamsine::UI::Profile::ProfilePostGroupListItemData*>(row.get())) ++count;
        return count;
    }
    std::vector<std::string> ShownPostIds() const {
        std::vector<std::string> ids;
        for (const auto& row : profileModel->DisplayListData())
            if (const auto* group = dynamic_cast<const Tamsine::UI::Profile::ProfilePostGroupListItemData*>(row.get()))
                for (const auto& item : group->postInfos) ids.push_back(item.postInfo->postId);
        return ids;
    }
    template <class T>
    std::vector<T*> Open(Tamsine::SubLayerType kind) const {
        std::vector<T*> open;
        for (Tamsine::LayerType layer : layers->LayerTypes())
            for (T* screen : layers->GetAll<T>(layer, kind))
                if (!screen->Closed()) open.push_back(screen);
        return open;
    }
    // The bodies of the dialogs on screen.
    std::vector<std::string> DialogBodies() const {
        std::vector<std::string> bodies;
        for (auto* dialog : canvasRoot->GetComponentsInChildren<Tamsine::UI::DialogLayer>())
            if (!dialog->Closed() && dialog->message) bodies.push_back(dialog->message->text());
        return bodies;
    }

    // Declared before the service and the edit model that are built with it, so it is destroyed
    // after them.
    Tamsine::ClientUser::ClientUserAvatarModel avatars;
    std::unique_ptr<Tamsine::ClientUser::ProfileBasicModel> ownProfile;
    std::unique_ptr<Tamsine::Profile::ProfilePostModel> profileModel;
    std::unique_ptr<Tamsine::AvatarInfoService> avatarService;
    std::unique_ptr<Tamsine::MyAvatarProfileEditModel> avatarEdit;
};

}  // namespace ProfilePresenterTesting
