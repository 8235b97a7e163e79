/*
 * Fills the day separator. UpdateData takes the record's UTC time, and FormatDate turns it into a
 * local label with the day name in the language Culture picks.
 */
#include "app/ui/chat/NativeChatDateItem.h"

#include "app/localize/ILocalizeProvider.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/widget/TextProvider.h"
#include "engine/core/CultureInfo.h"

namespace Tamsine::UI::Chat {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

// Converted before formatting, since the day itself can change: 16:00 UTC is already 01:00 of the
// next day in Japan.
std::string NativeChatDateItem::FormatDate(Engine::DateTime date, const Engine::CultureInfo& culture) {
    return date.ToLocalTime().ToString("M/d(ddd)", culture);
}

const Engine::CultureInfo& NativeChatDateItem::Culture() {
    // Falls through to the current culture both when no provider is set and when the provider has
    // no culture yet.
    if (const auto& provider = ExTmpText::Provider())
        if (const Engine::CultureInfo* culture = provider->Provider().GetCulture()) return *culture;
    return Engine::CultureInfo::CurrentCulture();
}

RowKind NativeChatDateItem::DataType() const { return RowKind::Of<Data>(); }

void NativeChatDateItem::OnCreate() {}

Engine::Task<void> NativeChatDateItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    const auto row = std::dynamic_pointer_cast<Data>(data);
    if (!row) co_return;
    if (ExTmpText* text = dateText.Get()) text->SetText(FormatDate(row->date, Culture()));
    co_return;
}

}  // namespace Tamsine::UI::Chat
