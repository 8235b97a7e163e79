// The one branch on the kind of a comment target.

#include <gtest/gtest.h>

#include <string>

#include "app/comment/CommentDispatcher.h"
#include "app/comment/Model.h"
#include "engine/core/Exceptions.h"
#include "tests/app/comment/CommentRowsSupport.h"

namespace CommentDispatcherTesting {
namespace {

using Tamsine::Comment::CommentDispatcher;
using Target = pb::CommentTargetId::TargetCase;

TEST(CommentDispatcherTest, EachKindRunsItsOwnActionAndNoneRunsNothing) {
    struct Case {
        // Kind 0 is the unset oneof, which is accepted and runs nothing, so its expected record
        // stays empty.
        int kind;
        const char* ran;
    } cases[] = {{0, ""}, {5, "post"}, {6, "news"}, {7, "schedule"}};
    for (const auto& c : cases) {
        std::string ran;
        // The actions append instead of assigning, so a second action or a double run would show,
        // as in "postnews" or "postpost".
        CommentDispatcher::DispatchCommentTargetType(
            static_cast<Target>(c.kind), [&] { ran += "post"; }, [&] { ran += "news"; }, [&] { ran += "schedule"; });
        EXPECT_EQ(ran, c.ran) << c.kind;
        // Absent actions are skipped.
        EXPECT_NO_THROW(CommentDispatcher::DispatchCommentTargetType(static_cast<Target>(c.kind), {}, {}, {})) << c.kind;
    }
}

TEST(CommentDispatcherTest, AnyOtherKindIsOutOfRangeForTargetType) {
    for (int kind : {1, 3, 4, 8, -1, 1000}) {
        bool ran = false;
        try {
            CommentDispatcher::DispatchCommentTargetType(
                static_cast<Target>(kind), [&] { ran = true; }, [&] { ran = true; }, [&] { ran = true; });
            // Reached only when no exception came. The failure is not fatal, so the remaining
            // kinds are still tried.
            ADD_FAILURE() << kind << " was dispatched";
        } catch (const Engine::ArgumentOutOfRangeException& e) {
            // The exception must name the argument and, in its message, the refused number.
            EXPECT_EQ(e.ParamName(), "targetType") << kind;
            EXPECT_NE(std::string(e.Message()).find(std::to_string(kind)), std::string::npos) << e.Message();
        }
        // Stands after the catch, so it also proves that the throw came before any action had run.
        EXPECT_FALSE(ran) << kind;
    }
}

TEST(CommentDispatcherTest, TheModelKeepsTheKindItDispatchedOn) {
    CommentRows::BannedGifs gifs;
    Tamsine::Comment::Model model({}, gifs);
    std::string ran;
    model.DispatchCommentTargetTypeInternal(pb::CommentTargetId::kNewsId, {}, [&] { ran = "news"; }, {});
    EXPECT_EQ(ran, "news");
    EXPECT_EQ(model.TargetType(), pb::CommentTargetId::kNewsId);
    // All three actions are empty here, yet kind 3 still throws: an absent action is skipped, an
    // unknown kind is not.
    EXPECT_THROW(model.DispatchCommentTargetTypeInternal(static_cast<Target>(3), {}, {}, {}),
                 Engine::ArgumentOutOfRangeException);
    // The model stores the kind before it dispatches, so the refused 3 replaces kNewsId even
    // though the call threw.
    EXPECT_EQ(static_cast<int>(model.TargetType()), 3);
    model.Clear();
    EXPECT_EQ(model.TargetType(), pb::CommentTargetId::TARGET_NOT_SET);
}

}  // namespace
}  // namespace CommentDispatcherTesting
