/*
 * Declares the list cell for a GIF message and the record it binds. The record adds one address to
 * the fields every message row carries, and the cell adds one image to the icon, time and
 * alignment handled by its base class.
 */
#pragma once

#include <memory>
#include <string>

#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatMessageCell.h"

namespace Tamsine::UI::StampView {
class GifImage;
}

namespace Tamsine::UI::Chat {

// A GIF sticker; the row is measured again once the GIF has arrived.
class NativeChatGifItem : public NativeChatMessageCell {
public:
    class Data final : public NativeChatItemData {
    public:
        Data(Fields fields, std::string url)
            : NativeChatItemData(std::move(fields)),
              url(std::move(url)) {}

        // Fixed for the record's life; another address needs a new record.
        const std::string url;
    };

    static constexpr const char* TemplatePath = "UI/Chat/NativeChatGifItem";

    // Set by the template.
    Engine::ObjectRef<StampView::GifImage> gifImage;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentData() const { return current; }

protected:
    void OnDestroy() override;

private:
    // Shared, so the bound record outlives its removal from the list.
    std::shared_ptr<Data> current;
};

}  // namespace Tamsine::UI::Chat
