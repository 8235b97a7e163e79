#include "app/home/HomeScene.h"
#include "app/savedata/PromptDataAccessor.h"

namespace Tamsine::Home {

// Placeholder bodies until the prompts land.
Engine::Task<void> HomeScene::RunPromptCheck(bool, Engine::CancellationToken) { co_return; }

Engine::Task<void> HomeScene::OpenLinkageDialog(std::shared_ptr<SaveData::PromptData::PromptLinkageData>) {
    co_return;
}

Engine::Task<void> HomeScene::OpenPromptReviewDialog(std::shared_ptr<SaveData::PromptData::PromptReviewData>) {
    co_return;
}

Engine::Task<void> HomeScene::PreloadAssetDownload() { co_return; }

}  // namespace Tamsine::Home
