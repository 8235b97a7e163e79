#pragma once

// What the screen presenters' tests share: recorders of streams and of handed-out scopes, and
// checks of an open state's life.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"

namespace AppTesting {

// What a stream delivered: its values in order and whether it ended.
template <class T>
struct StreamRecord {
    std::vector<T> values;
    bool completed = false;
};

// Records `source` for as long as `owner` holds the subscription.
template <class T>
std::shared_ptr<StreamRecord<T>> Record(const Engine::Rx::Observable<T>& source, Engine::CompositeDisposable& owner) {
    auto record = std::make_shared<StreamRecord<T>>();
    source.Subscribe([record](const T& value) { record->values.push_back(value); },
                     [record] { record->completed = true; })
        .AddTo(owner);
    return record;
}

// A record that holds its own subscription for its lifetime.
template <class T>
struct StreamLog : StreamRecord<T> {
    explicit StreamLog(const Engine::Rx::Observable<T>& stream)
        : subscription(stream.Subscribe([this](const T& value) { this->values.push_back(value); },
                                        [this] { this->completed = true; })) {}
    ~StreamLog() { subscription.Dispose(); }
    StreamLog(const StreamLog&) = delete;
    StreamLog& operator=(const StreamLog&) = delete;
    Engine::Disposable subscription;
};

// Hands out scopes as a getDisposable callback and counts them.
struct ScopeCounter {
    int handedOut = 0;
    int held = 0;
    int Released() const { return handedOut - held; }
    std::function<Engine::Disposable()> Factory() {
        return [this] {
            ++handedOut;
            ++held;
            return Engine::Disposable::Create([this] { --held; });
        };
    }
};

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
