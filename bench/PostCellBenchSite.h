#pragma once

// The post viewer cell's bench site: the screen, the canvas and the text plug-in one cell needs,
// another user's post with 4 pictures, a 300-character caption with 12 tags and a shop block, and
// BM_BindCell, which binds a pooled cell to two such posts in turn. Shared by the cell benchmark
// and the viewer benchmark, where binding one cell is the peer of a whole swipe.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/post/PostInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/PostHashtagMultiLineGroup.h"
#include "app/post/cell/PostHashtagSingleLineGroup.h"
#include "app/post/cell/PostPager.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ClientUserModel.h"
#include "app/user/UserFanModel.h"
#include "app/utility/IToggleModel.h"
#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/NativeTextService.h"
#include "proto/common.pb.h"
#include "proto/shop_enum.pb.h"
#include "proto/profile.pb.h"
#include "tests/support/SetToggle.h"

namespace PostCellBenchSite {

using OffToggleOfBench = TestSupport::SetToggle;

// The screen, the canvas and the text plug-in one cell needs.
struct CellRig {
    CellRig() {
        Engine::Screen::SetResolution(750, 1334);
        canvas = Engine::GameObject::CreateUI("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        // Captions, tags and names are native texts, measured through the service.
        Brivel::UI::NativeTextService::Init({750, 1334});
        clock.AdvanceFrames(10);
        Tamsine::UI::PostRelationGroupItem::RegisterTemplate();
        cell = Engine::Template<Tamsine::UI::PostRelationGroupItem>::Load(Tamsine::UI::PostRelationGroupItem::TemplatePath)
                   .Instantiate(canvas->transform());
    }
    ~CellRig() {
        Engine::Object::DestroyImmediate(canvas);
        Brivel::UI::NativeTextService::Dispose();
    }

    Engine::TestClock clock;
    // The post owners' fan states.
    Tamsine::UserFanModel fans{[] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }};
    std::shared_ptr<Engine::Platform::NativeTextPlugin> plugin = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration = plugin->Register();
    Engine::GameObject* canvas = nullptr;
    Tamsine::UI::PostRelationGroupItem* cell = nullptr;
};

// Another user, as the owner of a feed post: a name, follow states, no fan club.
inline std::shared_ptr<Tamsine::ClientUser::ClientUserModel> BenchOwner(Tamsine::UserFanModel& fans, const std::string& mid) {
    pb::UserProfileSummary profile;
    profile.set_mid(mid);
    profile.set_name("Rina" + mid);
    profile.set_fanclub_join_status(pb::FanclubJoinStatus::NONE);
    fans.AddFanStatus(mid, pb::FanclubJoinStatus::NONE);
    return std::make_shared<Tamsine::ClientUser::ClientUserModel>(profile, &fans, std::make_shared<OffToggleOfBench>(),
                                                                  std::make_shared<OffToggleOfBench>(), false);
}

inline std::shared_ptr<Tamsine::Post::PostInfo> BenchPost(CellRig& rig, const std::string& id) {
    Tamsine::Post::PostInfo::ThumbInfos pictures;
    for (int i = 0; i < 4; ++i) {
        auto picture = std::make_shared<Tamsine::Post::PostThumbInfo>();
        picture->postThumbAvatarInfos.emplace_back(std::vector<Tamsine::Coord::ClientEquippedItem>{},
                                                   Tamsine::Coord::ClientAvatarPosition{}, i, "Avatar" + std::to_string(i));
        picture->thumbTex.SetValue(std::make_shared<Tamsine::ThumbData>(Engine::Texture2D::Create(8, 8)));
        pictures.push_back(picture);
    }
    // 300 characters, cut on a character (all of them one 16-bit unit).
    std::string caption;
    while (Engine::Length16(caption) < 300) caption += "今日のコーデは夏色で。 summer look ";
    caption = Engine::CutAt16(caption, 300);
    std::vector<std::string> tags;
    for (int i = 0; i < 12; ++i) tags.push_back("tag" + std::to_string(i) + id);
    auto post = std::make_shared<Tamsine::Post::PostInfo>(
        id, "", pb::NoPostReasonType::NONE, pictures, 4, "", false, false, nullptr, BenchOwner(rig.fans, "m-" + id), std::make_shared<OffToggleOfBench>(),
        10, 0, Tamsine::Post::PostInfo::PostType::Solo, std::make_shared<OffToggleOfBench>(), pb::PostLabelType::NONE, 0, 0,
        false, false, pb::MixMashUpPublishOption::NONE, pb::MixMashUpPublishOption::NONE, "", caption, tags, 0);
    pb::PostShopInfo shop;
    shop.set_shop_id("shop");
    shop.set_shop_name("夏のショップ");
    shop.set_start_time(1767225600000);
    shop.add_badge_list()->set_badge_type(pb::LAST_DAY);
    shop.add_badge_list()->set_badge_type(pb::SPIN_BONUS_UP);
    post->shopInfo = shop;
    return post;
}

// What the cell shows of `post` is what a bind lays out: the owner, the whole caption with every
// tag on its lines, the folded caption and the shop block; else the empty reason, so a bind that
// skips a part can not pass for a fast one.
inline std::string ShownBindError(const Tamsine::UI::PostRelationGroupItem& cell, const Tamsine::Post::PostInfo& post) {
    if (!cell.userInfoRoot || !cell.userInfoRoot->activeSelf()) return "the owner block is hidden";
    if (!cell.scrollCaptionBodyText || cell.scrollCaptionBodyText->text() != post.captionBody)
        return "the caption text was not built";
    if (!cell.foldCaptionBodyText || cell.foldCaptionBodyText->text().empty()) return "the folded caption was not built";
    if (!cell.scrollCaptionHashtagGroup || cell.scrollCaptionHashtagGroup->SingleLineGroups().empty())
        return "the caption's tag lines were not built";
    std::string pieces;
    for (const auto& line : cell.scrollCaptionHashtagGroup->SingleLineGroups())
        for (const auto& text : line->HashtagTexts()) pieces += text->text();
    std::string tags;
    for (const std::string& name : post.captionTagNames) tags += "#" + name;
    if (pieces != tags) return "the caption's tag lines do not hold every tag";
    if (!cell.shopInfoRoot || !cell.shopInfoRoot->activeSelf() || !cell.shopTitleText || cell.shopTitleText->text().empty() ||
        !cell.shopTermText || cell.shopTermText->text().rfind(Tamsine::UI::PostRelationGroupItem::ShopTermPrefix, 0) != 0)
        return "the shop block was not built";
    return {};
}

// The mean µs of UpdateInfo in the last BM_BindCell run, for the benchmarks that take it as their
// peer; 0 before it ran.
inline double lastBindCellUs = 0;

inline void BM_BindCell(benchmark::State& state) {
    CellRig rig;
    const std::shared_ptr<Tamsine::Post::PostInfo> posts[2] = {BenchPost(rig, "a"), BenchPost(rig, "b")};
    for (const auto& post : posts) {
        rig.cell->UpdateInfo(post);
        if (const std::string error = ShownBindError(*rig.cell, *post); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    int next = 0;
    std::chrono::steady_clock::duration bound{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rig.cell->UpdateInfo(posts[next]);
        bound += std::chrono::steady_clock::now() - start;
        next ^= 1;
        state.PauseTiming();
        // The replaced tag lines and badges go at the frame's end, as between the viewer's binds.
        rig.clock.Advance();
        state.ResumeTiming();
    }
    if (const std::string error = ShownBindError(*rig.cell, *posts[next ^ 1]); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (state.iterations() > 0)
        lastBindCellUs = std::chrono::duration<double, std::micro>(bound).count() / static_cast<double>(state.iterations());
}

}  // namespace PostCellBenchSite
