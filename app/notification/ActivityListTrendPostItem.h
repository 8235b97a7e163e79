#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class Button;
class Texture;
}  // namespace Engine

namespace Tamsine::UI {
class ExRawImage;
}

namespace Tamsine::UI::Notification {

// The activity list's notice of the user's post in the trend ranking, with that post's picture; a
// tap opens the trend list.
class ActivityListTrendPostItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, std::string thumbUrl) : AsyncListItemData(id), thumbUrl(std::move(thumbUrl)) {}
        const std::string thumbUrl;
    };

    // Set by the template.
    Engine::ObjectRef<Engine::Button> openTrendListButton;
    Engine::ObjectRef<ExRawImage> postThumbnail;
    std::shared_ptr<Engine::Texture> defaultPostThumbnail;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override {}
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // The row shown; null while none is.
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> currentData;
    Engine::SerialDisposable pictureLoad;
};

}  // namespace Tamsine::UI::Notification
