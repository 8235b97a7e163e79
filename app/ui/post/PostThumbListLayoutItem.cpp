/*
 * Fills one reusable grid cell with the post at a given index. Setup stores the callbacks, which
 * must be there before UpdateData can find a post. UpdateData records the shown post in currentId,
 * and DataEquals compares against it; cts belongs to the latest picture load.
 */
#include "app/ui/post/PostThumbListLayoutItem.h"

#include <utility>

#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

namespace {

void ShowCellPart(const Engine::ObjectRef<Engine::GameObject>& part, bool shown) {
    if (Engine::GameObject* object = part.Get()) object->SetActive(shown);
}

}  // namespace

PostThumbListLayoutItem::~PostThumbListLayoutItem() = default;

void PostThumbListLayoutItem::Setup(GetSource source, OnSelect select, bool emphasizeSelf) {
    getSource = std::move(source);
    onSelect = std::move(select);
    isEmphasizeSelf = emphasizeSelf;
}

Engine::RectTransform* PostThumbListLayoutItem::RectTransform() {
    // Looked up on first use and kept for later calls.
    if (!cache) cache = gameObject()->GetComponent<Engine::RectTransform>();
    return cache.Get();
}

bool PostThumbListLayoutItem::UpdateData(int index) {
    CancelLoad();
    cts = std::make_shared<Engine::CancellationTokenSource>();
    ExRawImage* image = rawImage.Get();
    // Clears the earlier picture at once, since the new index may have no post or no picture.
    if (image) image->SetTexture(nullptr);

    std::shared_ptr<Post::PostInfo> post = getSource ? getSource(index) : nullptr;
    if (!post) {
        // Nothing of the earlier post may count as shown here.
        currentId.clear();
        return false;
    }
    currentId = post->postId;

    const Post::PostInfo::ThumbInfos& pictures = post->thumbInfos.Value();
    // A post without a picture leaves the cell blank but still counts as shown.
    if (image && !pictures.empty() && pictures.front())
        image->SetUrlAsync(pictures.front()->thumbUrl, false, cts->Token());

    if (ExButton* tap = button.Get()) {
        // A cell reused for index 15 after index 3 would otherwise select both on one tap.
        tap->onClick().RemoveAllListeners();
        tap->onClick().AddListener([select = onSelect, index] {
            if (select) select(index);
        });
    }
    ShowCellPart(selfBadge, isEmphasizeSelf && post->IsSelfPost());
    ShowCellPart(multiBadge, post->thumbCount > 1);
    return true;
}

void PostThumbListLayoutItem::Release() {
    CancelLoad();
    cts.reset();
}

bool PostThumbListLayoutItem::DataEquals(int index) {
    // An empty id means no post is shown, so the cell counts as different.
    if (!getSource || currentId.empty()) return false;
    const std::shared_ptr<Post::PostInfo> post = getSource(index);
    return post && post->postId == currentId;
}

void PostThumbListLayoutItem::OnDestroy() {
    CancelLoad();
    cts.reset();
}

void PostThumbListLayoutItem::CancelLoad() {
    if (cts && !cts->IsCancellationRequested()) cts->Cancel();
}

}  // namespace Tamsine::UI
