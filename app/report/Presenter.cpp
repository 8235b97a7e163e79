#include "app/report/Presenter.h"

#include <utility>

namespace Tamsine::Report {

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const IReadOnlyFollowModel& followModel,
                     User::UserReportModel& reportModel, UserBlock::UserBlockModel& userBlockModel)
    : id(id),
      layerHandler(layerHandler),
      followModel(followModel),
      reportModel(reportModel),
      userBlockModel(userBlockModel) {}

Presenter::~Presenter() { Dispose(); }

Engine::Task<void> Presenter::OpenPostReportView(const std::string& postId, const std::string& mid) {
    Show({ViewKind::Post, postId, mid, {}, false}, {});
    co_return;
}

Engine::Task<void> Presenter::OpenCommentReportView(const std::string& commentId, const std::string& mid,
                                                    const std::string& name, std::function<void()> blockAction) {
    Show({ViewKind::Comment, commentId, mid, name, false}, std::move(blockAction));
    co_return;
}

Engine::Task<void> Presenter::OpenUserReportView(const std::string& mid, const std::string& name) {
    Show({ViewKind::User, {}, mid, name, false}, {});
    co_return;
}

Engine::Task<void> Presenter::OpenMessageReportView(const std::string& messageId, const std::string& mid,
                                                    const std::string& name, std::function<void()> onBlockSuccess) {
    Show({ViewKind::Message, messageId, mid, name, false}, std::move(onBlockSuccess));
    co_return;
}

Engine::Task<void> Presenter::OpenBlockDialog(const std::string& mid, const std::string& name, bool isOptional,
                                              std::function<void()> onBlockSuccess) {
    Show({ViewKind::Block, {}, mid, name, isOptional}, std::move(onBlockSuccess));
    co_return;
}

void Presenter::Show(Target next, std::function<void()> onBlockSuccess) {
    if (disposed) return;
    // The screen it replaces ends first, so a listener of the old one sees it close.
    Close();
    target = std::move(next);
    blockSuccessAction = std::move(onBlockSuccess);
}

void Presenter::Close() {
    if (!IsOpen()) return;
    target = {};
    blockSuccessAction = nullptr;
    closedSubject.OnNext(Engine::Rx::Unit{});
}

void Presenter::Dispose() {
    if (disposed) return;
    Close();
    disposed = true;
    blockUserSubject.OnCompleted();
    closedSubject.OnCompleted();
}

}  // namespace Tamsine::Report
