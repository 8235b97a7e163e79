/*
 * Sets up the sharing presenter for the tests that include it and gives them helpers to make
 * posts, press buttons and read the screen. A test builds a post with MakePost, shows it with Open
 * and presses with Click, each press or opening followed by enough frames for the screens to
 * settle. What is on screen is found by walking canvasRoot and leaving out closed screens. The
 * gallery and the event tracker are shared by the process, so the constructor resets or starts
 * them and the destructor puts them back once the presenter is gone.
 */
#pragma once

// The sharing presenter over the layer facade on the 750 x 1334 reference screen, with posts made
// in memory (the picture a flat render texture), a campaign master the test sets, the album and
// share-sheet stand-ins in a temporary data folder, and the tracked events recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/master/IPostCampaignMaster.h"
#include "app/post/PostInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/postsharing/Presenter.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/postsharing/PostSharingPreview.h"
#include "app/ui/postsharing/PostSharingProgressView.h"
#include "app/ui/postsharing/PostSharingView.h"
#include "app/ui/postsharing/PostSharingWatermark.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/utility/IToggleModel.h"
#include "engine/core/Color32.h"
#include "engine/core/Guid.h"
#include "engine/core/Paths.h"
#include "engine/platform/ClientPackage.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/ShareSheetPlugin.h"
#include "engine/render/RenderTexture.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/app/tracking/StartTrackers.h"
#include "tests/support/SetToggle.h"

namespace PostSharingTesting {

using Tamsine::Post::PostInfo;
using PostType = PostInfo::PostType;
using Tamsine::PostSharing::Presenter;
using Tamsine::UI::PostSharing::PostSharingPreview;
using Tamsine::UI::PostSharing::PostSharingView;
using Tamsine::UI::PostSharingProgressView;
using Texts = std::vector<std::string>;

// Null counts as not shown, and so does an object that is active itself but sits under an inactive
// parent.
inline bool Shown(const Engine::GameObject* object) { return object && object->activeInHierarchy(); }
// For a part held by reference: a GameObject is asked itself, another component through its game
// object. The choice is made at compile time, and an unset reference counts as not shown.
template <class T>
bool Shown(const Engine::ObjectRef<T>& part) {
    if constexpr (std::is_same_v<T, Engine::GameObject>)
        return Shown(part.Get());
    else
        return part && Shown(part->gameObject());
}

using FixedToggle = TestSupport::SetToggle;

// The campaign the test says runs now.
class CampaignMaster final : public Tamsine::Master::IPostCampaignMaster {
public:
    // Follows running: one entry once Run has been called, an empty list before.
    std::vector<Campaign> All() const override { return running ? std::vector<Campaign>{running} : std::vector<Campaign>{}; }
    Campaign GetValidCampaign() const override { return running; }

    // Replaces the running campaign with a new object, so data handed out earlier keeps its old
    // share text.
    void Run(const std::string& shareText) {
        auto data = std::make_shared<pb::PostCampaignMaster::Data>();
        data->set_campaign_id("c1");
        data->set_start_time(1767225600000);  // 2026-01-01T00:00:00Z
        // 2,678,400,000 ms after the start, which is 31 days. Neither getter looks at the clock,
        // so the campaign counts as running whatever the time is.
        data->set_end_time(1769904000000);
        data->set_button_text("キャンペーンに参加");
        data->set_share_text(shareText);
        running = data;
    }
    // Null until Run is called, and GetValidCampaign then returns that null.
    Campaign running;
};

class PresenterFixture : public UiKitTest::UiKitFixture {
protected:
    static constexpr int PostWidth = 750;
    static constexpr int PostHeight = 1084;
    static constexpr Engine::Color32 PostColour{200, 40, 90, 255};

