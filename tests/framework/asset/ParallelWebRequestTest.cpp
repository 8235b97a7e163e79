/*
 * Drives ParallelWebRequest frame by frame with downloaders whose state the tests set by hand, so
 * the scheduler runs without a network. A test queues downloaders with Add, calls Frame, sets
 * flags such as done, error or notify, and calls Frame again to see what was published, disposed,
 * retried or started. Results arrive through the subscription made in Make, where onResult lets a
 * test call back into the scheduler in the middle of its walk. The last two tests cover how
 * download addresses are combined and which ones are allowed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "framework/asset/DownloadAddress.h"
#include "framework/asset/ParallelWebRequest.h"
#include "tests/support/LogCapture.h"

namespace Brivel::Asset {
namespace ParallelWebRequestTesting {

// A downloader the test finishes by hand; it records what the scheduler did with it.
class ScriptedDownloader final : public IDownloader<std::string> {
public:
    // Shared by a test's downloaders and their clones, so that the order of sends can be checked
    // across objects.
    struct Journal {
        std::vector<std::string> sent;  // keys, in the order Send was called
        std::vector<Engine::CancellationToken> tokens;
        std::vector<std::string> baseUrls;
        int disposed = 0;
        int clones = 0;
    };

    ScriptedDownloader(std::string key, std::shared_ptr<Journal> journal, std::string path = {})
        : key_(std::move(key)), path_(path.empty() ? key_ : std::move(path)), journal_(std::move(journal)) {}

    const std::string& Key() const override { return key_; }
    const std::string& FilePath() const override { return path_; }
    bool IsDone() const override {
        if (throwFrom == "IsDone") throw Engine::InvalidOperationException("IsDone broke");
        return done;
    }
    bool IsError() const override { return error; }
    std::int64_t ResponseCode() const override { return status; }
    const std::string& Error() const override { return errorText; }
    float Progress() const override { return done ? 1.0f : 0.0f; }
    void Send(const Client&, const std::string& baseUrl, Engine::CancellationToken token) override {
        // Throws before anything is recorded, so a failed send does not appear in the journal.
        if (throwFrom == "Send") throw Engine::InvalidOperationException("Send broke");
        sent = true;
        journal_->sent.push_back(key_);
        journal_->tokens.push_back(token);
        journal_->baseUrls.push_back(baseUrl);
        // Runs while the scheduler is still starting this download, so a handler can mark it
        // failed at once or add further requests.
        if (onSend) onSend(*this);
    }
    std::string GetContent() override {
        if (throwFrom == "GetContent") throw Engine::InvalidOperationException("GetContent broke");
        return content;
    }
    // The journal counts disposals over all downloaders that share it, disposeCount those of this
    // object alone. A value of 2 in the latter means the scheduler let go of the same download
    // twice.
    void Dispose() override { ++journal_->disposed; ++disposeCount; }
    // Reads and clears in one step, so raising notify once gives one publication.
    bool PopNotify() override { return std::exchange(notify, false); }
    // The copy takes over key, path and journal, but not the flags, throwFrom, onSend or
    // cloneSetup. Unless cloneSetup scripts it, a copy just stays unfinished after it is sent.
    std::shared_ptr<IDownloader<std::string>> Clone() const override {
        ++journal_->clones;
        auto copy = std::make_shared<ScriptedDownloader>(key_, journal_, path_);
        if (cloneSetup) cloneSetup(*copy);
        lastClone = copy;
        return copy;
    }

    bool sent = false;
    bool done = false;
    bool error = false;
    bool notify = false;
    std::int64_t status = 0;
    std::string errorText;
    std::string content;
    // Name of the member that shall throw; IsDone, Send and GetContent look at it.
    std::string throwFrom;
    int disposeCount = 0;
    std::function<void(ScriptedDownloader&)> onSend;
    std::function<void(ScriptedDownloader&)> cloneSetup;
    mutable std::shared_ptr<ScriptedDownloader> lastClone;

private:
    std::string key_;
    std::string path_;
    std::shared_ptr<Journal> journal_;
};

class ParallelWebRequestTest : public testing::Test {
protected:
    // The four values of param are, in order: the number of parallel downloads, the active
    // downloads visited per frame, the frames skipped after a walk that finished some, and the
    // frames skipped after another update. 0 switches a limit or a wait off. A second call
    // destroys the previous scheduler, whose stream then completes and sets completed.
    void Make(ParallelLoadParam param) {
        scheduler = std::make_unique<ParallelWebRequest<std::string>>(nullptr, "http://127.0.0.1:1/", param);
        subscription = scheduler->ResultObservable().Subscribe(
            [this](const RequestResult<std::string>& result) {
                // Stored before the handler runs, so the result is kept even if the handler clears
                // or destroys the scheduler.
                results.push_back(result);
                if (onResult) onResult(result);
            },
            [this] { completed = true; });
    }
    std::shared_ptr<ScriptedDownloader> Add(const std::string& key, bool top = false) {
        auto downloader = std::make_shared<ScriptedDownloader>(key, journal);
        // Keeps the downloader within reach after the scheduler has dropped it, so its counters
        // can still be read.
        all.push_back(downloader);
        scheduler->AddRequest(downloader, top);
        return downloader;
    }
    // One step of the clock gives the scheduler one update.
    void Frame() { clock.Advance(); }
    std::vector<std::string> ResultKeys() const {
        std::vector<std::string> keys;
        for (const auto& result : results) keys.push_back(result.key);
        return keys;
    }

    // Members are destroyed in reverse order: the subscription goes before the scheduler, and the
    // clock goes last.
    Engine::TestClock clock;
    std::shared_ptr<ScriptedDownloader::Journal> journal = std::make_shared<ScriptedDownloader::Journal>();
    std::vector<std::shared_ptr<ScriptedDownloader>> all;
    std::unique_ptr<ParallelWebRequest<std::string>> scheduler;
    Engine::Disposable subscription;
    std::vector<RequestResult<std::string>> results;
    std::function<void(const RequestResult<std::string>&)> onResult;
    bool completed = false;
};

TEST_F(ParallelWebRequestTest, ParallelLimitStartsTheFirstFiftyInQueueOrder) {
    Make({50, 0, 0, 0});
    for (int i = 0; i < 60; ++i) Add("k" + std::to_string(i));
    EXPECT_TRUE(journal->sent.empty()) << "nothing starts before the first frame";
    Frame();
    ASSERT_EQ(journal->sent.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(journal->sent[i], "k" + std::to_string(i));
    EXPECT_EQ(scheduler->WaitingCount(), 10u);
    Frame();
    EXPECT_EQ(journal->sent.size(), 50u) << "no room while 50 are active";
    for (int i = 0; i < 3; ++i) all[i]->done = true;
    // A frame first collects and then fills the room it made: 50 active minus 3 finished leaves
    // 47, so 3 of the 10 waiting ones start.
    Frame();
    EXPECT_EQ(ResultKeys(), (std::vector<std::string>{"k0", "k1", "k2"})) << "oldest started first";
    ASSERT_EQ(journal->sent.size(), 53u);
    EXPECT_EQ(journal->sent[50], "k50");
    EXPECT_EQ(scheduler->downloadedCount(), 3);
    EXPECT_EQ(scheduler->DownloadedCount().Value(), 3.0f);
}

TEST_F(ParallelWebRequestTest, FrameThatBeginsWithFiftyActiveStartsNothingUnderTheFrameLimit) {
    // The second value counts active downloads visited, finished or not. 50 visits use it up, so
    // the frame ends before it starts anything although 10 places are free. The next frame makes
    // 40 visits and can start the 5 that wait.
    Make({50, 50, 0, 0});
    for (int i = 0; i < 55; ++i) Add("k" + std::to_string(i));
    Frame();
    ASSERT_EQ(journal->sent.size(), 50u);
    for (int i = 0; i < 10; ++i) all[i]->done = true;
    Frame();
    EXPECT_EQ(results.size(), 10u) << "finished ones are still published";
    EXPECT_EQ(journal->sent.size(), 50u) << "the walk reached the limit at the last active one";
    Frame();
    EXPECT_EQ(journal->sent.size(), 55u) << "a frame that begins with 40 active starts the rest";
}

TEST_F(ParallelWebRequestTest, LoadedWaitFrameAndUpdateWaitFrameSkipFrames) {
    // No parallel limit, two visits per frame, three frames of waiting after results and one
    // otherwise. Starting is not a visit, so the first frame can start all four.
    Make({0, 2, 3, 1});
    for (int i = 0; i < 4; ++i) Add("k" + std::to_string(i));
    Frame();  // starts all four, then waits one frame
    ASSERT_EQ(journal->sent.size(), 4u);
    for (auto& downloader : all) downloader->done = true;
    Frame();
    EXPECT_TRUE(results.empty()) << "the update wait frame is skipped";
    Frame();
    EXPECT_EQ(results.size(), 2u) << "the frame limit ends the walk";
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(results.size(), 2u) << "three loaded wait frames";
    // This is frame 7: start in 1, skip 2, publish in 3, skip 4 to 6, publish in 7. The two waits
    // do not add up, or this frame would be skipped as well.
    Frame();
    EXPECT_EQ(results.size(), 4u);
}

TEST_F(ParallelWebRequestTest, InsertTopStartsBeforeEveryWaitingDownload) {
    // With a single place, each frame collects the previous download and starts the next, so the
    // order of sends shows the order of the queue.
    Make({1, 0, 0, 0});
    Add("a");
    Add("b");
    Add("c", true);
    for (int i = 0; i < 3; ++i) {
        Frame();
        for (auto& downloader : all)
            if (downloader->sent) downloader->done = true;
    }
    EXPECT_EQ(journal->sent, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(ParallelWebRequestTest, DuplicateKeyIsRefusedWhileWaitingOrActiveAndAcceptedAfterwards) {
    Make({50, 50, 0, 0});
    auto first = Add("same");
    // A key is taken from AddRequest until its download leaves the active list. The refusal is
    // quiet, with no exception and no result, and the refused object stays with the caller.
    auto waitingDuplicate = Add("same");
    Frame();
    auto activeDuplicate = Add("same");
    Frame();
    EXPECT_EQ(journal->sent, (std::vector<std::string>{"same"}));
    EXPECT_FALSE(waitingDuplicate->sent);
    EXPECT_FALSE(activeDuplicate->sent);
    EXPECT_EQ(waitingDuplicate->disposeCount + activeDuplicate->disposeCount, 0) << "refused ones are not disposed";
    EXPECT_EQ(scheduler->WaitingCount() + scheduler->ActiveCount(), 1u);

    first->done = true;
    Frame();
    EXPECT_EQ(first->disposeCount, 1);
    auto again = Add("same");
    Frame();
    EXPECT_TRUE(again->sent) << "once the first has left, the key is accepted again";
}

TEST_F(ParallelWebRequestTest, RetryRuleByStatus) {
    struct Case {
        std::int64_t status;
        bool retried;
    };
    // 399 and 600 lie on either side of the HTTP error range 400 to 599 and are retried; the
    // values tested inside that range, and 0, are final.
    const Case cases[] = {{0, false}, {404, false}, {500, false}, {599, false}, {304, true}, {600, true}, {399, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        results.clear();
        // Downloaders keep the journal they were made with. What the previous scheduler still
        // disposes when Make replaces it goes to the old journal, and the counts below start at
        // zero.
        journal = std::make_shared<ScriptedDownloader::Journal>();
        Make({50, 50, 0, 0});
        auto failing = Add("f");
        auto other = Add("o");
        // The copy fails as soon as it is sent, with a text of its own that tells its failure from
        // the first one.
        failing->cloneSetup = [&](ScriptedDownloader& copy) {
            copy.onSend = [status = c.status](ScriptedDownloader& self) {
                self.error = true;
                self.status = status;
                self.errorText = "copy failed";
            };
        };
        Frame();
        failing->error = true;
        failing->status = c.status;
        failing->errorText = "first failed";
        // For a retried status this one frame does everything: it collects the failure, disposes
        // the original, queues the copy and starts it.
        Frame();
        EXPECT_EQ(failing->disposeCount, 1);
        if (!c.retried) {
            ASSERT_EQ(results.size(), 1u);
            EXPECT_EQ(results[0].key, "f");
            EXPECT_EQ(results[0].statusCode, c.status);
            EXPECT_EQ(results[0].error, "first failed");
            EXPECT_EQ(journal->clones, 0);
            EXPECT_EQ(scheduler->downloadedCount(), 1);
            continue;
        }
        EXPECT_TRUE(results.empty()) << "a retried failure publishes nothing";
        EXPECT_EQ(scheduler->downloadedCount(), 0);
        ASSERT_EQ(journal->sent, (std::vector<std::string>{"f", "o", "f"})) << "the copy goes behind the waiting ones";
        // The copy was marked failed while it was being sent, so this walk finds it and, as it is
        // already a retry, reports it.
        Frame();
        ASSERT_EQ(results.size(), 1u) << "only the copy's failure is reported";
        EXPECT_EQ(results[0].error, "copy failed");
        EXPECT_EQ(journal->clones, 1);
        EXPECT_EQ(scheduler->downloadedCount(), 1);
        EXPECT_FALSE(other->done);
    }
}

TEST_F(ParallelWebRequestTest, RetryCopyIsNeverRetriedAgainUnderAStreamOfNewRequests) {
    Make({50, 50, 0, 0});
    auto failing = Add("f");
    failing->cloneSetup = [this](ScriptedDownloader& copy) {
        // Runs when the copy is sent. The added name uses the number of sends so far, here "new2"
        // because "f" has been sent twice, so it does not collide with a key in use.
        copy.onSend = [this](ScriptedDownloader& self) {
            self.error = true;
            self.status = 603;  // retryable
            // A new request in between empties the scheduler's path memory.
            Add("new" + std::to_string(journal->sent.size()));
        };
    };
    Frame();
    failing->error = true;
    failing->status = 603;
    // The first of these frames retries and the second reports the copy's failure. The others
    // leave time for a wrong second retry, which would raise clones to 2.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(journal->clones, 1) << "a download is retried at most once";
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].key, "f");
    EXPECT_EQ(results[0].statusCode, 603);
}

TEST_F(ParallelWebRequestTest, NotificationPublishesAndStaysActiveUntilDone) {
    Make({50, 50, 0, 0});
    auto downloader = Add("n");
    Frame();
    // Notifying without being done: the content goes out as an ordinary result, but the download
    // keeps its place and is not counted as finished.
    downloader->notify = true;
    downloader->content = "early";
    downloader->status = 0;
    Frame();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result, "early");
    EXPECT_EQ(results[0].error, "");
    EXPECT_EQ(scheduler->ActiveCount(), 1u);
    EXPECT_EQ(downloader->disposeCount, 0);
    EXPECT_EQ(scheduler->downloadedCount(), 0);

    // The same key is now published a second time, and this result, not the early one, ends the
    // download and disposes it.
    downloader->done = true;
    downloader->content = "final";
    downloader->status = 200;
    Frame();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].key, "n");
    EXPECT_EQ(results[1].result, "final");
    EXPECT_EQ(results[1].statusCode, 200);
    EXPECT_EQ(downloader->disposeCount, 1);
}

TEST_F(ParallelWebRequestTest, ThrowingMembersBecomeFailuresAndTheWalkGoesOn) {
    Engine::Testing::LogCapture logs;
    Make({50, 50, 0, 0});
    auto brokenDone = Add("isdone");
    auto brokenContent = Add("content");
    auto brokenSend = Add("send");
    // Still in time after Add, because a send happens in a frame and not in AddRequest.
    brokenSend->throwFrom = "Send";
    auto fine = Add("fine");
    // Send throws in this frame, so its failure is published one frame before the others and
    // stands first in the results.
    Frame();
    brokenDone->throwFrom = "IsDone";
    brokenDone->status = 600;  // would be retried, were it a plain failure
    brokenContent->done = true;
    brokenContent->status = 200;
    brokenContent->throwFrom = "GetContent";
    fine->done = true;
    fine->content = "ok";
    Frame();
    struct Expected {
        const char* key;
        std::int64_t status;
        const char* error;
    };
    // An exception gives status -1 and the exception's text, whatever the downloader itself
    // reports, here 600 and 200. -1 is not retried, so no clone is made.
    const Expected expected[] = {
        {"send", -1, "Send broke"}, {"isdone", -1, "IsDone broke"}, {"content", -1, "GetContent broke"}, {"fine", 0, ""}};
    ASSERT_EQ(results.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(results[i].key, expected[i].key);
        EXPECT_EQ(results[i].statusCode, expected[i].status) << expected[i].key;
        EXPECT_EQ(results[i].error, expected[i].error) << expected[i].key;
    }
    EXPECT_EQ(journal->clones, 0);
    EXPECT_EQ(scheduler->ActiveCount(), 0u);
    // Throwing does not spare a downloader its disposal: the failed ones are released once, just
    // like the one that succeeded.
    for (const auto& downloader : all) EXPECT_EQ(downloader->disposeCount, 1) << downloader->Key();
    EXPECT_TRUE(logs.Contains("IsDone broke"));
    EXPECT_TRUE(logs.Contains("Send broke"));
}

TEST_F(ParallelWebRequestTest, ClearDropsEverythingSilentlyAndLaterDownloadsGetAFreshToken) {
    Make({1, 0, 0, 0});
    auto running = Add("running");
    auto waiting = Add("waiting");
    Frame();
    ASSERT_EQ(journal->tokens.size(), 1u);
    // Kept from before the Clear, to see it cancelled and to compare it with the token of the next
    // download.
    const auto firstToken = journal->tokens[0];
    running->done = true;  // finished but not yet collected
    scheduler->Clear();
    EXPECT_TRUE(firstToken.IsCancellationRequested());
    EXPECT_EQ(running->disposeCount, 1);
    EXPECT_EQ(waiting->disposeCount, 1);
    // With both lists empty the scheduler stops at once, without waiting for a frame to notice.
    EXPECT_FALSE(scheduler->IsUpdating());
    Frame();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(scheduler->downloadedCount(), 0);

    scheduler->Clear();  // nothing to cancel: the token stays as it is
    // Needs a new token: the old one is cancelled, and reusing it would tell this download to stop
    // before it began.
    auto later = Add("later");
    Frame();
    ASSERT_EQ(journal->tokens.size(), 2u);
    EXPECT_FALSE(journal->tokens[1].IsCancellationRequested());
    EXPECT_FALSE(journal->tokens[1] == firstToken);
    EXPECT_EQ(journal->baseUrls[1], "http://127.0.0.1:1/");
}

TEST_F(ParallelWebRequestTest, SubscriberThatClearsEndsTheFramesWork) {
    Make({50, 50, 0, 0});
    auto first = Add("first");
    auto second = Add("second");
    auto waiting = Add("waiting");
    // Lowers the limit before the first frame, so two downloads start and the third is still
    // queued when the handler clears.
    scheduler->UpdateLoadParam({2, 50, 0, 0});
    Frame();
    first->done = true;
    second->done = true;
    // Clear runs inside the walk, while the first download is being published. The walk has to
    // notice that its list is gone: going on to the second would publish a dropped download, and
    // disposing the first again would raise its count to 2.
    onResult = [this](const RequestResult<std::string>&) { scheduler->Clear(); };
    Frame();
    EXPECT_EQ(ResultKeys(), (std::vector<std::string>{"first"})) << "a dropped downloader is not visited again";
    EXPECT_EQ(first->disposeCount, 1);
    EXPECT_EQ(second->disposeCount, 1);
    EXPECT_FALSE(waiting->sent) << "nothing starts after the Clear";
    EXPECT_EQ(scheduler->downloadedCount(), 1) << "the published one finished; the dropped ones do not count";
}

TEST_F(ParallelWebRequestTest, SubscriberThatAddsGetsItsDownloadStartedInTheSameFrame) {
    Make({50, 50, 0, 0});
    auto first = Add("first");
    auto notifying = Add("notifying");
    Frame();
    first->done = true;
    notifying->notify = true;
    // A finished download leaves the active list before it is published, so its key is free in the
    // handler. Publishing first and removing afterwards would refuse the new "first" as a
    // duplicate.
    onResult = [this](const RequestResult<std::string>& result) {
        if (result.key == "first") {
            Add("first");  // it has left: a caller may ask again from its handler
            Add("added");
        } else {
            Add("notifying");  // still active after a notification: refused
        }
    };
    Frame();
    EXPECT_EQ(journal->sent, (std::vector<std::string>{"first", "notifying", "first", "added"}));
    // Active are "notifying", the new "first" and "added". The finished "first" is a separate
    // object that was disposed once.
    EXPECT_EQ(scheduler->ActiveCount(), 3u);
    EXPECT_EQ(first->disposeCount, 1);
}

TEST_F(ParallelWebRequestTest, SubscriberThatDestroysTheSchedulerEndsTheWalkSafely) {
    Make({50, 50, 0, 0});
    auto first = Add("first");
    auto second = Add("second");
    Frame();
    first->done = true;
    second->done = true;
    // Destroys the scheduler from within its own frame, so the walk must not touch a member once
    // the handler returns. The second download is finished too, but it is dropped and disposed
    // without a result.
    onResult = [this](const RequestResult<std::string>&) { scheduler.reset(); };
    Frame();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(completed) << "the end of the scheduler completes its stream";
    EXPECT_EQ(first->disposeCount, 1);
    EXPECT_EQ(second->disposeCount, 1);
}

TEST_F(ParallelWebRequestTest, UpdateStopsWithTheFinalCountAndDisposeCompletes) {
    Make({50, 50, 0, 0});
    std::vector<float> counts;
    // Subscribing delivers the current value at once, hence the leading 0. Two downloads that
    // finish in the same frame give one change from 0 to 2, with no 1 in between.
    auto countSubscription = scheduler->DownloadedCount().Subscribe([&](float value) { counts.push_back(value); });
    auto a = Add("a");
    auto b = Add("b");
    Frame();
    a->done = true;
    b->done = true;
    Frame();
    EXPECT_TRUE(scheduler->IsUpdating());
    Frame();
    EXPECT_FALSE(scheduler->IsUpdating()) << "the first frame with both lists empty stops it";
    EXPECT_EQ(counts, (std::vector<float>{0.0f, 2.0f})) << "only changes are published";
    // The subscriber hears of the reset like of another change, even though the scheduler has
    // stopped updating.
    scheduler->ResetProgressCount();
    EXPECT_EQ(counts.back(), 0.0f);

    scheduler->Dispose();
    EXPECT_TRUE(completed);
    // A disposed scheduler throws, unlike the quiet refusal of a duplicate key.
    EXPECT_THROW(scheduler->AddRequest(std::make_shared<ScriptedDownloader>("x", journal)), Engine::ObjectDisposedException);
    countSubscription.Dispose();
}

TEST(DownloadAddressTest, CombinesPathsWithTheBase) {
    struct Case {
        const char* base;
        const char* path;
        const char* address;
    };
    // A slash is added where the base lacks one, and an empty base leaves the path as it is. A
    // path that begins with "http" or a slash stands on its own; "httpfoo" shows that the prefix
    // decides and not a complete scheme.
    const Case cases[] = {
        {"", "texts/a.txt", "texts/a.txt"},
        {"https://cdn.example/root", "texts/a.txt", "https://cdn.example/root/texts/a.txt"},
        {"https://cdn.example/root/", "texts/a.txt", "https://cdn.example/root/texts/a.txt"},
        {"https://cdn.example/root/", "https://other.example/a.txt", "https://other.example/a.txt"},
        {"https://cdn.example/root/", "httpfoo", "httpfoo"},
        {"https://cdn.example/root/", "/abs/a.txt", "/abs/a.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(DownloadAddress::Combine(c.base, c.path), c.address) << c.base << " + " << c.path;
}

TEST(DownloadAddressTest, AllowsHttpsAndLoopbackHttpOnly) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://a.example/img/x.png?v=1", true},
        {"HTTPS://a.example:8443/x", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.10.20.30/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:99/x", true},
        {"http://a.example/x", false},
        {"http://128.0.0.1/x", false},
        {"http://127.0.0.1.evil.example/x", false},
        {"http://127.0.0.1@evil.example/x", false},
        {"http://evil.example\\@127.0.0.1/x", false},
        {"http://127.0.0.256/x", false},
        {"http://127.1/x", false},
        {"http://[::2]/x", false},
        {"http://localhost:abc/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"https:///x", false},
        {"https://a.example/x y", false},
        {"/abs/a.txt", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DownloadAddress::IsAllowed(c.address), c.allowed) << c.address;
}

}  // namespace ParallelWebRequestTesting
}  // namespace Brivel::Asset
