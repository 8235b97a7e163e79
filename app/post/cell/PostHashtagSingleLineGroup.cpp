/*
 * Lays out one row of hashtag texts and reports where the following row has to continue.
 * SetHashtags drops the old texts, then adds tags one at a time: it rebuilds the layout, measures
 * the room left, trims the text to it and stops at the first tag that is cut or does not fit.
 * Positions are counted in 16-bit units of "#" plus the name, while cuts resume on text-element
 * boundaries. The layout root used for measuring is looked up once and kept.
 */
#include "app/post/cell/PostHashtagSingleLineGroup.h"

#include <algorithm>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/utility/text/TextExtension.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {
namespace {

// The largest text-element boundary at or before a 16-bit index, so a line never starts inside a
// character.
int ElementStartAtOrBefore(const std::string& text, int index16) {
    // For "#", a character of two 16-bit units and "a", the boundaries are 0, 1, 3 and 4, so index
    // 2 falls back to 1.
    int start = 0;
    for (int boundary : Engine::TextElementBoundaries(text)) {
        if (boundary > index16) break;
        start = boundary;
    }
    return start;
}

}  // namespace

std::string PostHashtagSingleLineGroup::LeastPiece(const std::string& text, bool fromStart) {
    const std::vector<int> boundaries = Engine::TextElementBoundaries(text);
    // boundaries ends with the length; "#" alone names nothing, so it takes its first character.
    const std::size_t elements = boundaries.size() - 1;
    // For "#ab" the boundaries are 0, 1, 2 and 3: from the start two elements give "#a", while the
    // rest "ab" of a split tag gives "a". The minimum keeps the index inside the list when the
    // text is shorter.
    const std::size_t take = std::min<std::size_t>(elements, fromStart ? 2 : 1);
    return Engine::Substring16(text, 0, boundaries[take]);
}

void PostHashtagSingleLineGroup::ClearTexts() {
    tapSubscriptions_.Clear();
    for (const auto& text : hashtagTexts_) {
        if (!text) continue;
        // Out of the row's layout at once; the object goes at the end of the frame.
        text->gameObject()->SetActive(false);
        Engine::Object::Destroy(text->gameObject());
    }
    hashtagTexts_.clear();
}

PostHashtagSingleLineGroup::Continuation PostHashtagSingleLineGroup::SetHashtags(
    const std::vector<std::string>& hashtagNames, std::int32_t firstTagListIndex, std::int32_t firstTagTextIndex) {
    ClearTexts();
    const auto count = static_cast<std::int32_t>(hashtagNames.size());
    const std::int32_t t0 = std::max<std::int32_t>(0, firstTagListIndex);
    // Reporting all tags as done ends the caller's loop, which would otherwise ask for line after
    // line.
    if (!hashtagTextTemplate || !hashtagRoot) return {count, 0};
    for (std::int32_t k = 0; t0 + k < count; ++k) {
        const std::int32_t t = t0 + k;
        const std::string& name = hashtagNames[static_cast<std::size_t>(t)];
        // k still counts a skipped name, so the tag after an empty first one is treated as a later
        // tag: if it does not fit, it moves to a new line and is the first there.
        if (name.empty()) continue;
        const std::string full = "#" + name;
        const int fullLength = Engine::Length16(full);
        int c0 = 0;
        // Only the line's first tag can resume in the middle; the clamp accepts an index outside
        // the text.
        if (k == 0) c0 = ElementStartAtOrBefore(full, std::clamp(firstTagTextIndex, 0, fullLength));
        const std::string toPlace = k == 0 ? Engine::Substring16(full, c0) : full;
        if (toPlace.empty()) continue;

        Brivel::UI::NativeText* text = hashtagTextTemplate.Instantiate(hashtagRoot.Get());
        text->gameObject()->SetActive(true);
        // Texts just cleared may still be children until the frame ends, so the new ones are
        // placed in front of them, in tag order.
        text->transform()->SetSiblingIndex(static_cast<int>(hashtagTexts_.size()));
        if (Engine::RectTransform* root = RootLayoutGroupRectTransform())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
        // Needs the rebuild above, or the width would be that of the row before this text was
        // added. With a maxWidth of 600 and a row 208 wide, 392 is left.
        const float room = maxWidth - hashtagRoot->rect().width();

        text->SetText(toPlace);
        TextExtension::DecreaseTextWithinWidth(text, room, "");
        // Must remain a plain beginning of toPlace, because its length is used below as the place
        // to continue from.
        std::string shown = text->text();
        if (shown.empty() || shown == "#") {
            if (k > 0) {
                // This text is not in hashtagTexts_ yet, so ClearTexts would never find it; it has
                // to be removed here. The tag starts whole on the next line.
                Engine::Object::DestroyImmediate(text->gameObject());
                return {t, 0};
            }
            // Nothing of the first tag fits even an empty line: it overflows with the least piece.
            shown = LeastPiece(toPlace, c0 == 0);
            text->SetText(shown);
        }

        hashtagTexts_.emplace_back(text);
        if (auto* button = text->gameObject()->GetComponent<ExButton>()) {
            // The name is captured by value since the subscription outlives the caller's list, and
            // whole so that a cut piece still reports its full tag.
            tapSubscriptions_.Add(OnClickAsObservable(button).Subscribe(
                [this, name](const Engine::Rx::Unit&) { onTapHashtagSubject_.OnNext(name); }));
        }
        const int shownLength = Engine::Length16(shown);
        if (k == 0) {
            // "#sunrise" has 8 units. Resumed at 4 with "rise" shown, next is 8 and the loop goes
            // on to the following tag; with only "ri" shown it returns {t0, 6}.
            const int next = c0 + shownLength;
            if (next < fullLength) return {t0, next};
        } else if (shown != full) {
            // A later tag always starts at 0, so the shown length is the index: "#sunrise" cut to
            // "#sun" gives 4.
            return {t, shownLength};
        }
    }
    return {count, 0};
}

