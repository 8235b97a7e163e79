/*
 * Gives the collab dialog tests their common setup, host models and screen queries. The
 * constructor installs a static picture loader that writes into this fixture and registers both
 * dialog templates, so a test body can open a dialog at once. MakeHost builds a user model and
 * leaves its toggles in members, where a test can flip them after the dialog is set up. The
 * destructor closes the layers first and takes the loader away last.
 */
#pragma once

// The two collab dialogs opened on the Front layer over the UI kit's test screen, with hosts made by
// hand (name, follow toggles the test can flip, fan status) and a picture loader that records what
// it is asked for.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/collab/CollabConfirmView.h"
#include "app/ui/collab/CollabInfoDialog.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/utility/IToggleModel.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/NativeText.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NumberedPicture.h"
#include "tests/support/SetToggle.h"

namespace CollabTesting {

// An on/off state the test sets.
using SetToggle = TestSupport::SetToggle;

class CollabDialogFixture : public UiKitTest::UiKitFixture {
protected:
    using ConfirmView = Tamsine::UI::CollabConfirmView;
    using InfoDialog = Tamsine::UI::CollabInfoDialog;
    using Status = pb::FanclubJoinStatus::Enum;

    CollabDialogFixture() {
        auto loading = Engine::Texture2D::Create(4, 4);
        Tamsine::UI::ExRawImage::SetLoadMethod(
            Engine::Sprite::Create(loading, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}),
            [this](const std::string& url, Engine::CancellationToken) {
                // The URL is recorded before the picture is made, so numbering starts at 1: the
                // first request gets picture 1, the second picture 2.
                loads.push_back(url);
                return Engine::Rx::Return(ScreenText::NumberedPicture(static_cast<int>(loads.size())));
            },
            [](float) {});
        ConfirmView::RegisterTemplate();
        InfoDialog::RegisterTemplate();
    }
    ~CollabDialogFixture() override {
        // The layers go while the loader still works, and the clock step lets pending work finish.
        // The loader captures this and is held statically, so it must be replaced before the
        // fixture ends.
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        Tamsine::UI::ExRawImage::SetLoadMethod(nullptr, Tamsine::UI::ExRawImage::LoadDelegate(),
                                               Tamsine::UI::ExRawImage::CompressDelegate());
    }

    // Tests name just the fields that differ. MakeHost({}) gives "Sora" with both toggles present
    // but off and no fan status. Here followed means that the host follows the user.
    struct Host {
        std::string mid = "m-host";
        std::string name = "Sora";
        // Absent: no toggle, as for a user whose follow state is not known.
        std::optional<bool> following = false;
        std::optional<bool> followed = false;
        Status fan = pb::FanclubJoinStatus::NONE;
    };

    // Each call replaces followingToggle and followedToggle. A test that needs an earlier host's
    // toggle must copy the pointer before making the next host.
    std::shared_ptr<Tamsine::ClientUser::ClientUserModel> MakeHost(const Host& host) {
        pb::UserProfileSummary profile;
        profile.set_mid(host.mid);
        profile.set_name(host.name);
        profile.set_fanclub_join_status(host.fan);
        auto toggle = [](std::optional<bool> on) -> std::shared_ptr<SetToggle> {
            // This asks whether the optional holds a value, not what the value is: false gives a
            // toggle that is off, and nullopt gives no toggle.
            return on ? std::make_shared<SetToggle>(*on) : nullptr;
        };
        followingToggle = toggle(host.following);
        followedToggle = toggle(host.followed);
        // The status goes into fans under the host's mid as well as into the profile, so a later
        // AddFanStatus with the same mid can change what the model's fan stream reports.
        fans.AddFanStatus(host.mid, host.fan);
        // The model gets the plain address of fans, so it must not be used after the fixture is
        // gone.
        return std::make_shared<Tamsine::ClientUser::ClientUserModel>(profile, &fans, followingToggle, followedToggle,
                                                                       false);
    }

    ConfirmView* OpenConfirm() {
        return Keep(Await(layers->AddAsync<ConfirmView>(Tamsine::LayerType::Front, Tamsine::SubLayerType::CollabConfirmView)));
    }
    InfoDialog* OpenInfo() {
        return Keep(Await(layers->AddAsync<InfoDialog>(Tamsine::LayerType::Front, Tamsine::SubLayerType::CollabInfoDialog)));
    }

    // Shown on the screen: active with all its parents.
    template <class T>
    static bool Shown(const Engine::ObjectRef<T>& part) {
        // A GameObject answers for itself, other parts through their game object. An empty
        // reference counts as not shown.
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            return part && part->activeInHierarchy();
        else
            return part && part->gameObject()->activeInHierarchy();
    }
    // The "?" stands for a missing text part, so a comparison fails with a readable value instead
    // of reading through an empty reference.
    static std::string TextOf(const Engine::ObjectRef<Tamsine::UI::ExTmpText>& text) { return text ? text->text() : "?"; }
    static std::string HostNameOf(const Tamsine::UI::UserInfoItem* row) {
        return row && row->userNameText ? row->userNameText->text() : "?";
    }

    // The client factory returns null, so statuses come from AddFanStatus calls in the tests and
    // not from a server.
    Tamsine::UserFanModel fans{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }};
    std::shared_ptr<SetToggle> followingToggle;
    std::shared_ptr<SetToggle> followedToggle;
    std::vector<std::string> loads;
};

}  // namespace CollabTesting
