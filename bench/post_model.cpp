// The post list's conversion of a wire post and its duplicate check, timed:
//   BM_ConvertPost       ConvertPostInfo of a solo post with 4 pictures, each with 2 avatars of 10
//                        items, 12 room items and 20 GIF stickers of which 3 are banned (the owner's
//                        user model, the like and favourite toggles, the pictures); the counter
//                        convert_us is microseconds per post
//   BM_ParsePost         ParseFromString of the same post's bytes alone: the floor
//   BM_AddPostInfoDedup  AddPostInfo of the 500th post to a list of 499 (microseconds), the
//                        duplicate check walking the whole list
//   BM_FeedPage          the home feed's page of 20 converted posts appended to a list of 500 by
//                        the last-n rule, in one view update (microseconds)
// Goals: convert_us at most 10 times the parse time; BM_FeedPage at most 1.5 times 20 x
// BM_AddPostInfoDedup.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/master/BannedGiphyRepository.h"
#include "app/master/MasterHandler.h"
#include "app/post/HomePostModel.h"
#include "app/post/Model.h"
#include "app/user/UserFanModel.h"
#include "app/user/UserFavoritePostModel.h"
#include "app/user/UserFollowModel.h"
#include "engine/core/TestClock.h"
#include "framework/net/GrpcClient.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BannedPerPicture = 3;

double MicrosecondsPer(Clock::duration spent, benchmark::IterationCount iterations) {
    return std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(iterations);
}

std::string GifAddress(int picture, int index) {
    return "https://media.giphy.com/media/gif" + std::to_string(picture) + "x" + std::to_string(index) + "/giphy.gif";
}

pb::PostInfo BenchPost(const std::string& id) {
    pb::PostInfo post;
    post.set_post_id(id);
    post.set_post_image_count(4);
    post.mutable_like_state()->set_count(12);
    for (int picture = 0; picture < 4; ++picture) {
        auto* image = post.add_image_list();
        image->set_image_id(id + "-" + std::to_string(picture));
        auto* solo = image->mutable_solo_v2();
        solo->mutable_profile()->set_mid("owner");
        for (int avatar = 0; avatar < 2; ++avatar) {
            auto* entry = solo->add_avatar_list();
            entry->set_avatar_id(100 + avatar);
            entry->set_name("avatar");
            for (int item = 0; item < 10; ++item) {
                auto* worn = entry->add_fashion_list();
                worn->set_category(pb::DRESS);
                worn->set_id("dress-" + std::to_string(item));
            }
        }
        for (int item = 0; item < 12; ++item) {
            auto* room = solo->add_room_list();
            room->set_category(pb::PLACE);
            room->set_id("room-" + std::to_string(item));
        }
        for (int deco = 0; deco < 20; ++deco) {
            auto* sticker = solo->add_deco_list();
            sticker->set_category(pb::GIPHY);
            sticker->set_id(GifAddress(picture, deco));
            sticker->set_scale(100);
        }
    }
    return post;
}

class BenchList final : public Tamsine::Post::Model {
public:
    using Model::Model;

protected:
    Engine::Task<void> MoreLoadInternalAsync(Engine::CancellationToken) override { co_return; }
    Engine::Task<void> ReloadInternalAsync(Engine::CancellationToken) override { co_return; }
};

struct Site {
    Site() {
        pb::MasterData table;
        table.set_name(Tamsine::Master::BannedGiphyMasterKind::Key);
        table.set_checksum("bench");
        for (int picture = 0; picture < 4; ++picture)
            for (int deco = 0; deco < BannedPerPicture; ++deco)
                table.mutable_banned_giphy()->add_data_list()->set_giphy_id("gif" + std::to_string(picture) + "x" +
                                                                          std::to_string(deco * 7));
        dynamic_cast<Tamsine::Master::BannedGiphyRepository&>(master.BannedGiphy()).Update(std::move(table));
    }

    std::unique_ptr<BenchList> MakeList() {
        return std::make_unique<BenchList>(&follows, &fans, &favorites, nullptr, nullptr, events, nullptr, nullptr,
                                           &master, nullptr);
    }

    Engine::TestClock clock;
    Tamsine::MasterHandler master{nullptr, nullptr, nullptr, nullptr};
    Tamsine::UserFollowModel follows{nullptr, nullptr};
    Tamsine::UserFanModel fans{nullptr};
    Tamsine::UserFavoritePostModel favorites{nullptr, nullptr};
    Engine::Rx::Subject<Tamsine::Post::Model::PostEvent> events;
};

void BM_ConvertPost(benchmark::State& state) {
    Site site;
    auto list = site.MakeList();
    const auto post = BenchPost("p");
    std::size_t decorations = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        auto record = list->ConvertPostInfo(post);
        spent += Clock::now() - start;
        decorations += record->thumbInfos.Value().front()->decoItems.size();
        benchmark::DoNotOptimize(record);
        // The user models pile up in the list otherwise.
        if (state.iterations() % 256 == 0) {
            state.PauseTiming();
            list = site.MakeList();
            state.ResumeTiming();
        }
    }
    state.counters["convert_us"] = MicrosecondsPer(spent, state.iterations());
    state.counters["kept_decos"] = static_cast<double>(decorations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ConvertPost)->Unit(benchmark::kMicrosecond);

void BM_ParsePost(benchmark::State& state) {
    const std::string bytes = BenchPost("p").SerializeAsString();
    Clock::duration spent{};
    for (auto _ : state) {
        const auto start = Clock::now();
        pb::PostInfo post;
        benchmark::DoNotOptimize(post.ParseFromString(bytes));
        spent += Clock::now() - start;
    }
    state.counters["parse_us"] = MicrosecondsPer(spent, state.iterations());
}
BENCHMARK(BM_ParsePost)->Unit(benchmark::kMicrosecond);

void BM_AddPostInfoDedup(benchmark::State& state) {
    Site site;
    auto list = site.MakeList();
    for (int i = 0; i < 499; ++i) list->AddPostInfo(BenchPost("p" + std::to_string(i)));
    auto last = list->ConvertPostInfo(BenchPost("p499"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(list->AddPostInfo(last));
        // Back to 499 for the next round.
        state.PauseTiming();
        Tamsine::Post::Model::PostEvent remove;
        remove.PostId = "p499";
        site.events.OnNext(remove);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddPostInfoDedup)->Unit(benchmark::kMicrosecond);

void BM_FeedPage(benchmark::State& state) {
    constexpr int listed = 500;
    constexpr int page = 20;
    Site site;
    Tamsine::Post::HomePostModel home(nullptr, nullptr, &site.follows, &site.fans, &site.favorites, nullptr, nullptr,
                                      site.events, nullptr, nullptr, &site.master, nullptr);
    for (int i = 0; i < listed; ++i) home.AddPostInfo(BenchPost("p" + std::to_string(i)));
    std::vector<Tamsine::Post::Model::PostInfoPtr> received;
    for (int i = 0; i < page; ++i) received.push_back(home.ConvertPostInfo(BenchPost("n" + std::to_string(i))));
    for (auto _ : state) {
        home.AddReceivedPosts(received);
        // Back to the 500 for the next round.
        state.PauseTiming();
        for (const auto& post : received) {
            Tamsine::Post::Model::PostEvent remove;
            remove.PostId = post->postId;
            site.events.OnNext(remove);
        }
        state.ResumeTiming();
    }
    if (home.PostInfos().Count() != listed) state.SkipWithError("the page was not taken back");
}
BENCHMARK(BM_FeedPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
