/*
 * Fills the panel of one dated login event from a display model: texts first, then the progress
 * bar, then the rows, which the inherited MakeRows builds over several frames. Subscriptions and
 * row references live in the base classes, and Clear drops both before new content is put in.
 */
#include "app/ui/challenge/EventLoginRewardContent.h"

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/ui/challenge/ChallengeProgressSlider.h"
#include "app/ui/challenge/RewardTexts.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Challenge {

Engine::Task<void> EventLoginRewardContent::Setup(
    std::shared_ptr<Tamsine::Challenge::EventLoginChallengeDisplayModel> displayModel, Engine::CancellationToken token) {
    // Runs ahead of the empty check, so a panel that gets hidden keeps no rows from the last
    // event.
    Clear();
    if (!displayModel || displayModel->RewardInfos().empty()) {
        gameObject()->SetActive(false);
        co_return;
    }
    gameObject()->SetActive(true);
    if (ExTmpText* text = titleText.Get()) text->SetText(displayModel->Title());
    if (ExTmpText* text = termText.Get()) text->SetText(RewardTexts::Term(displayModel->TermStart(), displayModel->TermEnd()));
    if (ExTmpText* text = descriptionText.Get()) text->SetText(displayModel->Description());
    if (ChallengeProgressSlider* slider = progressSlider.Get())
        slider->Setup(displayModel->RewardInfos(), displayModel->TotalLoginCount(), displayModel->GetLastLoginCount(),
                      ProgressFormat);
    Engine::Task<void> rows = MakeRows(Engine::ObjectRef<LoginRewardContentBase>(this), displayModel->RewardInfos(), token);
    co_await rows;
}

}  // namespace Tamsine::UI::Challenge
