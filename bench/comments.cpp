// The comment thread list's paging, timed:
//   BM_ThreadPage      a page of 10 comments, each with the post owner's reply and a reply count,
//                      appended to a thread list of 500 rows as the model does it: the loading
//                      row added, the 10 records turned into their rows (ids, owner-reply and
//                      open-replies rows) and the loading row removed (microseconds per page;
//                      the page's rows are taken off again outside the timing)
//   BM_PlainRowsFloor  10 plain rows appended to an AsyncScrollListView collection of 500 (and taken
//                      off outside the timing): the floor
// Goal: BM_ThreadPage at most 5 times the floor (page_vs_floor, read from the floor's last run).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/comment/CommentViewModels.h"
#include "app/master/IBannedGiphyMaster.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace {

using Clock = std::chrono::steady_clock;
using Tamsine::Comment::CommentRecord;
using Tamsine::Comment::ViewModel::ThreadModel;

constexpr int ListRows = 500;
constexpr int PageSize = 10;

double floorMicros = 0;

class NoBannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

CommentRecord MakeComment(int index) {
    auto comment = std::make_shared<pb::Comment>();
    const std::string id = "comment-" + std::to_string(index);
    comment->set_comment_id(id);
    comment->set_comment("今日のコーデすごくかわいい！色の組み合わせが素敵です");
    comment->set_comment_count(3 + index % 5);
    comment->set_like_count(120 + index);
    comment->set_create_time(1767225600000 + index * 60000LL);
    comment->set_post_user_mid("owner");
    comment->set_post_user_thumbnail("https://thumbs.example/owner.png");
    auto* writer = comment->mutable_writer_profile();
    // The page's comments share a writer, so that a block takes the page off again.
    writer->set_mid(index >= 1000 ? "page-writer" : "writer-" + std::to_string(index));
    writer->set_name("コメントした人");
    writer->set_thumb_url("https://thumbs.example/writer.png");
    auto* reply = comment->mutable_post_user_comment();
    reply->set_comment_id(id + "-owner");
    reply->set_target_comment_id(id);
    reply->set_comment("ありがとうございます！");
    reply->set_is_post_user(true);
    reply->mutable_writer_profile()->set_mid("owner");
    reply->mutable_writer_profile()->set_name("投稿者");
    return comment;
}

std::vector<CommentRecord> Page(int first) {
    std::vector<CommentRecord> page;
    for (int i = 0; i < PageSize; ++i) page.push_back(MakeComment(first + i));
    return page;
}

void BM_ThreadPage(benchmark::State& state) {
    NoBannedGifs gifs;
    ThreadModel thread(gifs);
    // 166 comments of three rows and two plain ones make the 500.
    std::vector<CommentRecord> start;
    for (int i = 0; i < ListRows / 3; ++i) start.push_back(MakeComment(i));
    start.push_back(std::make_shared<pb::Comment>());
    start.back()->set_comment_id("plain-1");
    start.push_back(std::make_shared<pb::Comment>());
    start.back()->set_comment_id("plain-2");
    thread.Init("post", start, nullptr);
    if (thread.ListData().Count() != ListRows) {
        state.SkipWithError("the thread list does not hold 500 rows");
        return;
    }
    thread.SetLastId("next");
    Clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        auto page = Page(1000);
        state.ResumeTiming();
        const auto began = Clock::now();
        thread.AddLoading();
        for (auto& comment : page) thread.AddComment(std::move(comment));
        thread.RemoveLoading();
        spent += Clock::now() - began;
        state.PauseTiming();
        if (thread.ListData().Count() != ListRows + 3 * PageSize) {
            state.SkipWithError("the page did not add its 30 rows");
            break;
        }
        // Back to the 500 rows, as the floor takes its rows off.
        thread.RemoveCommentsByUserMid("page-writer");
        if (thread.ListData().Count() != ListRows) {
            state.SkipWithError("the page's rows did not come off");
            break;
        }
        state.ResumeTiming();
    }
    const double micros = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
    state.counters["page_us"] = micros;
    if (floorMicros > 0) state.counters["page_vs_floor"] = micros / floorMicros;
}

class PlainRow final : public Brivel::AsyncScrollListView::AsyncListItemData {
public:
    PlainRow(std::uint64_t id, std::string text) : AsyncListItemData(id), text(std::move(text)) {}
    const std::string text;
};

void BM_PlainRowsFloor(benchmark::State& state) {
    // The collection type an AsyncScrollListView binds.
    Tamsine::Comment::RowCollection rows;
    std::uint64_t nextId = 0;
    for (int i = 0; i < ListRows; ++i) rows.Add(std::make_shared<PlainRow>(++nextId, "row"));
    Clock::duration spent{};
    for (auto _ : state) {
        const auto began = Clock::now();
        for (int i = 0; i < PageSize; ++i) rows.Add(std::make_shared<PlainRow>(++nextId, "今日のコーデすごくかわいい！"));
        spent += Clock::now() - began;
        state.PauseTiming();
        while (rows.Count() > ListRows) rows.RemoveAt(rows.Count() - 1);
        state.ResumeTiming();
    }
    floorMicros = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
    state.counters["floor_us"] = floorMicros;
}

}  // namespace

// The floor runs first so that the page can be compared with it.
BENCHMARK(BM_PlainRowsFloor);
BENCHMARK(BM_ThreadPage);

BENCHMARK_MAIN();
