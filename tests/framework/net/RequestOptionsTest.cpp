#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/tasks/CancellationToken.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RequestFlagExtension.h"
#include "framework/net/RequestIndexer.h"

namespace {

using namespace Brivel::Net;

TEST(RequestArgsTest, EachConstructorFillsWhatItIsNotGivenWithTheDefaults) {
    Engine::CancellationTokenSource source;
    const auto token = source.Token();
    struct Case {
        const char* name;
        RequestArgs args;
        RequestFlag flag;
        ErrorNotifyRule rule;
        bool hasToken;
    };
    const Case cases[] = {
        {"(flag, rule, token)", RequestArgs(RequestFlag::AllowDuplicate, ErrorNotifyRule::Closed, token),
         RequestFlag::AllowDuplicate, ErrorNotifyRule::Closed, true},
        {"()", RequestArgs(), RequestFlag::Default, ErrorNotifyRule::Open, false},
        {"(flag)", RequestArgs(RequestFlag::None), RequestFlag::None, ErrorNotifyRule::Open, false},
        {"(rule)", RequestArgs(ErrorNotifyRule::Ignore), RequestFlag::Default, ErrorNotifyRule::Ignore, false},
        {"(flag, rule)", RequestArgs(RequestFlag::All, ErrorNotifyRule::Ignore), RequestFlag::All, ErrorNotifyRule::Ignore, false},
        {"(token)", RequestArgs(token), RequestFlag::Default, ErrorNotifyRule::Open, true},
        {"(flag, token)", RequestArgs(RequestFlag::Loading, token), RequestFlag::Loading, ErrorNotifyRule::Open, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.args.flag, c.flag);
        EXPECT_EQ(c.args.ErrorNotifyRule, c.rule);
        EXPECT_EQ(c.args.CancellationToken == token, c.hasToken);
        // Without a token, the empty one that can never be cancelled.
        EXPECT_EQ(c.args.CancellationToken.CanBeCanceled(), c.hasToken);
    }
}

TEST(RequestArgsTest, TheDerivedPropertiesReadSingleBits) {
    struct Case {
        std::int32_t flag;
        bool loading, retryable, allowDuplicate;
    };
    const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false},
                          {4, false, false, true},  {3, true, true, false},  {7, true, true, true},
                          {8, false, false, false}, {-1, true, true, true}};
    for (const auto& c : cases) {
        const RequestArgs args(static_cast<RequestFlag>(c.flag));
        EXPECT_EQ(args.DisplayLoading(), c.loading) << c.flag;
        EXPECT_EQ(args.Retryable(), c.retryable) << c.flag;
        EXPECT_EQ(args.AllowDuplicate(), c.allowDuplicate) << c.flag;
    }
}

TEST(RequestArgsTest, DefaultIsOneSharedInstanceWithTheParameterlessValues) {
    const auto& shared = RequestArgs::Default();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, RequestArgs::Default());
    const RequestArgs fresh;
    EXPECT_NE(shared.get(), &fresh);
    EXPECT_EQ(shared->flag, fresh.flag);
    EXPECT_EQ(shared->ErrorNotifyRule, fresh.ErrorNotifyRule);
    EXPECT_FALSE(shared->CancellationToken.CanBeCanceled());
    EXPECT_EQ(RequestArgs::DefaultNotifyRule, ErrorNotifyRule::Open);
}

TEST(RequestFlagExtensionTest, TheFunctionsWorkOnBitsAsTheyAreSpecified) {
    using F = RequestFlag;
    using X = RequestFlagExtension;
    struct AddCase {
        F flag, add, want;
    };
    const AddCase adds[] = {
        {F::Loading, F::Default, F::Loading},  // shares bit 1: unchanged
        {F::None, F::Default, F::Default},
        {F::Loading, F::AllowDuplicate, static_cast<F>(5)},
        {F::Retryable, F::All, F::Retryable},  // even though All holds bits Retryable lacks
        {F::All, F::None, F::All},
    };
    for (const auto& c : adds)
        EXPECT_EQ(X::Add(c.flag, c.add), c.want) << static_cast<int>(c.flag) << "+" << static_cast<int>(c.add);

    EXPECT_EQ(X::Add(F::Loading, false, true, false), F::Default);
    EXPECT_EQ(X::Add(F::AllowDuplicate, false, false, false), F::AllowDuplicate);
    EXPECT_EQ(X::Add(F::None, true, true, true), F::All);

    EXPECT_TRUE(X::Has(F::Loading, F::Default));  // any bit, not all
    EXPECT_FALSE(X::Has(F::None, F::All));
    EXPECT_FALSE(X::Has(F::Loading, F::Retryable));
    // The sign bit alone is a negative value, which "greater than 0" does not count.
    EXPECT_FALSE(X::Has(static_cast<F>(-1), static_cast<F>(std::numeric_limits<std::int32_t>::min())));

    EXPECT_EQ(X::Remove(F::All, F::Loading), static_cast<F>(6));
    EXPECT_EQ(X::Remove(F::Loading, F::Retryable), F::Loading);
    EXPECT_EQ(X::Remove(F::Default, F::All), F::None);
}

TEST(RequestIndexerTest, IdsCountUpSkipTheLastValueAndWrapToZero) {
    const auto saved = RequestIndexer::index;
    RequestIndexer::index = 0;
    EXPECT_EQ(RequestIndexer::Next(), 1u);
    EXPECT_EQ(RequestIndexer::Next(), 2u);
    RequestIndexer::index = std::numeric_limits<std::uint64_t>::max() - 2;
    // 2^64 − 2 is the last; 2^64 − 1 never comes.
    EXPECT_EQ(RequestIndexer::Next(), std::numeric_limits<std::uint64_t>::max() - 1);
    EXPECT_EQ(RequestIndexer::Next(), 0u);
    EXPECT_EQ(RequestIndexer::Next(), 1u);
    RequestIndexer::index = saved;
}

}  // namespace
