#include "app/coord/model/Model.h"

namespace Tamsine::Coord {

Engine::Task<Model::NewPostResponsePtr> Model::SaveCoord(bool shouldSaveAvatar, std::string captionBody,
                                                         std::vector<std::string> captionTags,
                                                         Engine::CancellationToken token) {
    (void)shouldSaveAvatar;
    (void)captionBody;
    (void)captionTags;
    (void)token;
    co_return nullptr;
}

Engine::Task<Model::NewPostResponsePtr> Model::SaveMultiCoord(std::string captionBody,
                                                              std::vector<std::string> captionTags,
                                                              Engine::CancellationToken token) {
    (void)captionBody;
    (void)captionTags;
    (void)token;
    co_return nullptr;
}

}  // namespace Tamsine::Coord
