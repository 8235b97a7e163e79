#include "app/home/HomeScene.h"

namespace Tamsine::Home {

// Placeholder bodies until the openers land: each announces itself only.
Engine::Task<void> HomeScene::OpenPostComment(std::string postId, std::string commentId) {
    openerSubject.OnNext({"PostComment", {postId, commentId}});
    co_return;
}

Engine::Task<void> HomeScene::OpenOnePost(std::string postId) {
    openerSubject.OnNext({"OnePost", {postId}});
    co_return;
}

Engine::Task<void> HomeScene::OpenNewsComment(std::string newsId, std::string commentId) {
    openerSubject.OnNext({"NewsComment", {newsId, commentId}});
    co_return;
}

Engine::Task<void> HomeScene::OpenScheduleComment(std::string scheduleId, std::string commentId) {
    openerSubject.OnNext({"ScheduleComment", {scheduleId, commentId}});
    co_return;
}

Engine::Task<bool> HomeScene::ForceOpenNewsInternal(pb::NewsInfo, Engine::CancellationToken) { co_return false; }

}  // namespace Tamsine::Home
