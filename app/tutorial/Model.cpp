/*
 * Builds the three tutorial models over the one accessor passed in, so they share a single record,
 * and passes disposal on to each in turn.
 */
#include "app/tutorial/Model.h"

#include "app/savedata/TutorialDataAccessor.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/tutorial/ShopTutorialModel.h"

namespace Tamsine::Tutorial {

Model::Model(SaveData::TutorialData::TutorialDataAccessor& tutorialDataAccessor)
    : postViewModel(std::make_unique<PostViewTutorialModel>(tutorialDataAccessor)),
      postCreateModel(std::make_unique<PostCreateTutorialModel>(tutorialDataAccessor)),
      shopModel(std::make_unique<ShopTutorialModel>(tutorialDataAccessor)) {}

// Defaulted here because the header merely forward-declares the models, and unique_ptr needs
// complete types to delete them.
Model::~Model() = default;

void Model::Dispose() {
    disposed = true;
    postViewModel->Dispose();
    postCreateModel->Dispose();
    shopModel->Dispose();
}

}  // namespace Tamsine::Tutorial
