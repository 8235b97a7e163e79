/*
 * Supplies the tests of both widgets with posts, owners and the widgets themselves. A test makes
 * its owners with MakeLiveOwner, puts their models into the fields given to Make, binds the
 * resulting post and later flips the owner's toggles or adds a fan status to drive the widget. The
 * canvas, the `fans` store and the picture helper come from the base fixture, and the widgets are
 * created under that canvas.
 */
#pragma once

// The post cell's side menu and label strip built from their templates, with posts whose every
// field the test chooses: kind, owner with live follow and fan state, origin, counts, options.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "PostCellFixture.h"
#include "app/post/cell/PostSideMenuItem.h"
#include "app/post/cell/PostTagGroup.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/Template.h"

namespace PostCellTesting {

class PostViewerPartsFixture : public PostCellFixture {
protected:
    using Menu = Tamsine::UI::PostSideMenuItem;
    using Strip = Tamsine::UI::PostTagGroup;
    using Publish = pb::MixMashUpPublishOption;

    // An owner whose follow toggles the test keeps, to change them later.
    struct LiveOwner {
        // Shared with the model, so setting `state` on it here is a change the model's users can
        // observe.
        std::shared_ptr<FixedToggle> following = std::make_shared<FixedToggle>(false);
        std::shared_ptr<FixedToggle> followed = std::make_shared<FixedToggle>(false);
        std::shared_ptr<Tamsine::ClientUser::ClientUserModel> model;
    };

    LiveOwner MakeLiveOwner(const std::string& mid, const std::string& name, bool isSelf = false,
                            pb::FanclubJoinStatus::Enum fan = pb::FanclubJoinStatus::NONE) {
        pb::UserProfileSummary profile;
        profile.set_mid(mid);
        profile.set_name(name);
        profile.set_fanclub_join_status(fan);
        LiveOwner owner;
        // The user's own model gets null toggles. Its LiveOwner still carries two, but they are
        // attached to nothing and changing them has no effect.
        owner.model = std::make_shared<Tamsine::ClientUser::ClientUserModel>(profile, &fans, isSelf ? nullptr : owner.following,
                                                                             isSelf ? nullptr : owner.followed, isSelf);
        // Puts the status into the store that the model was given, under the same id. A later
        // AddFanStatus for that id changes this owner.
        if (!isSelf) fans.AddFanStatus(mid, fan);
        return owner;
    }

    // Tests fill this with designated initializers, which must follow the declaration order.
    // Moving a field can stop them compiling, and a new field needs a default so that they can
    // leave it out.
    struct Fields {
        std::string id = "p1";
        PostType type = PostType::Solo;
        PostInfo::UserInfo owner = nullptr;
        PostInfo::UserInfo origin = nullptr;
        pb::NoPostReasonType::Enum noOrigin = pb::NoPostReasonType::NONE;
        Publish::Enum mashup = Publish::ALL;
        Publish::Enum mix = Publish::ALL;
        std::int32_t thumbCount = 1;
        std::int64_t likes = 0;
        std::int64_t comments = 0;
        pb::PostLabelType::Enum label = pb::PostLabelType::NONE;
        std::int32_t mashUpCount = 0;
        std::int32_t mixCount = 0;
        bool liked = false;
    };

    std::shared_ptr<PostInfo> Make(const Fields& f) {
        PostInfo::ThumbInfos pictures;
        // One picture per count, so the list and the number passed beside it agree.
        for (std::int32_t i = 0; i < f.thumbCount; ++i) pictures.push_back(Picture({"Mio"}, {"Aoi"}));
        // The arguments go by position and several neighbours share a type, so a swap would still
        // compile: origin comes before owner, mash-up before mix. The first toggle is the like
        // state and the second the favourite state, which starts off in every post made here.
        return std::make_shared<PostInfo>(f.id, "origin", f.noOrigin, pictures, f.thumbCount, "", false, false, f.origin, f.owner,
                                          std::make_shared<FixedToggle>(f.liked), f.likes, f.comments, f.type,
                                          std::make_shared<FixedToggle>(false), f.label, f.mashUpCount, f.mixCount, false, false,
                                          f.mashup, f.mix, "", "", std::vector<std::string>{}, 0);
    }

    std::shared_ptr<PostInfo> MakeShop(Publish::Enum mashup, Publish::Enum mix) {
        // Uses the constructor that takes shop data in place of an origin and an owner, so the
        // post has no user whose follow or fan state could matter.
        return std::make_shared<PostInfo>("shop-post", "", pb::NoPostReasonType::NONE, PostInfo::ThumbInfos{Picture({"Model"})}, 1, "",
                                          false, false, pb::PostShopInfo{}, std::make_shared<FixedToggle>(false), 0, 0,
                                          PostType::ShopSolo, std::make_shared<FixedToggle>(false), pb::PostLabelType::NONE, false,
                                          false, mashup, mix, "");
    }

    Menu* NewMenu() {
        // Runs for each test's menu, so registering the same template repeatedly has to work. It
        // comes before Load, which looks the template up by its path.
        Menu::RegisterTemplate();
        return Engine::Template<Menu>::Load(Menu::TemplatePath).Instantiate(canvasRoot->transform());
    }
    Strip* NewStrip() {
        Strip::RegisterTemplate();
        return Engine::Template<Strip>::Load(Strip::TemplatePath).Instantiate(canvasRoot->transform());
    }

    static void Press(Tamsine::UI::ExButton* button) {
        // A static call, so it concerns all buttons and not just this one. Clearing it before each
        // click keeps an earlier press from influencing the next.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }
};

}  // namespace PostCellTesting
