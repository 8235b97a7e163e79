#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {

class ExTmpText;

// A section heading in a user or hashtag list.
class HeaderItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    struct Data : Brivel::AsyncScrollListView::AsyncListItemData {
        Data(std::uint64_t id, std::string text) : AsyncListItemData(id), text(std::move(text)) {}
        const std::string text;
    };

    static constexpr float RowHeight = 72;
    static constexpr const char* TemplatePath = "UI/UserList/HeaderItem";

    // Set by the template.
    Engine::ObjectRef<ExTmpText> text;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    // A record of another kind leaves the cell as it was.
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;
    const std::shared_ptr<Data>& Current() const { return current; }

    // Registers the template unless registered.
    static void RegisterTemplate();

private:
    std::shared_ptr<Data> current;
};

}  // namespace Tamsine::UI
