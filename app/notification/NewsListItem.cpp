#include "app/notification/NewsListItem.h"

#include <utility>

#include "app/network/proto/NewsExtension.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/StringExtension.h"
#include "app/utility/text/StringUtility.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI::Notification {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

void ShowNewsPart(Engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetNewsText(const Engine::ObjectRef<ExTmpText>& text, const std::string& value) {
    if (ExTmpText* shown = text.Get()) shown->SetText(value);
}

}  // namespace

NewsListItem::NewsListItem() = default;
NewsListItem::~NewsListItem() = default;

RowKind NewsListItem::DataType() const { return RowKind::Of<Data>(); }

std::string NewsListItem::LoadableBanner(const std::string& url) {
    return StringExtension::IsValidUrl(url) ? url : std::string();
}

void NewsListItem::OnCreate() {
    gameObject()->SetActive(true);
    if (created) return;
    created = true;
    // Titles and labels come from the server: never read as markup, whatever the template says.
    for (const auto* text : {&categoryText, &dateText, &titleText, &commentCountText})
        if (ExTmpText* shown = text->Get()) shown->SetSupportRichText(false);
    // The tap reads the row shown at the time, so the wiring survives the cell's reuse.
    buttons.Add(OnClickAsObservable(rootButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (const auto row = currentData) selectSubject.OnNext(row->newsId);
    }));
}

Engine::Task<void> NewsListItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // A cell without a row follows no notice.
    disposable.Clear();
    currentData = std::dynamic_pointer_cast<Data>(std::move(data));
    const auto row = currentData;
    if (!row) co_return;

    if (ExImage* mark = categoryImage.Get()) mark->SetColor(newsSpriteHolder.GetCategoryBannerColor(row->category));
    SetNewsText(categoryText, NewsExtension::ToLabel(row->category));
    SetNewsText(dateText, row->dateStr);
    SetNewsText(titleText, row->title);

    const std::string banner = LoadableBanner(row->bannerUrl);
    if (ExRawImage* image = bannerImage.Get()) {
        if (Engine::Transform* area = image->transform()->parent()) ShowNewsPart(area->gameObject(), !banner.empty());
        // The empty address ends the previous row's load.
        image->SetUrlAsync(banner, true);
    }

    const Engine::ObjectRef<Engine::GameObject> badge(readBadge.Get());
    disposable.Add(row->isRead.Subscribe([badge](bool read) { ShowNewsPart(badge.Get(), !read); }));

    ShowNewsPart(commentRoot.Get(), row->isCommentEnabled);
    const Engine::ObjectRef<ExTmpText> count(commentCountText.Get());
    disposable.Add(row->commentCountRp.Subscribe([count](std::int64_t value) {
        SetNewsText(count, StringUtility::ConvertLargeNumberToMinimumString(value, true));
    }));
    ForceRebuild();
    co_return;
}

bool NewsListItem::IsBannerShown() const {
    ExRawImage* image = bannerImage.Get();
    Engine::Transform* area = image ? image->transform()->parent() : nullptr;
    return area && area->gameObject()->activeSelf();
}

bool NewsListItem::IsUnreadShown() const {
    Engine::GameObject* badge = readBadge.Get();
    return badge && badge->activeSelf();
}

bool NewsListItem::IsCommentShown() const {
    Engine::GameObject* root = commentRoot.Get();
    return root && root->activeSelf();
}

void NewsListItem::OnDestroy() {
    disposable.Dispose();
    buttons.Dispose();
    currentData.reset();
    AsyncListCellView::OnDestroy();
}

}  // namespace Tamsine::UI::Notification
