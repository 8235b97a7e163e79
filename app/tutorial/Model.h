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

// The home scene's tutorial models over one tutorial record, built with the bundle and handed to
// the tutorial presenters and the item shop. Main thread.
class Model : public Engine::IDisposable {
public:
    explicit Model(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor);
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    PostViewTutorialModel& PostViewModel() const { return *postViewModel; }
    PostCreateTutorialModel& PostCreateModel() const { return *postCreateModel; }
    ShopTutorialModel& ShopModel() const { return *shopModel; }

    // Disposes the three models; the record keeps everything they wrote.
    void Dispose() override;
    bool IsDisposed() const { return disposed; }

private:
    std::unique_ptr<PostViewTutorialModel> postViewModel;
    std::unique_ptr<PostCreateTutorialModel> postCreateModel;
    std::unique_ptr<ShopTutorialModel> shopModel;
    bool disposed = false;
};

}  // namespace Tamsine::Tutorial
