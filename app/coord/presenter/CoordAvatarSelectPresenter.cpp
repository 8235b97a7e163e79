/*
 * Opens the choose-avatar list, loads its rows and hands the filled view back to the caller. Both
 * public openers pack their wishes into a Request and share one coroutine, which adds the layer,
 * loads the records and then sets up the view. The presenter, the view or the load can end during
 * an await, so the coroutine holds the alive flag itself and looks at everything again before
 * going on.
 */
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/avatar/AvatarInfo.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/savedata/draft/CoordPostSettingAccessor.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

namespace {
constexpr const char* Title = "GLIMMを選択";
}

// What an open asks for: the own avatars (with or without the switch) or the given ones.
struct CoordAvatarSelectPresenter::Request {
    bool isMine = true;
    bool isShowResetOption = false;
    std::vector<AvatarInfoLoadParam> avatars;
};

CoordAvatarSelectPresenter::CoordAvatarSelectPresenter(Engine::Guid id, LayerHandler& layerHandler,
                                                       AvatarInfoService* avatarInfoService,
                                                       SaveData::CoordPostSettingAccessor* coordPostSettingAccessor)
    : id(id),
      layerHandler(layerHandler),
      avatarInfoService(avatarInfoService),
      coordPostSettingAccessor(coordPostSettingAccessor) {}

CoordAvatarSelectPresenter::~CoordAvatarSelectPresenter() {
    // Runs before the flag falls, while the members are still whole; coroutines that resume later
    // see false and leave the presenter's memory alone.
    Dispose();
    *alive = false;
}

Engine::Task<UI::Avatar::AvatarSelectListView*> CoordAvatarSelectPresenter::OpenMyAvatarSelectView(
    bool isShowResetOption) {
    auto request = std::make_shared<Request>();
    request->isShowResetOption = isShowResetOption;
    return OpenCore(alive, this, std::move(request));
}

Engine::Task<UI::Avatar::AvatarSelectListView*> CoordAvatarSelectPresenter::OpenAvatarSelectView(
    std::vector<AvatarInfoLoadParam> avatars) {
    auto request = std::make_shared<Request>();
    request->isMine = false;
    request->avatars = std::move(avatars);
    return OpenCore(alive, this, std::move(request));
}

// Every awaited task here is named first: g++ 12 destroys the temporaries of a co_await
// expression twice.
Engine::Task<UI::Avatar::AvatarSelectListView*> CoordAvatarSelectPresenter::OpenCore(
    std::shared_ptr<bool> alive, CoordAvatarSelectPresenter* self, std::shared_ptr<Request> request) {
    // A disposed presenter opens nothing, as its bag could no longer look after the layer.
    if (self->disposed) co_return nullptr;
    auto adding = self->layerHandler.AddFirstAsync<UI::Avatar::AvatarSelectListView>(
        LayerType::Front, SubLayerType::AvatarSelectView, self->disposable);
    UI::Avatar::AvatarSelectListView* view = co_await adding;
    // The flag is tested first because reading self->disposed is valid only while the presenter
    // exists.
    if (!*alive || !view || self->disposed) co_return nullptr;
    // The raw pointer may dangle once the rows have loaded, so the view is looked up again through
    // this reference.
    Engine::ObjectRef<UI::Avatar::AvatarSelectListView> viewRef(view);
    if (request->isMine && request->isShowResetOption) view->SetResetOption(self->GetCoordResetOption());

    // The rows stop loading when the list starts closing.
    auto loadSource = std::make_shared<Engine::CancellationTokenSource>();
    // The token source is shared with the callback and does not depend on the presenter's
    // lifetime.
    Engine::Disposable closing = view->ClosingObservable().Subscribe([loadSource](const bool& isClosing) {
        if (isClosing) loadSource->Cancel();
    });
    Records records;
    bool loaded = true;
    if (self->avatarInfoService) {
        try {
            auto loading = request->isMine
                               ? self->avatarInfoService->LoadMyAvatarInfos(loadSource->Token())
                               : self->avatarInfoService->LoadAvatarInfos(request->avatars, loadSource->Token());
            records = co_await loading;
        } catch (const Engine::OperationCanceledException&) {
            // A cancelled load ends in a null result, whereas another failure keeps loaded true
            // and shows an empty list.
            loaded = false;
        } catch (const std::exception& error) {
            // A list without its rows still lets the user back out.
            Engine::Debug::LogWarning(std::string("The choose-avatar rows did not load: ") + error.what());
        }
    }
    // The load is over, so closing the list has nothing left to cancel.
    closing.Dispose();
    if (!*alive || self->disposed) co_return nullptr;
    UI::Avatar::AvatarSelectListView* open = viewRef.Get();
    if (!loaded || !open || open->Closed()) co_return nullptr;

    // The row callback shares ownership, since the list asks for rows after this coroutine has
    // ended.
    auto rows = std::make_shared<const Records>(std::move(records));
    open->Setup(
        [rows](int index) {
            // With three rows, indexes 0 to 2 give a record, while -1 and 3 give null.
            return index >= 0 && static_cast<std::size_t>(index) < rows->size() ? (*rows)[static_cast<std::size_t>(index)]
                                                                                 : std::shared_ptr<AvatarInfo>();
        },
        static_cast<int>(rows->size()));
    open->SetTitle(Title);
    // Kept in the presenter's bag, so Dispose ends the forwarding of curtain taps.
    self->disposable->Add(open->CurtainCloseObservable().Subscribe([alive, self](const Engine::Rx::Unit& unit) {
        if (*alive) self->closeSubject.OnNext(unit);
    }));
    co_return open;
}

bool CoordAvatarSelectPresenter::GetCoordResetOption() const {
    return coordPostSettingAccessor && coordPostSettingAccessor->Get().ResetCoord;
}

void CoordAvatarSelectPresenter::SaveCoordResetOption(bool isOn) {
    if (coordPostSettingAccessor) coordPostSettingAccessor->SaveCoordReset(isOn);
}

void CoordAvatarSelectPresenter::Dispose() {
    if (disposed) return;
    // Set before anything is torn down, so a second call, such as the destructor's after an
    // explicit Dispose, returns at once.
    disposed = true;
    disposable->Dispose();
    closeSubject.OnCompleted();
}

}  // namespace Tamsine::Coord
