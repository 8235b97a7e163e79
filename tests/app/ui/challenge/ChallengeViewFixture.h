/*
 * Builds challenge data in layers, from short step records to wire messages, reward infos and
 * finally display models, and provides the fixture that opens the screen to show them. Going
 * through the wire messages means the models are made by the same constructors that take server
 * data. The fixture sets the zone, the server clock, the palette and the templates before a test
 * can call Open, and its destructor resets the clock, which is static state.
 */
#pragma once

// The challenge screen opened on the Middle layer of the kit's layer facade, with display models
// built from wire steps and the server clock at a fixed time in Tokyo.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/challenge/ChallengeView.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ColorPaletteStore.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/LocalZone.h"

namespace ChallengeViewTesting {

using Tamsine::Challenge::ChallengeRewardInfo;
using Tamsine::Challenge::RewardInfoList;
using Tamsine::UI::Challenge::ChallengeView;
using TabType = Tamsine::Challenge::ChallengeTab;
using Category = ChallengeRewardInfo::CategoryType;

// Times are in milliseconds, the unit of the server clock.
constexpr std::int64_t Minute = 60000;
constexpr std::int64_t Hour = 60 * Minute;
constexpr std::int64_t Day = 24 * Hour;
// 2026-01-01T01:00:00Z, 10:00 on a Thursday in Tokyo.
constexpr std::int64_t Now = 1767225600000 + Hour;

// The defaults let a test spell out only what it checks; an id and a condition are often enough.
struct Step {
    std::string id;
    int condition = 0;
    pb::Status::Enum status = pb::Status::InProgress;
    std::string itemId = "coin";
    int amount = 10;
    std::string title = "";
};

inline std::shared_ptr<ChallengeRewardInfo> RewardOf(Category category, const Step& step) {
    pb::ChallengeInfo info;
    info.set_id(step.id);
    // A step without a title shows its id, so different steps can still be told apart on screen.
    info.set_title(step.title.empty() ? step.id : step.title);
    info.set_description("説明" + step.id);
    info.set_condition_num(step.condition);
    info.mutable_item()->set_item_id(step.itemId);
    info.mutable_item()->set_amount(step.amount);
    // The category is the same for every item, whatever its id.
    info.mutable_item()->set_category(pb::DRESS);
    info.set_status(step.status);
    return std::make_shared<ChallengeRewardInfo>(category, info);
}

// Keeps the order of the steps and does not sort them by condition or drop duplicates.
inline RewardInfoList RewardsOf(Category category, const std::vector<Step>& steps) {
    RewardInfoList list;
    for (const Step& step : steps) list.push_back(RewardOf(category, step));
    return list;
}

// Steps "<prefix>1" … "<prefix>n" at 1 … n, the first `reached` of them waiting for receipt.
inline std::vector<Step> LadderOf(const std::string& prefix, int n, int reached = 0) {
    std::vector<Step> steps;
    // Counting from 1 lets i serve as both the id's suffix and the condition. For prefix "e", n =
    // 3 and reached = 1, e1 waits for receipt while e2 and e3 are in progress; a reached above n
    // marks them all.
    for (int i = 1; i <= n; ++i)
        steps.push_back({prefix + std::to_string(i), i, i <= reached ? pb::Status::Reward : pb::Status::InProgress});
    return steps;
}

// The total is passed apart from the steps' statuses and is not checked against them, so the
// caller keeps the two in agreement.
inline std::shared_ptr<Tamsine::Challenge::LoopLoginChallengeDisplayModel> LoopOf(const std::vector<Step>& steps,
                                                                                  int total) {
    return std::make_shared<Tamsine::Challenge::LoopLoginChallengeDisplayModel>(RewardsOf(Category::Login, steps), total);
}

inline std::shared_ptr<Tamsine::Challenge::EventLoginChallengeDisplayModel> EventOf(
    const std::string& title, const std::vector<Step>& steps, int total, std::int64_t start = Now,
    std::int64_t end = Now + 30 * Day) {
    // The term is a local whose address goes to the model's constructor, so the pointer is valid
    // only during that call.
    pb::ChallengeGroup_Term term;
    term.set_start_time(start);
    term.set_end_time(end);
    return std::make_shared<Tamsine::Challenge::EventLoginChallengeDisplayModel>(
        title, "説明" + title, RewardsOf(Category::EventLogin, steps), total, &term);
}

class ChallengeViewFixture : public UiKitTest::UiKitFixture {
protected:
    // The zone is a member and so is set before this body runs, and the clock is first used with
    // Tokyo time in force. In this POSIX notation the sign is reversed: JST-9 is nine hours ahead
    // of UTC.
    ChallengeViewFixture() : zone("JST-9") {
        // The reset comes first so that nothing from an earlier test mixes with the fixed time set
        // next.
        Tamsine::TimeUtility::ResetAllForTesting();
        Tamsine::TimeUtility::UpdateServerTime(Now);
        Tamsine::TimeUtility::Update();
        // ADD_FAILURE marks the test as failed but lets the constructor go on; the fatal macros
        // return and cannot be used in a constructor.
        if (!Engine::ColorPaletteStore::SetActivePalette("Default")) ADD_FAILURE() << "no Default palette";
        ChallengeView::RegisterTemplates();
    }
    ~ChallengeViewFixture() override { Tamsine::TimeUtility::ResetAllForTesting(); }

    // The view is held through an ObjectRef as well as returned, and tests check the returned
    // pointer for null before using it.
    ChallengeView* Open() {
        view = Engine::ObjectRef<ChallengeView>(
            Await(layers->AddAsync<ChallengeView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::ChallengeView)));
        return view.Get();
    }
    // A tap, then the time the buttons' shared lock takes to let the next one through.
    void Tap(Engine::Button* button) {
        UiKitTest::Click(button);
        clock.AdvanceSeconds(0.35);
    }
    // Runs frames until the task ends; set-ups take a frame per login content and a few per page.
    void Finish(Engine::Task<void> task) { Await(std::move(task), 200); }

    LocalZone zone;
    Engine::ObjectRef<ChallengeView> view;
};

// Looks at the object's own flag only: a part under a hidden parent still counts as shown, and
// null counts as hidden.
inline bool ShownOf(const Engine::GameObject* go) { return go && go->activeSelf(); }

// A reference to an object is checked directly, one to a component through the object it sits on.
// An empty reference counts as hidden.
template <class T>
bool ShownOf(const Engine::ObjectRef<T>& part) {
    if constexpr (std::is_same_v<T, Engine::GameObject>)
        return ShownOf(part.Get());
    else
        return part && ShownOf(part->gameObject());
}

}  // namespace ChallengeViewTesting
