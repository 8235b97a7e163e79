#pragma once

#include <memory>

#include "app/ui/chat/NativeChatItemData.h"
#include "app/ui/chat/NativeChatMessageCell.h"

namespace Tamsine::UI::Chat {

// A GIF sticker that may no longer be shown: banned, or from an address we do not load from. The
// template's placeholder stands in for it.
class NativeChatDeletedStampItem : public NativeChatMessageCell {
public:
    class Data final : public NativeChatItemData {
    public:
        using NativeChatItemData::NativeChatItemData;
    };

    static constexpr const char* TemplatePath = "UI/Chat/NativeChatDeletedStampItem";
    static constexpr const char* PlaceholderText = "このスタンプは表示できません";

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    const std::shared_ptr<Data>& CurrentData() const { return current; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Data> current;
};

}  // namespace Tamsine::UI::Chat
