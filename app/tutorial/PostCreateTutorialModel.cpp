#include "app/tutorial/PostCreateTutorialModel.h"

namespace Tamsine::Tutorial {

void PostCreateTutorialModel::IncrementPostCreateCount() {
    const auto data = tutorialDataAccessor.GetPostCreationData();
    if (data->PostCreateCount < MaxPostCreateCount) ++data->PostCreateCount;
    tutorialDataAccessor.Save();
}

void PostCreateTutorialModel::SetHasCreatedMultiPostOnce() {
    tutorialDataAccessor.GetPostCreationData()->HasCreatedMultiPostOnce = true;
    tutorialDataAccessor.Save();
}

std::int32_t PostCreateTutorialModel::PostCreateCount() const {
    return tutorialDataAccessor.GetPostCreationData()->PostCreateCount;
}

bool PostCreateTutorialModel::HasCreatedMultiPostOnce() const {
    return tutorialDataAccessor.GetPostCreationData()->HasCreatedMultiPostOnce;
}

}  // namespace Tamsine::Tutorial
