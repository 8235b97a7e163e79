/*
 * Sets up a post cell whose side menu and tag strip are replaced by recorders, and makes the posts
 * to bind to it. The constructor fixes how text is measured, instantiates the cell and hands it
 * both recorders, so a test only has to build a post, bind it and read the recorded calls or ask
 * Shown(). MakePost() goes through MakeOwner(), which also enters the owner's fan status in the
 * shared `fans` model, so making a post changes fixture state. The owner models point at that same
 * `fans`, and a later status change can be pushed through it.
 */
#pragma once

// A post cell built from its template over the UI kit's test screen, with post records made by
// hand: owners with follow toggles and fan states, pictures with avatar names, captions and shops.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/post/PostInfo.h"
#include "app/post/PostThumbAvatarInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/IPostCellParts.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/utility/IToggleModel.h"
#include "engine/core/Utf16.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Template.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/SetToggle.h"

namespace PostCellTesting {

// An on/off state set by the test.
using FixedToggle = TestSupport::SetToggle;

// The side menu and tag strip of Post viewer II, as call records.
class RecordingSideMenu final : public Tamsine::UI::IPostSideMenuItem {
public:
    Engine::Rx::Observable<Tamsine::Post::UiEvent> UiEventObservable() const override { return events; }
    void Setup(const Tamsine::Post::PostInfo& post) override { calls.push_back("Setup " + post.postId); }
    // The type is written as its enum number and a multi preview adds " multi", so expected
    // strings depend on the enum's values.
    void SetupPreview(Tamsine::Post::PostInfo::PostType type, bool isMulti) override {
        calls.push_back("SetupPreview " + std::to_string(static_cast<int>(type)) + (isMulti ? " multi" : ""));
    }
    Engine::Rx::Subject<Tamsine::Post::UiEvent> events;
    std::vector<std::string> calls;
};

class RecordingTagGroup final : public Tamsine::UI::IPostTagGroup {
public:
    Engine::Rx::Observable<Tamsine::Post::UiEvent> UiEventObservable() const override { return events; }
    // Only the last value is kept and nothing goes into `calls`, so a check of the call order does
    // not see this call.
    void SetShown(bool value) override { shown = value; }
    void Setup(const Tamsine::Post::PostInfo& post) override { calls.push_back("Setup " + post.postId); }
    void SetupForPreview() override { calls.push_back("SetupForPreview"); }
    void OnChangeFan(pb::FanclubJoinStatus::Enum status, bool isSelf) override {
        calls.push_back("OnChangeFan " + std::to_string(status) + (isSelf ? " self" : ""));
    }
    // OnChangeFollow(true, false) is recorded as "OnChangeFollow 1"; with isSelf set, " self"
    // follows the digit.
    void OnChangeFollow(bool isFollowing, bool isSelf) override {
        calls.push_back(std::string("OnChangeFollow ") + (isFollowing ? "1" : "0") + (isSelf ? " self" : ""));
    }
    Engine::Rx::Subject<Tamsine::Post::UiEvent> events;
    std::vector<std::string> calls;
    bool shown = false;
};

class PostCellFixture : public UiKitTest::UiKitFixture {
protected:
    using PostInfo = Tamsine::Post::PostInfo;
    using PostType = PostInfo::PostType;
    using Cell = Tamsine::UI::PostRelationGroupItem;

    PostCellFixture() {
        // 20 units a character on lines up to the width asked for, 30 a line.
        nativeText->SetDisplaySizeResponder([](const std::string& record, float maxWidth, float) -> std::optional<std::string> {
            // Length is counted in UTF-16 units, so a character stored as a surrogate pair is 40
            // wide here. A record with no text counts as empty.
            const std::u16string text = Engine::ToUtf16(nlohmann::json::parse(record).value("text", std::string()));
            const double width = 20.0 * static_cast<double>(text.size());
            // A width of zero or less means no limit: the text stays on one line at its full
            // width.
            const double lineWidth = maxWidth > 0 ? maxWidth : width;
            // Eight characters at a maxWidth of 100 are 160 wide, so ceil(1.6) gives 2 lines and
            // the answer is 100 by 60. The inner max prevents a division by zero for empty text
            // without a limit, and the outer one still gives that text one line of 30.
            const double lines = std::max(1.0, std::ceil(width / std::max(1.0, lineWidth)));
            return nlohmann::json{{"x", std::min(width, lineWidth)}, {"y", 30.0 * lines}}.dump();
        });
        clock.AdvanceFrames(10);
        // Registration has to come before Load(), which looks the template up by its path.
        Cell::RegisterTemplate();
        cell = Engine::Template<Cell>::Load(Cell::TemplatePath).Instantiate(canvasRoot->transform());
        // The recorders are built by member initialisers, so they exist before this body runs.
        // They go in before a post is bound, so that the first binding is recorded too.
        cell->SetSideMenuItem(sideMenu);
        cell->SetPostTagGroup(tagGroup);
    }

    struct Owner {
        std::string mid = "m-other";
        std::string name = "Rina";
        bool isSelf = false;
        // Three states: true or false makes a toggle in that state, while nullopt gives the model
        // a null toggle.
        std::optional<bool> following = false;
        std::optional<bool> followed = false;
        pb::FanclubJoinStatus::Enum fan = pb::FanclubJoinStatus::NONE;
    };

