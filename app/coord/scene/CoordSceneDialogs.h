#pragma once

#include <cstdint>
#include <string>

#include "engine/tasks/Task.h"

namespace Tamsine {
class LayerHandler;
namespace UI {
class DialogLayer;
class TopToastLayer;
}  // namespace UI
}  // namespace Tamsine

namespace Tamsine::Coord {

// The dialogs and the toast by which the outfit scene asks before the user leaves editing, with
// their texts and button order. Each opens on the Front layer through the common dialog; the
// caller keeps the dialog and listens to its buttons.
struct CoordSceneDialogs {
    static constexpr const char* EditEndTitle = "コーデ作成を終了します";
    static constexpr const char* EditEndBody = "編集内容が失われますが\nよろしいですか？";
    static constexpr const char* EditEndReturningPrefix = "このまま戻ると";
    // Button indices of the edit-end dialog.
    static constexpr std::int32_t EditEndDiscard = 0;
    static constexpr std::int32_t EditEndSaveDraft = 1;
    static constexpr std::int32_t EditEndContinue = 2;

    static constexpr const char* InitTrialBackBody = "テーマを選び直しますか？";
    static constexpr std::int32_t InitTrialBackOk = 0;

    static constexpr const char* DraftLimitBody =
        "下書き保存数の上限に達しています\n下書き：{0}/{1}\n\n一番古い下書きを削除して\n新しい下書きを保存しますか？";
    static constexpr std::int32_t DraftLimitSave = 0;

    static constexpr const char* SecondAvatarTutorialToast = "2体目チュートリアル中";
    static constexpr float ToastSeconds = 1.5f;

    // Reopening a saved draft that can no longer be rebuilt.
    static constexpr const char* CollabFailedBody = "再現に失敗しました\n下書きは破棄されます";
    static constexpr const char* ErrorTitle = "エラー";
    static constexpr const char* ShopUnreachableBody = "予期せぬエラーが発生しました";
    static constexpr const char* ShopUnavailableBody =
        "予期せぬエラーが発生しました\nこの下書きは利用できません\n下書きを削除します";
    static constexpr const char* RentalExpiredBody =
        "下書きに使用しているアイテムのレンタル期限が過ぎています\nこの下書きは利用できません\n下書きを削除します";
    // The button index of "OK" on these dialogs.
    static constexpr std::int32_t ReopenFailedOk = 0;
    static constexpr const char* RentedItemsToast = "レンタル済のアイテムは利用できませんでした";
    static constexpr double RentedItemsToastDelaySeconds = 1.0;

    // The body of the edit-end dialog: leaving for home says so first.
    static std::string EditEndBodyText(bool isReturningToHome);
    static std::string DraftLimitBodyText(std::int32_t count, std::int32_t max);

    // "破棄" (0), "下書きに保存" (1), "編集を続ける" (2). Null when the layer could not open it.
    static Engine::Task<UI::DialogLayer*> OpenEditEnd(LayerHandler& layer, bool isReturningToHome);
    // "OK" (0), "キャンセル" (1).
    static Engine::Task<UI::DialogLayer*> OpenInitTrialBack(LayerHandler& layer);
    // "下書きを保存" (0), "キャンセル" (1).
    static Engine::Task<UI::DialogLayer*> OpenDraftLimit(LayerHandler& layer, std::int32_t count, std::int32_t max);
    static Engine::Task<UI::TopToastLayer*> ShowSecondAvatarTutorialToast(LayerHandler& layer);
    // "OK" (0) under the body; a title only when one is given.
    static Engine::Task<UI::DialogLayer*> OpenReopenFailed(LayerHandler& layer, const std::string& title,
                                                           const std::string& body);
    // The rented-items toast a second from now. Not tied to any scene: it shows over whatever
    // scene is up by then, and ends only with the app's screens.
    static void ShowRentedItemsToastLater(LayerHandler& layer);
};

}  // namespace Tamsine::Coord
