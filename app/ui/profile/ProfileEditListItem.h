/*
 * Declares a list cell of fixed height whose texts are constants, so its data serves to identify
 * the kind of row and not to fill it.
 */
#pragma once

#include <memory>

#include "app/ui/profile/ProfileRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Profile {

// The own profile's row under the card: edit the profile, or save the own post pictures.
class ProfileEditListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = ProfileEditListItemData;

    static constexpr const char* TemplatePath = "UI/Profile/ListItem/ProfileEditListItem";
    // Used both when the row is built and when its data is updated, so the two heights agree.
    static constexpr float RowHeight = 110;
    static constexpr const char* EditText = "プロフィールを編集";
    static constexpr const char* DownloadText = "画像を保存";

    // Set by the template.
    Engine::ObjectRef<ExButton> editButton;
    Engine::ObjectRef<ExButton> openDownloadThumbnailsButton;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The button is looked up at the time of the call, so ask for the stream only after the
    // template has set it.
    Engine::Rx::Observable<Engine::Rx::Unit> OnEditObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnOpenDownloadThumbnailsObs() const;

    static void RegisterTemplate();

private:
    // Belongs to the cell and is handed to SetRowHeight on every data update.
    bool laidOut = false;
};

}  // namespace Tamsine::UI::Profile
