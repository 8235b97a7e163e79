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

Engine::Task<void> Presenter::OpenUserReportView(const std::string& mid, const std::string& name,
                                                 std::function<void()> onBlockSuccess) {
    Show({ViewKind::User, {}, mid, name, false}, std::move(onBlockSuccess));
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
    // The screen it replaces ends first, so a listener of the old one sees it close.
    if (!openState.Open()) return;
    target = std::move(next);
    blockSuccessAction = std::move(onBlockSuccess);
}

void Presenter::ResetTarget() {
    target = {};
    blockSuccessAction = nullptr;
}

void Presenter::CompleteBlock() {
    if (!IsOpen() || target.mid.empty()) return;
    const std::string mid = target.mid;
    // Taken first: closing forgets it, and the action may open another flow.
    std::function<void()> action = std::move(blockSuccessAction);
    blockUserSubject.OnNext(mid);
    openState.Close();
    if (action) action();
}

void Presenter::Close() { openState.Close(); }

void Presenter::Dispose() {
    openState.DisposeWith(false, blockUserSubject);
}

}  // namespace Tamsine::Report
