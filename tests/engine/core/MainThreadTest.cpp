#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/MainThread.h"

namespace {

using Engine::MainThread;
using namespace std::chrono_literals;

// A post from another thread wakes the main thread's wait, whether it comes while the wait still
// spins (after a few posts that came soon) or after it has gone to sleep; without one the wait
// times out.
TEST(MainThreadWait, APostFromAnotherThreadEndsTheWait) {
    MainThread::Drain();
    for (const auto delay : {0us, 20us, 20us, 20us, 20us, 5000us, 50000us, 20us}) {
        SCOPED_TRACE(delay.count());
        std::atomic<bool> ran{false};
        std::thread poster([&] {
            std::this_thread::sleep_for(delay);
            MainThread::Post([&] { ran = true; });
        });
        const auto start = std::chrono::steady_clock::now();
        bool woke = false;
        while (!woke && std::chrono::steady_clock::now() - start < 10s) woke = MainThread::WaitForWork(10);
        poster.join();
        EXPECT_TRUE(woke);
        EXPECT_EQ(MainThread::PendingCount(), 1u);
        EXPECT_EQ(MainThread::Drain(), 1u);
        EXPECT_TRUE(ran);
        EXPECT_EQ(MainThread::PendingCount(), 0u);
        // A post long before the end of the timeout ends the wait long before it.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    }
}

TEST(MainThreadWait, WithoutAPostTheWaitEndsAtItsTimeout) {
    MainThread::Drain();
    for (const double timeout : {0.0, 0.0001, 0.02}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(MainThread::WaitForWork(timeout));
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::duration<double>(timeout));
    }
}

TEST(MainThreadWait, PostsFromManyThreadsAreAllSeen) {
    MainThread::Drain();
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < 500; ++i) MainThread::Post([&] { ++ran; });
        });
    const auto start = std::chrono::steady_clock::now();
    while (ran < 2000 && std::chrono::steady_clock::now() - start < 10s) {
        MainThread::WaitForWork(0.05);
        MainThread::Drain();
    }
    for (auto& poster : posters) poster.join();
    MainThread::Drain();
    EXPECT_EQ(ran, 2000);
}

}  // namespace