    PresenterFixture() {
        // The gallery is a single instance for the process and may still hold what an earlier test
        // left in it.
        Engine::Platform::Gallery::Instance().Reset();
        TrackingTesting::StartUserEventTrackers(clock);
        Tamsine::UserEventTracker::SetEventObserver([this](Tamsine::UserEvent event, std::string_view value) {
            // Keeps the event's number in the order of arrival and drops the value, so tests can
            // compare kinds and order only.
            tracked.push_back(static_cast<int>(event));
        });
        presenter = std::make_unique<Presenter>(Engine::Guid::NewGuid(), *layers, campaigns);
    }
    ~PresenterFixture() override {
        // The presenter goes while the layers and the clock still work, and two frames let its
        // last steps run. The observer captures this fixture, so it has to be removed before
        // tracked is destroyed.
        presenter.reset();
        clock.AdvanceFrames(2);
        Tamsine::UserEventTracker::SetEventObserver({});
        Tamsine::UserEventTracker::ResetForTesting();
        Engine::Platform::Gallery::Instance().Reset();
    }

    // Every accepted click locks all buttons for a moment; this waits it out.
    void Click(Engine::Button* button) {
        UiKitTest::Click(button);
        clock.AdvanceSeconds(MashLockSeconds, frameDelta);
    }
    // The margin of 0.05 s makes sure that the lock is over, and not just ending, when the next
    // click comes.
    static constexpr double MashLockSeconds = Tamsine::UI::ExButton::MashLimitTime + 0.05;

    struct Owner {
        Owner(std::string name = "Rina", std::string id = "rina_01", bool isSelf = false)
            : name(std::move(name)), id(std::move(id)), isSelf(isSelf) {}
        std::string name;
        std::string id;
        bool isSelf;
    };
    std::shared_ptr<Tamsine::ClientUser::ClientUserModel> MakeUser(const Owner& owner) {
        pb::UserProfileSummary profile;
        // The own user has a fixed id whatever the owner's name; others get one derived from
        // theirs, so rina_01 becomes m-rina_01.
        profile.set_mid(owner.isSelf ? "m-self" : "m-" + owner.id);
        profile.set_name(owner.name);
        profile.set_player_code(owner.id);
        // The model is given the address of the fixture's fans, so a user must not be used after
        // the fixture is gone.
        return std::make_shared<Tamsine::ClientUser::ClientUserModel>(profile, &fans, nullptr, nullptr, owner.isSelf);
    }

    // A picture whose live texture is a flat render texture of the post picture size.
    std::shared_ptr<Tamsine::Post::PostThumbInfo> Picture(Engine::Color32 colour = PostColour) {
        auto picture = std::make_shared<Tamsine::Post::PostThumbInfo>();
        auto texture = Engine::RenderTexture::Create(PostWidth, PostHeight);
        texture->Clear(colour);
        // With the texture already set, a post is ready to be shared without a rig having to
        // render it.
        picture->avatarTex.SetValue(texture);
        return picture;
    }

    // What a test varies about a post. Leaving out the owner asks for the shop's post, and origin
    // is then ignored.
    struct PostFields {
        PostFields(PostType type, std::optional<Owner> owner, std::optional<Owner> origin = std::nullopt,
                   int pictures = 1)
            : type(type), owner(std::move(owner)), origin(std::move(origin)), pictures(pictures) {}
        PostType type;
        std::optional<Owner> owner;
        std::optional<Owner> origin;
        int pictures;
    };
    std::shared_ptr<PostInfo> MakePost(const PostFields& fields) {
        PostInfo::ThumbInfos pictures;
        for (int i = 0; i < fields.pictures; ++i) pictures.push_back(Picture());
        // A post without an owner uses the PostInfo constructor that takes no user models, with
        // both publish options at NONE.
        if (!fields.owner) {
            return std::make_shared<PostInfo>("shop-post", "", pb::NoPostReasonType::NONE, pictures,
                                              fields.pictures, "", false, false, std::nullopt,
                                              std::make_shared<FixedToggle>(), 0, 0, fields.type,
                                              std::make_shared<FixedToggle>(), pb::PostLabelType::NONE, false, false,
                                              pb::MixMashUpPublishOption::NONE, pb::MixMashUpPublishOption::NONE, "");
        }
        // Null when no origin is asked for; the post id and the origin id stay the same either
        // way.
        auto origin = fields.origin ? MakeUser(*fields.origin) : nullptr;
        return std::make_shared<PostInfo>("p1", "origin", pb::NoPostReasonType::NONE, pictures, fields.pictures, "",
                                          false, false, origin, MakeUser(*fields.owner),
                                          std::make_shared<FixedToggle>(), 0, 0, fields.type,
                                          std::make_shared<FixedToggle>(), pb::PostLabelType::NONE, 0, 0, false,
                                          false, pb::MixMashUpPublishOption::ALL, pb::MixMashUpPublishOption::FRIEND,
                                          "", "", std::vector<std::string>{}, 0);
    }
    std::shared_ptr<PostInfo> OwnSolo() { return MakePost({PostType::Solo, Owner{"Mio", "mio_7", true}}); }

