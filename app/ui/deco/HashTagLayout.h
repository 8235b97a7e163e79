#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"

namespace Engine {
class GameObject;
class Regex;
class RectTransform;
}  // namespace Engine

namespace Tamsine {

// Lays a caption out in lines of separate text pieces, the hashtags coloured and, with tag
// buttons, tappable; a line limit cuts the caption and ends its last line with the suffix.
class HashTagLayout : public Engine::MonoBehaviour {
public:
    // One piece of a split caption.
    struct HashTagString {
        bool isHashTag = false;
        std::string text;

        friend bool operator==(const HashTagString&, const HashTagString&) = default;
    };

    // A laid-out line and the text elements on it, in order.
    struct Line {
        Engine::ObjectRef<Engine::GameObject> object;
        std::vector<Engine::ObjectRef<Engine::Text>> pieces;
        std::vector<bool> isHashTag;
    };

    // A number sign at the start or after white space, and what follows up to white space.
    static const Engine::Regex& TagRegex();

    // Set by the template.
    Engine::Template<Engine::Text> textPrefab;
    Engine::Color tagColor{0, 0, 1, 1};
    bool useTagButton = false;
    // 0: no limit.
    int maxLines = 0;
    std::string suffix;

    void SetText(const std::string& text);
    const std::string& realText() const { return realText_; }
    // The whole hashtag of each tapped piece.
    Engine::Rx::Observable<std::string> OnClickTagObservable() const { return onClickTag_; }

    const std::vector<Line>& lines() const { return lines_; }
    Engine::RectTransform* vertical() const;

    // The caption as plain pieces and hashtags, in order; the plain piece before each hashtag is
    // kept even when empty.
    static std::vector<HashTagString> Split(const std::string& text);

protected:
    void Awake() override;

private:
    Line& NewLine();
    Engine::Text* MakeElement(Line& line, const HashTagString& part, const std::string& shown);
    void AddSuffix(float width);
    void ClearLines();

    std::string realText_;
    Engine::ObjectRef<Engine::RectTransform> vertical_;
    std::vector<Line> lines_;
    Engine::Rx::Subject<std::string> onClickTag_;
};

}  // namespace Tamsine
