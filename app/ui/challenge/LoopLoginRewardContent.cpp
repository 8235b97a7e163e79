/*
 * Fills the panel of one recurring login challenge: the progress bar and the note at once, the
 * rows over several frames through the inherited MakeRows. A missing model or an empty ladder
 * leaves the panel cleared and hidden.
 */
#include "app/ui/challenge/LoopLoginRewardContent.h"

#include "app/challenge/ChallengeDisplayModels.h"
#include "app/ui/challenge/ChallengeProgressSlider.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Challenge {

Engine::Task<void> LoopLoginRewardContent::Setup(
    std::shared_ptr<Tamsine::Challenge::LoopLoginChallengeDisplayModel> displayModel, std::string note,
    Engine::CancellationToken token) {
    Clear();
    if (!displayModel || displayModel->RewardInfos().empty()) {
        gameObject()->SetActive(false);
        co_return;
    }
    gameObject()->SetActive(true);
    if (ChallengeProgressSlider* slider = progressSlider.Get())
        slider->Setup(displayModel->RewardInfos(), displayModel->TotalLoginCount(), displayModel->GetLastLoginCount(),
                      ProgressFormat);
    if (Engine::GameObject* root = noteTextRoot.Get()) root->SetActive(!note.empty());
    if (ExTmpText* text = noteText.Get()) text->SetText(note);
    Engine::Task<void> rows = MakeRows(Engine::ObjectRef<LoginRewardContentBase>(this), displayModel->RewardInfos(), token);
    // Nothing here uses this object after the wait, as it may be destroyed while rows are being
    // made.
    co_await rows;
}

}  // namespace Tamsine::UI::Challenge