    // Opens a post and returns the view the presenter made. The half second afterwards lets the
    // opening finish, so that a click straight after it reaches a view at rest.
    PostSharingView* Open(const std::shared_ptr<PostInfo>& post, int index = 0,
                          Presenter::DecoPauseScope pause = {}, Presenter::RenderDecoToTexInfo deco = {},
                          Presenter::DecoSkip skip = {}) {
        PostSharingView* view = Await(presenter->Open(post, index, std::move(pause), std::move(deco), std::move(skip)));
        clock.AdvanceSeconds(0.5, frameDelta);
        return view;
    }

    // Shares its name with the function above but takes only a type: Open<DialogLayer>() lists the
    // screens of that type. A closed screen may stay in the hierarchy until it is destroyed, so it
    // is filtered out.
    template <class T>
    std::vector<T*> Open() const {
        std::vector<T*> open;
        for (T* screen : canvasRoot->GetComponentsInChildren<T>())
            if (!screen->Closed()) open.push_back(screen);
        return open;
    }
    PostSharingPreview* Preview() const {
        // Gives the first one when several are open and null when there is none. A test that cares
        // about the number has to ask Open<PostSharingPreview>() itself.
        auto open = Open<PostSharingPreview>();
        return open.empty() ? nullptr : open.front();
    }
    PostSharingProgressView* Progress() const {
        auto open = Open<PostSharingProgressView>();
        return open.empty() ? nullptr : open.front();
    }
    Texts Toasts() const {
        Texts texts;
        // Toasts that are closing or have no message text are left out, so an empty result can
        // also mean a toast without text.
        for (auto* toast : canvasRoot->GetComponentsInChildren<Tamsine::UI::TopToastLayer>())
            if (!toast->Closed() && toast->messageText) texts.push_back(toast->messageText->text());
        return texts;
    }
    Texts Dialogs() const {
        Texts texts;
        for (auto* dialog : Open<Tamsine::UI::DialogLayer>())
            if (dialog->message) texts.push_back(dialog->message->text());
        return texts;
    }

    // The still flow from the tap until its preview shows.
    PostSharingPreview* TakePicture(PostSharingView* view) {
        Click(view->takeImageButton.Get());
        // Comes on top of the wait in Click. If no preview has opened by then, the result is null
        // and the caller has to check it.
        clock.AdvanceSeconds(1.0, frameDelta);
        return Preview();
    }

    // Lies under the data path that ScopedPaths provides, so paths has to be alive when it is
    // asked for.
    std::filesystem::path Album() const {
        return paths.persistentDataPath() / "platform" / "album" / "Plumetta";
    }

    // Frame length of the helpers' waits; picture tests take long frames, each is drawn.
    double frameDelta = Engine::TestClock::DefaultDelta;
    Engine::ScopedPaths paths;
    // The client source returns null, so the fan model has no connection to call through.
    Tamsine::UserFanModel fans{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }};
    std::shared_ptr<CampaignMaster> campaigns = std::make_shared<CampaignMaster>();
    std::shared_ptr<Engine::Platform::ShareSheetPlugin> sheet = std::make_shared<Engine::Platform::ShareSheetPlugin>();
    // Initialised from sheet, so it has to stay declared after it. Members are destroyed in
    // reverse order, so the registrations end before the plugin they belong to.
    std::vector<Engine::Platform::AndroidClassRegistration> sheetRegistrations = sheet->Register();
    std::vector<int> tracked;
    // Declared last and created in the constructor's body, when the campaigns, the paths and the
    // share sheet already exist.
    std::unique_ptr<Presenter> presenter;
};

}  // namespace PostSharingTesting
