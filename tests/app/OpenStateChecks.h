#pragma once

#include <gtest/gtest.h>

#include <functional>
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

}  // namespace AppTesting
