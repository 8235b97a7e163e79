/*
 * Breaks a list of hashtags into a column of single lines. Each line is built from a template,
 * fills itself from the position it is given and returns where the next one starts, until every
 * tag is placed. Taps on the lines are passed on through one subject, so listeners stay subscribed
 * while the lines are rebuilt.
 */
#include "app/post/cell/PostHashtagMultiLineGroup.h"

#include "app/post/cell/PostHashtagSingleLineGroup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine::UI {

void PostHashtagMultiLineGroup::SetHashtags(const std::vector<std::string>& hashtags) {
    lineSubscriptions_.Clear();
    for (const auto& line : singleLineGroups_) {
        if (!line) continue;
        // Destroy only takes effect later in the frame; switching the line off keeps it out of the
        // column's layout until then.
        line->gameObject()->SetActive(false);
        Engine::Object::Destroy(line->gameObject());
    }
    singleLineGroups_.clear();
    // By now the old lines are gone, so without a template or root the group stays empty.
    if (!singleLineGroupTemplate || !hashtagGroupRoot) return;

    const auto count = static_cast<std::int32_t>(hashtags.size());
    PostHashtagSingleLineGroup::Continuation next{0, 0};
    while (next.first < count) {
        PostHashtagSingleLineGroup* line = singleLineGroupTemplate.Instantiate(hashtagGroupRoot.Get());
        line->gameObject()->SetActive(true);
        singleLineGroups_.emplace_back(line);
        lineSubscriptions_.Add(line->OnTapHashtagObservable().Subscribe(
            [this](const std::string& name) { onTapHashtagSubject_.OnNext(name); }));
        // For the tags cat and sunrise, a line with room for "#cat" and "#sun" returns {1, 4}; the
        // next line then starts with "rise" and returns {2, 0}, which ends the loop.
        const PostHashtagSingleLineGroup::Continuation reached = line->SetHashtags(hashtags, next.first, next.second);
        // Every line takes something, so the continuation only moves on; a line that did not
        // would repeat without end.
        if (reached <= next) break;
        next = reached;
    }
}

void PostHashtagMultiLineGroup::OnDestroy() { lineSubscriptions_.Dispose(); }

Engine::GameObject* PostHashtagMultiLineGroup::BuildTemplate(Engine::Transform* parent, float maxWidth) {
    auto* root = Engine::GameObject::CreateUI("PostHashtagMultiLineGroup", parent);
    auto* rootRect = static_cast<Engine::RectTransform*>(root->transform());
    rootRect->SetSizeDelta({maxWidth, 0});
    auto* group = root->AddComponent<PostHashtagMultiLineGroup>();
    auto* column = root->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(4);
    // Each line sets its own width through its content size fitter, so the column must not control
    // it too.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::UpperLeft);
    auto* fitter = root->AddComponent<Engine::ContentSizeFitter>();
    fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    group->hashtagGroupRoot = root->transform();
    group->singleLineGroupTemplate = Engine::Template<PostHashtagSingleLineGroup>([maxWidth](Engine::Transform* parent) {
        Engine::GameObject* line = PostHashtagSingleLineGroup::BuildTemplate(parent);
        // Replaces the line template's own default, so that lines break at this column's width.
        // The lambda holds the width by value because it runs after this call has returned.
        line->GetComponent<PostHashtagSingleLineGroup>()->maxWidth = maxWidth;
        return line;
    });
    return root;
}

void PostHashtagMultiLineGroup::RegisterTemplate() {
    if (!Engine::Templates::IsRegistered(TemplatePath))
        Engine::Templates::Register(TemplatePath, [](Engine::Transform* parent) { return BuildTemplate(parent, 600); });
}

}  // namespace Tamsine::UI
