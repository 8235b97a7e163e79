/*
 * Builds the outfit scene's dialogs and toasts on the LayerHandler it is given and fills in their
 * texts. The dialog openers share one path: request a dialog on the Front layer, wait for it, give
 * back null if none came, otherwise add texts and buttons and return it. No button handler is
 * attached here, so reacting to the answer is left to the caller.
 */
#include "app/coord/scene/CoordSceneDialogs.h"

#include "app/define/LayerType.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Coord {
namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // Replaces the first match only; a text without the placeholder comes back unchanged.
    if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

std::string CoordSceneDialogs::EditEndBodyText(bool isReturningToHome) {
    return isReturningToHome ? std::string(EditEndReturningPrefix) + EditEndBody : std::string(EditEndBody);
}

std::string CoordSceneDialogs::DraftLimitBodyText(std::int32_t count, std::int32_t max) {
    // The inner call runs first and inserts only digits, so it can't create a new "{1}": with 10
    // and 20, "{0}/{1}" becomes "10/{1}", then "10/20".
    return Replace(Replace(DraftLimitBody, "{0}", std::to_string(count)), "{1}", std::to_string(max));
}

Engine::Task<UI::DialogLayer*> CoordSceneDialogs::OpenEditEnd(LayerHandler& layer, bool isReturningToHome) {
    Engine::Task<UI::DialogLayer*> opening = layer.AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await opening;
    if (!dialog) co_return nullptr;
    // The buttons read discard, save as draft and keep editing, in that order; the scene's
    // OnEditEndButton takes an index, so check it before reordering them.
    dialog->AddTitle(EditEndTitle)
        .AddBody(EditEndBodyText(isReturningToHome))
        .AddNegativeButton("破棄")
        .AddPositiveButton("下書きに保存")
        .AddPositiveButton("編集を続ける");
    co_return dialog;
}

Engine::Task<UI::DialogLayer*> CoordSceneDialogs::OpenInitTrialBack(LayerHandler& layer) {
    Engine::Task<UI::DialogLayer*> opening = layer.AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await opening;
    if (!dialog) co_return nullptr;
    dialog->AddBody(InitTrialBackBody).SetupTwoButton("OK", "キャンセル");
    co_return dialog;
}

Engine::Task<UI::DialogLayer*> CoordSceneDialogs::OpenDraftLimit(LayerHandler& layer, std::int32_t count,
                                                                 std::int32_t max) {
    Engine::Task<UI::DialogLayer*> opening = layer.AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await opening;
    if (!dialog) co_return nullptr;
    dialog->AddBody(DraftLimitBodyText(count, max)).SetupTwoButton("下書きを保存", "キャンセル");
    co_return dialog;
}

Engine::Task<UI::TopToastLayer*> CoordSceneDialogs::ShowSecondAvatarTutorialToast(LayerHandler& layer) {
    return layer.AddTopToast(SecondAvatarTutorialToast, ToastSeconds);
}

// Title and body are references read after the co_await, so the caller must keep both strings
// alive until the task completes.
Engine::Task<UI::DialogLayer*> CoordSceneDialogs::OpenReopenFailed(LayerHandler& layer, const std::string& title,
                                                                   const std::string& body) {
    Engine::Task<UI::DialogLayer*> opening = layer.AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await opening;
    if (!dialog) co_return nullptr;
    // An empty title adds no title, leaving just the body and the button.
    if (!title.empty()) dialog->AddTitle(title);
    dialog->AddBody(body).AddPositiveButton("OK");
    co_return dialog;
}

// Returns at once; the toast's task is forgotten because nobody is left to await it when the timer
// fires. Without a Front canvas there is nothing to bind the timer to, so no toast is scheduled.
void CoordSceneDialogs::ShowRentedItemsToastLater(LayerHandler& layer) {
    Engine::RectTransform* screens = layer.GetCanvasTransform(LayerType::Front);
    if (!screens) return;
    LayerHandler* target = &layer;
    // The layer facade lives as long as its canvases, which the timer ends with.
    Engine::TakeUntilDestroy(Engine::Rx::Timer(RentedItemsToastDelaySeconds), *screens)
        .Subscribe([target](std::int64_t) { target->AddTopToast(RentedItemsToast, ToastSeconds).Forget(); });
}

}  // namespace Tamsine::Coord
