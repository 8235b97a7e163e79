#pragma once

#include <memory>

#include "engine/rx/Disposable.h"

namespace Tamsine::SaveData::TutorialData {
class TutorialDataAccessor;
}

namespace Tamsine::Tutorial {

class PostCreateTutorialModel;
class PostViewTutorialModel;
class ShopTutorialModel;

// The home scene's tutorial step models over one tutorial record, built with the bundle and
// handed to the tutorial presenters and the item shop. Main thread.
class Model : public Engine::IDisposable {
public:
    explicit Model(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor);
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    PostViewTutorialModel& PostViewModel() { return *postViewModel; }
    PostCreateTutorialModel& PostCreateModel() { return *postCreateModel; }
    ShopTutorialModel& ShopModel() { return *shopModel; }

    // The record is shared with the scene's other tutorial models, so it stays held and saved.
    void Dispose() override { disposed = true; }
    bool IsDisposed() const { return disposed; }

private:
    std::unique_ptr<PostViewTutorialModel> postViewModel;
    std::unique_ptr<PostCreateTutorialModel> postCreateModel;
    std::unique_ptr<ShopTutorialModel> shopModel;
    bool disposed = false;
};

}  // namespace Tamsine::Tutorial
