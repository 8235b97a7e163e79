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

bool PostCreateTutorialModel::IsClickCreateButtonPostOnce() const {
    return tutorialDataAccessor.GetPostCreationData()->IsClickCreateButtonPostOnce;
}

bool PostCreateTutorialModel::IsOpenPostCreateMenuOnce() const {
    return tutorialDataAccessor.GetPostCreationData()->IsOpenPostCreateMenuOnce;
}

void PostCreateTutorialModel::SetOpenPostCreateMenuOnce() {
    tutorialDataAccessor.GetPostCreationData()->IsOpenPostCreateMenuOnce = true;
    tutorialDataAccessor.Save();
    openPostCreateMenuSubject.OnNext(Engine::Rx::Unit{});
}

}  // namespace Tamsine::Tutorial
