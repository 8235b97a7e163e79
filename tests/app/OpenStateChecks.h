#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"

namespace AppTesting {

// The life of a screen's open state: the closing stream fires once for each open state that
// ends (a close of a closed screen fires nothing), Dispose closes an open screen and ends the
// stream, and nothing opens after it.
template <class Presenter>
void ExpectOpenStateLife(Presenter& presenter, const std::function<Engine::Task<void>()>& open,
                         const std::function<void()>& close) {
    std::vector<std::string> seen;
    auto subscription = presenter.ClosedObservable().Subscribe([&](Engine::Rx::Unit) { seen.push_back("closed"); },
                                                               [&] { seen.push_back("completed"); });
    EXPECT_FALSE(presenter.IsOpen());
    close();
    EXPECT_TRUE(seen.empty());
    auto first = open();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(presenter.IsOpen());
    close();
    close();
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(seen, (std::vector<std::string>{"closed"}));
    auto second = open();
    EXPECT_TRUE(presenter.IsOpen());
    presenter.Dispose();
    presenter.Dispose();
    EXPECT_FALSE(presenter.IsOpen());
    auto late = open();
    EXPECT_TRUE(late.IsCompleted());
    EXPECT_FALSE(presenter.IsOpen());
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", "closed", "completed"}));
    subscription.Dispose();
}

// Destroying the presenter from its own closing handler, during a close or a dispose, leaves
// nothing behind that touches it.
template <class Presenter>
void ExpectDestroyFromClosingHandlerIsSafe(const std::function<std::unique_ptr<Presenter>()>& make,
                                           const std::function<Engine::Task<void>(Presenter&)>& open,
                                           const std::function<void(Presenter&)>& close) {
    for (const bool byDispose : {false, true}) {
        SCOPED_TRACE(byDispose ? "by dispose" : "by close");
        auto presenter = make();
        int closed = 0;
        auto subscription = presenter->ClosedObservable().Subscribe([&](Engine::Rx::Unit) {
            ++closed;
            presenter.reset();
        });
        auto opening = open(*presenter);
        if (byDispose)
            presenter->Dispose();
        else
            close(*presenter);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(presenter, nullptr);
        subscription.Dispose();
    }
}

}  // namespace AppTesting