Engine::RectTransform* PostHashtagSingleLineGroup::RootLayoutGroupRectTransform() {
    // The first answer is reused while that object lives, so moving the row under another parent
    // afterwards does not change it.
    if (rootLayoutGroupRectTransform_) return rootLayoutGroupRectTransform_.Get();
    Engine::RectTransform* found = nullptr;
    if (gameObject()->GetComponent<Engine::ContentSizeFitter>()) {
        found = static_cast<Engine::RectTransform*>(transform());
    } else {
        for (Engine::Transform* ancestor = transform()->parent();
             ancestor && ancestor->gameObject()->GetComponent<Engine::LayoutGroup>(); ancestor = ancestor->parent())
            found = static_cast<Engine::RectTransform*>(ancestor);
    }
    // Without either the row itself is what has to be laid out.
    if (!found) found = hashtagRoot.Get();
    rootLayoutGroupRectTransform_ = found;
    return found;
}

void PostHashtagSingleLineGroup::OnDestroy() { tapSubscriptions_.Dispose(); }

Engine::GameObject* PostHashtagSingleLineGroup::BuildTemplate(Engine::Transform* parent) {
    auto* root = Engine::GameObject::CreateUI("PostHashtagSingleLineGroup", parent);
    auto* rootRect = static_cast<Engine::RectTransform*>(root->transform());
    // Anchors and pivot at the top left make the row grow to the right and downwards as it fills.
    rootRect->SetAnchorMin({0, 1});
    rootRect->SetAnchorMax({0, 1});
    rootRect->SetPivot({0, 1});
    rootRect->SetSizeDelta({0, 36});
    auto* line = root->AddComponent<PostHashtagSingleLineGroup>();
    line->maxWidth = 600;
    auto* fitter = root->AddComponent<Engine::ContentSizeFitter>();
    // This fitter also makes RootLayoutGroupRectTransform choose the row itself, and it keeps the
    // measured width equal to the content.
    fitter->SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* row = root->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(8);
    row->SetChildControlWidth(true);
    row->SetChildControlHeight(true);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildAlignment(Engine::TextAnchor::MiddleLeft);
    line->hashtagRoot = rootRect;
    line->hashtagTextTemplate = Engine::Template<Brivel::UI::NativeText>([](Engine::Transform* parent) {
        auto* go = Engine::GameObject::CreateUI("Hashtag", parent);
        auto* text = go->AddComponent<Brivel::UI::NativeText>();
        text->SetIsRealTime(false);
        // Tag names come from other users: never read as markup.
        text->SetSupportRichText(false);
        text->SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
        text->SetFontSize(26);
        text->SetColor(Engine::Color(0.16f, 0.42f, 0.85f, 1));
        text->SetAlignment(Engine::TextAnchor::MiddleLeft);
        auto* button = go->AddComponent<ExButton>();
        button->useAnimation = false;
        button->useDisablePanel = false;
        return go;
    });
    return root;
}

void PostHashtagSingleLineGroup::RegisterTemplate() {
    if (!Engine::Templates::IsRegistered(TemplatePath)) Engine::Templates::Register(TemplatePath, &BuildTemplate);
}

}  // namespace Tamsine::UI
