/*
 * Breaks a caption into text elements that each fit the width left on their line, measuring every
 * piece as it is placed. SetText drives it: Split separates hashtags from plain text, MakeElement
 * puts a piece on the current line, and NewLine opens another when the width or a line break ends
 * it. AddSuffix runs last, when the limit leaves text over. The lines, their pieces and the tag
 * flags are kept in lines_, where pieces and flags must stay the same length.
 */
#include "app/ui/deco/HashTagLayout.h"

#include <algorithm>

#include <string_view>

#include "app/ui/control/ExButton.h"
#include "app/utility/text/TextExtension.h"
#include "engine/core/Regex.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine {

namespace {

template <class Group>
void ConfigureLineGroupOfHashTag(Group* group) {
    // One template serves both the column and the rows: children take their preferred size and
    // pack from the upper left, since forced expansion would spread the pieces of a line apart.
    group->SetChildAlignment(Engine::TextAnchor::UpperLeft);
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildScaleWidth(false);
    group->SetChildScaleHeight(false);
}

// Goes at the frame's end; hidden at once so that layouts leave it out meanwhile.
void RetireOfHashTag(Engine::GameObject* object) {
    if (!object) return;
    object->SetActive(false);
    Engine::Object::Destroy(object);
}

bool EndsWithLineBreakOfHashTag(std::string_view text) { return !text.empty() && text.back() == '\n'; }

std::string WithoutLineBreaksOfHashTag(std::string text) {
    std::erase(text, '\n');
    return text;
}

}  // namespace

const Engine::Regex& HashTagLayout::TagRegex() {
    static const Engine::Regex regex(R"((?<=\s|^)#\S+)");
    return regex;
}

void HashTagLayout::Awake() {
    Engine::GameObject* object = Engine::GameObject::CreateUI("vertical", transform());
    auto* rect = static_cast<Engine::RectTransform*>(object->transform());
    // Anchors and pivot at the top left make the column grow right and down from that corner as
    // the fitter resizes it.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetLocalScale(Engine::Vector3::one());
    rect->SetAnchoredPosition({0, 0});
    ConfigureLineGroupOfHashTag(object->AddComponent<Engine::VerticalLayoutGroup>());
    auto* fitter = object->AddComponent<Engine::ContentSizeFitter>();
    fitter->SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    vertical_ = rect;
}

Engine::RectTransform* HashTagLayout::vertical() const { return vertical_.Get(); }

std::vector<HashTagLayout::HashTagString> HashTagLayout::Split(const std::string& text) {
    // Cut in 16-bit units, as the matches count them; invalid bytes read as U+FFFD throughout.
    const std::u16string units = Engine::ToUtf16(text);
    const std::string clean = Engine::ToUtf8(units);
    std::vector<HashTagString> pieces;
    int previous = 0;
    // For "hi #a b" this gives "hi ", "#a" and " b". For "#a" alone it gives an empty plain piece
    // and "#a", with no tail. In "a#b" nothing matches, as the sign follows a letter.
    for (const Engine::RegexMatch& match : TagRegex().Matches(clean)) {
        pieces.push_back({false, Engine::ToUtf8(std::u16string_view(units).substr(previous, match.Index() - previous))});
        pieces.push_back({true, match.Value()});
        previous = match.Index() + match.Length();
    }
    if (previous < static_cast<int>(units.size()))
        pieces.push_back({false, Engine::ToUtf8(std::u16string_view(units).substr(previous))});
    return pieces;
}

HashTagLayout::Line& HashTagLayout::NewLine() {
    Engine::GameObject* object = Engine::GameObject::CreateUI("horizontal", vertical_ ? vertical_->transform() : transform());
    object->transform()->SetLocalScale(Engine::Vector3::one());
    static_cast<Engine::RectTransform*>(object->transform())->SetAnchoredPosition({0, 0});
    ConfigureLineGroupOfHashTag(object->AddComponent<Engine::HorizontalLayoutGroup>());
    // Growing the vector can move its elements, so a Line reference or pointer taken earlier must
    // not be used after this call.
    lines_.push_back({object, {}, {}});
    return lines_.back();
}

Engine::Text* HashTagLayout::MakeElement(Line& line, const HashTagString& part, const std::string& shown) {
    Engine::Text* element = textPrefab.Instantiate(line.object->transform());
    element->gameObject()->SetActive(true);
    // Captions are users' words, and the widths are measured on the plain text.
    element->SetSupportRichText(false);
    element->SetText(shown);
    element->SetRaycastTarget(part.isHashTag);
    if (part.isHashTag) {
        element->SetColor(tagColor);
        if (useTagButton) {
            auto* tagButton = element->gameObject()->AddComponent<UI::ExButton>();
            tagButton->useAnimation = false;
            tagButton->SetTargetGraphic(element);
            // The listener copies the whole tag from the part, not the text shown, so each
            // fragment of a tag wrapped over two lines, or shortened for the suffix, still reports
            // the full tag.
            tagButton->onClick().AddListener([this, tag = part.text] { onClickTag_.OnNext(tag); });
        }
    }
    line.pieces.emplace_back(element);
    line.isHashTag.push_back(part.isHashTag);
    return element;
}

void HashTagLayout::ClearLines() {
    for (Line& line : lines_) RetireOfHashTag(line.object.Get());
    lines_.clear();
}