    // The fan status is written twice, into the profile and into `fans`, so both sources agree at
    // the start. The model receives the address of the fixture's `fans` and must not be used after
    // the fixture is gone.
    std::shared_ptr<Tamsine::ClientUser::ClientUserModel> MakeOwner(const Owner& owner) {
        pb::UserProfileSummary profile;
        profile.set_mid(owner.mid);
        profile.set_name(owner.name);
        profile.set_fanclub_join_status(owner.fan);
        auto toggle = [](std::optional<bool> on) -> std::shared_ptr<Tamsine::IToggleModel> {
            return on ? std::make_shared<FixedToggle>(*on) : nullptr;
        };
        auto model = std::make_shared<Tamsine::ClientUser::ClientUserModel>(profile, &fans, toggle(owner.following),
                                                                             toggle(owner.followed), owner.isSelf);
        // The viewer's own profile gets no entry in `fans`, whatever `fan` says; the status is
        // then only in the profile.
        if (!owner.isSelf) fans.AddFanStatus(owner.mid, owner.fan);
        return model;
    }

    static std::shared_ptr<Tamsine::Post::PostThumbInfo> Picture(std::vector<std::string> names,
                                                                 std::vector<std::string> originNames = {}) {
        // The avatars have no items and a default position; what sets them apart within a list is
        // the name. With `originNames` left out, the origin list stays empty.
        auto picture = std::make_shared<Tamsine::Post::PostThumbInfo>();
        for (auto& name : names) picture->postThumbAvatarInfos.emplace_back(std::vector<Tamsine::Coord::ClientEquippedItem>{},
                                                                           Tamsine::Coord::ClientAvatarPosition{}, 1, name);
        for (auto& name : originNames)
            picture->originPostThumbAvatarInfos.emplace_back(std::vector<Tamsine::Coord::ClientEquippedItem>{},
                                                             Tamsine::Coord::ClientAvatarPosition{}, 2, name);
        return picture;
    }

    // The defaults describe a plain solo post by another user, so a test names only the fields it
    // cares about. A nullopt owner makes a post without an owner model.
    struct PostFields {
        std::string id = "p1";
        PostType type = PostType::Solo;
        std::optional<Owner> owner = Owner{};
        PostInfo::ThumbInfos pictures = {Picture({"Mio"})};
        std::int32_t thumbCount = -1;
        std::string body = {};
        std::vector<std::string> tags = {};
        pb::NoPostReasonType::Enum noOrigin = pb::NoPostReasonType::NONE;
        bool rental = false;
    };

    std::shared_ptr<PostInfo> MakePost(const PostFields& fields) {
        // A negative thumbCount means the number of pictures: two pictures with -1 give 2, while
        // an explicit 0 or 5 is passed on as it is, even if it disagrees with the list.
        const std::int32_t count = fields.thumbCount >= 0 ? fields.thumbCount : static_cast<std::int32_t>(fields.pictures.size());
        auto owner = fields.owner ? MakeOwner(*fields.owner) : nullptr;
        // Both toggles are new for each post and start off, so state set on one post does not leak
        // into another.
        return std::make_shared<PostInfo>(fields.id, "origin", fields.noOrigin, fields.pictures, count, "", false, false, nullptr, owner,
                                          std::make_shared<FixedToggle>(false), 0, 0, fields.type,
                                          std::make_shared<FixedToggle>(false), pb::PostLabelType::NONE, 0, 0, false,
                                          fields.rental, pb::MixMashUpPublishOption::NONE, pb::MixMashUpPublishOption::NONE, "",
                                          fields.body, fields.tags, 0);
    }

    std::shared_ptr<PostInfo> MakeShopPost(const pb::PostShopInfo& shop, PostType type = PostType::ShopSolo) {
        // This is the constructor that takes shop info and no owner model, so unlike MakePost() it
        // leaves `fans` alone.
        return std::make_shared<PostInfo>("shop-post", "", pb::NoPostReasonType::NONE, PostInfo::ThumbInfos{Picture({"Model"})}, 1,
                                          "", false, false, shop, std::make_shared<FixedToggle>(false), 0, 0, type,
                                          std::make_shared<FixedToggle>(false), pb::PostLabelType::NONE, false, false,
                                          pb::MixMashUpPublishOption::NONE, pb::MixMashUpPublishOption::NONE, "");
    }

    template <class T>
    static bool Shown(const Engine::ObjectRef<T>& part) {
        // Asks for the state in the hierarchy, so a part that is active itself but sits under an
        // inactive parent counts as hidden. A null reference gives false too, so
        // EXPECT_FALSE(Shown(...)) also passes when the part does not exist.
        if constexpr (std::is_same_v<T, Engine::GameObject>)
            return part && part->activeInHierarchy();
        else
            return part && part->gameObject()->activeInHierarchy();
    }

    // The provider returns a null client, so the model has no connection and its statuses come
    // from AddFanStatus().
    Tamsine::UserFanModel fans{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }};
    std::shared_ptr<RecordingSideMenu> sideMenu = std::make_shared<RecordingSideMenu>();
    std::shared_ptr<RecordingTagGroup> tagGroup = std::make_shared<RecordingTagGroup>();
    // Not owned: the instance lives under canvasRoot.
    Cell* cell = nullptr;
};

}  // namespace PostCellTesting
