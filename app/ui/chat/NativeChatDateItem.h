#pragma once

#include <memory>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Engine {
class CultureInfo;
}

namespace Tamsine::UI {
class ExTmpText;
}

namespace Tamsine::UI::Chat {

// The separator above the first message of a local calendar day.
class NativeChatDateItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    class Data final : public Brivel::AsyncScrollListView::AsyncListItemData {
    public:
        Data(std::uint64_t id, Engine::DateTime date) : AsyncListItemData(id), date(date) {}

        // A send time of that day, UTC.
        const Engine::DateTime date;
    };

    static constexpr const char* TemplatePath = "UI/Chat/NativeChatDateItem";

    // Set by the template.
    Engine::ObjectRef<ExTmpText> dateText;

    // "M/d(ddd)" of the date in local time, the day name from the culture.
    static std::string FormatDate(Engine::DateTime date, const Engine::CultureInfo& culture);
    // The localisation's culture; the current one before the localisation has loaded.
    static const Engine::CultureInfo& Culture();

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;
};

}  // namespace Tamsine::UI::Chat