void HashTagLayout::SetText(const std::string& text) {
    // The width, template, colour, limit and suffix are read during this call, so they must be set
    // before it. Passing the same text again returns here and lays nothing out anew.
    if (text == realText_) return;
    realText_ = text;
    ClearLines();
    if (text.empty() || !textPrefab) return;

    std::vector<HashTagString> parts;
    for (const HashTagString& piece : Split(text)) {
        if (piece.isHashTag) {
            parts.push_back(piece);
            continue;
        }
        // Each break stays at the end of its piece: "a\nb" becomes "a\n" and "b". A text ending in
        // a break leaves an empty last piece, which the loop below skips and the limit check
        // ignores.
        std::size_t start = 0;
        for (std::size_t at; (at = piece.text.find('\n', start)) != std::string::npos; start = at + 1)
            parts.push_back({false, piece.text.substr(start, at + 1 - start)});
        parts.push_back({false, piece.text.substr(start)});
    }

    auto* rect = dynamic_cast<Engine::RectTransform*>(transform());
    const float width = rect ? rect->rect().width() : 0;
    Line* line = &NewLine();
    float used = 0;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const HashTagString& part = parts[index];
        std::string rest = part.text;
        // Each pass places as much of the rest as fits. With "abcdef" and room for four letters,
        // "abcd" goes on this line and "ef" is left for the next pass on a new one.
        while (!rest.empty()) {
            Engine::Text* element = MakeElement(*line, part, rest);
            TextExtension::DecreaseTextWithinWidth(element, width - used, "");
            if (element->text().empty()) {
                if (line->pieces.size() > 1) {
                    // Nothing more fits on this line: the rest starts the next one.
                    RetireOfHashTag(element->gameObject());
                    line->pieces.pop_back();
                    line->isHashTag.pop_back();
                } else {
                    // Not even one text element fits an empty line: it stands alone there, so the
                    // layout always moves on.
                    const std::vector<int> bounds = Engine::TextElementBoundaries(rest);
                    element->SetText(Engine::Substring16(rest, 0, bounds.size() > 1 ? bounds[1] : 0));
                }
            }
            // A retired element can still be read, since it is destroyed only at the frame's end.
            // Its text is empty, so the last branch below keeps the whole rest and starts a new
            // line.
            const std::string shown = element->text();
            bool lineEnds = false;
            // A break can only be the last character of a part, so text shown up to a break is the
            // entire rest, and clearing it loses nothing. The break itself is taken out because
            // the new line already stands for it; a lone break leaves a line without pieces.
            if (EndsWithLineBreakOfHashTag(shown)) {
                const std::string kept = WithoutLineBreaksOfHashTag(shown);
                if (kept.empty()) {
                    RetireOfHashTag(element->gameObject());
                    line->pieces.pop_back();
                    line->isHashTag.pop_back();
                } else {
                    element->SetText(kept);
                }
                rest.clear();
                lineEnds = true;
            } else if (!shown.empty() && shown == rest) {
                // Only a piece that fits whole adds to the used width, since in the other cases
                // the line ends and the count restarts at 0.
                used += element->preferredWidth();
                rest.clear();
            } else {
                // No ending was appended when the text was shortened, so what is shown is a prefix
                // of the rest and its byte length is the place to go on from.
                rest = rest.substr(shown.size());
                lineEnds = true;
            }
            if (!lineEnds) continue;
            // The line count is doubled before it is compared, and the test runs when a line ends.
            // With maxLines 4, two lines give 4 > 4 and layout goes on; the third gives 6 > 4 and
            // stops it.
            if (maxLines > 0 && 2 * static_cast<int>(lines_.size()) > maxLines) {
                // A caption that ends right at the limit was not cut.
                const bool more = !rest.empty() || std::any_of(parts.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                                               parts.end(), [](const HashTagString& later) {
                                                                   return !later.text.empty();
                                                               });
                if (more) AddSuffix(width);
                return;
            }
            line = &NewLine();
            used = 0;
        }
    }
}

void HashTagLayout::AddSuffix(float width) {
    // A last line that held just a break has no pieces, and then no suffix is added.
    if (lines_.empty() || lines_.back().pieces.empty()) return;
    Line& line = lines_.back();
    MakeElement(line, {false, suffix}, suffix);
    const auto sum = [&line] {
        float total = 0;
        for (const auto& piece : line.pieces)
            if (Engine::Text* text = piece.Get()) total += text->preferredWidth();
        return total;
    };
    // The suffix is the last piece, so the one before it, at size - 2, is shortened until the sum
    // is strictly below the width. The suffix itself is never cut, even when it alone is too wide.
    while (line.pieces.size() > 1 && sum() >= width) {
        const std::size_t index = line.pieces.size() - 2;
        Engine::Text* element = line.pieces[index].Get();
        std::vector<int> bounds = element ? Engine::TextElementBoundaries(element->text()) : std::vector<int>{0};
        bool fits = false;
        // Drop the last text element, one at a time, down to the first.
        while (element && bounds.size() > 2) {
            bounds.pop_back();
            element->SetText(Engine::Substring16(element->text(), 0, bounds.back()));
            if (sum() < width) {
                fits = true;
                break;
            }
        }
        if (fits) return;
        if (element) RetireOfHashTag(element->gameObject());
        line.pieces.erase(line.pieces.begin() + static_cast<std::ptrdiff_t>(index));
        line.isHashTag.erase(line.isHashTag.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

}  // namespace Tamsine
