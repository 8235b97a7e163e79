#pragma once

// The real application operator against an in-process local server whose recommendation feed
// lists three posts of another user, with a seeded guest signed in (or not), and the home scene
// loaded by the scene switcher as the app loads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SceneType.h"
#include "app/define/SubLayerType.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/home/Presenter.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/Presenter.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/layer/TopToastLayer.h"
#include "framework/ui/NativeText.h"
#include "app/utility/TemporaryData.h"
#include "engine/scene/SceneManager.h"
#include "localserver/FeedStore.h"
#include "localserver/PostStore.h"
#include "localserver/SocialStore.h"
#include "tests/app/application/SignInFixture.h"

namespace HomeSceneTests {

using Tamsine::Home::HomeScene;
using LoadEnd = Tamsine::Home::HomeScene::LoadEnd;

inline const std::string guestOfHome = "guest-of-home";
inline const std::string meetUpPath = "/pb.MeetUpService/MeetUp";

// A solo post of another user with a caption the viewer draws.
inline pb::PostInfo FeedPost(const std::string& id, const std::string& caption) {
    pb::PostInfo post;
    post.set_post_id(id);
    auto* image = post.add_image_list();
    image->set_image_id(id + "-0");
    image->mutable_solo_v2()->mutable_profile()->set_mid("other");
    post.set_post_image_count(1);
    post.set_caption_body(caption);
    return post;
}

class HomeSceneFixture : public UserSignInTests::SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        for (const auto& [id, caption] : std::vector<std::pair<std::string, std::string>>{
                 {"p1", "summer coordinate"}, {"p2", "second look"}, {"p3", "third look"}}) {
            server->posts().AddPost(FeedPost(id, caption));
            server->social().AddPost(id);
        }
        server->feeds().SetMeetUp({"p1", "p2", "p3"});
        // The posts' owner has a profile to open.
        server->social().AddUser("other");
        ASSERT_TRUE(server->SeedGuest(guestOfHome));
        Tamsine::UserEventTracker::SetEventObserver([this](Tamsine::UserEvent e, std::string_view) { events.push_back(e); });
        loadSubscription = op->SceneEntity().OnLoadScene().Subscribe([this](Tamsine::SceneHandler::FrameworkScene* scene) {
            if (auto* home = dynamic_cast<HomeScene*>(scene))
                sceneSubscriptions.Add(home->LoadEndObservable().Subscribe([this](LoadEnd end) { ends.push_back(end); }));
        });
    }
    void TearDown() override {
        Tamsine::UserEventTracker::SetEventObserver({});
        loadSubscription.Dispose();
        sceneSubscriptions.Dispose();
        SignInFixture::TearDown();
    }

    void SignIn() {
        auth().UpdateUid(guestOfHome);
        const auto [result, code] = Await(user().SignInAsync(Args()));
        ASSERT_EQ(result, pb::SignInResponse::SUCCESS) << code;
    }
    // Loads the home scene and runs until its load has ended (or the switcher settled).
    HomeScene& LoadHome(Brivel::SceneManagement::SceneArgs args = {}) {
        const std::size_t before = ends.size();
        op->SceneEntity().LoadScene(Tamsine::SceneType::Home, std::move(args));
        for (int i = 0; i < 3000 && (ends.size() == before || op->SceneEntity().TransitionRunning()); ++i) Run(1);
        Run(10);
        HomeScene* home = Home();
        if (!home) throw std::runtime_error("the home scene did not load");
        return *home;
    }
    HomeScene* Home() {
        const Engine::Scene loaded = Engine::SceneManager::GetSceneByName(HomeScene::SceneFileName);
        if (!loaded.IsValid()) return nullptr;
        for (Engine::GameObject* root : loaded.GetRootGameObjects())
            if (auto* scene = root->GetComponent<HomeScene>()) return scene;
        return nullptr;
    }
    LoadEnd LastEnd() const { return ends.empty() ? LoadEnd::False : ends.back(); }
    bool SplashShown() { return op->Layer()->Exists(Tamsine::LayerType::System, Tamsine::SubLayerType::Splash); }
    std::size_t FeedRequests() { return server->rpcScript().CallsOf(meetUpPath).size(); }
    Tamsine::TemporaryData& Temporary() { return *op->TemporaryData(); }
    Tamsine::SaveData::LocalDbAccessor& Db() { return *op->LocalDbAccessor(); }
    // Frames, noting each top toast that came up meanwhile.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            RunFor(1);
            for (auto* toast : op->Layer()->GetAll<Tamsine::UI::TopToastLayer>(Tamsine::LayerType::Front,
                                                                                Tamsine::SubLayerType::TopToast))
                if (seenToasts.insert(toast->GetInstanceID()).second)
                    toasts.push_back(toast->messageText ? toast->messageText->text() : std::string());
        }
    }
    // Frames until done() holds, at most `frames`; false when it never did.
    bool RunUntilDone(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) Run(1);
        return done();
    }
    // The notification screen open beneath: the screens its rows open refresh its list as they close.
    void OpenNotices(HomeScene& home) {
        Tamsine::Notification::Presenter* notices = home.NotificationPresenter();
        ASSERT_NE(notices, nullptr);
        notices->OpenAsync({}, Tamsine::Notification::Presenter::TabType::Activity).Forget();
        Run(5);
        ASSERT_TRUE(notices->IsOpen());
    }
    // Frames until the activity list's load has ended: a reload asked for meanwhile is one the
    // running load covers, so a test counting reloads waits for it first.
    void WaitForActivityLoad(HomeScene& home) {
        for (int i = 0; i < 2000 && home.Model() && home.Model()->ActivityModel().IsLoading(); ++i) Run(1);
    }
    int ToastsSaying(const std::string& text) const {
        return static_cast<int>(std::count(toasts.begin(), toasts.end(), text));
    }

    std::vector<LoadEnd> ends;
    // The tracking events sent since the set-up.
    std::vector<Tamsine::UserEvent> events;
    int EventsOf(Tamsine::UserEvent e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    std::vector<std::string> toasts;
    Engine::Disposable loadSubscription;
    std::set<std::int32_t> seenToasts;
    Engine::CompositeDisposable sceneSubscriptions;
};

}  // namespace HomeSceneTests
