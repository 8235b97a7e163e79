#include "app/utility/text/TextExtension.h"

#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Utf16.h"
#include "engine/ui/Text.h"

namespace Tamsine {

namespace {

void DecreaseTextWithin(Engine::Text* text, float dst, const std::string& suffix,
                        const std::function<float(const Engine::Text&)>& measure) {
    if (!text || text->text().empty() || measure(*text) <= dst) return;
    const std::string full = text->text();
    // Element starts, then the text's length: start[k] is the length of the first k elements.
    const std::vector<int> start = Engine::TextElementBoundaries(full);
    const int n = static_cast<int>(start.size()) - 1;
    const auto prefix = [&](int k) { return Engine::Substring16(full, 0, start[static_cast<std::size_t>(k)]) + suffix; };
    // The whole text does not fit; the empty prefix is the fallback.
    int lo = 0, hi = n;
    while (hi - lo > 1) {
        const int k = Engine::Random::Range(lo + 1, hi);
        text->SetText(prefix(k));
        if (measure(*text) > dst) hi = k;
        else lo = k;
    }
    text->SetText(prefix(lo));
}

}  // namespace

void TextExtension::DecreaseTextWithinHeight(Engine::Text* text, float dst, const std::string& suffix) {
    DecreaseTextWithin(text, dst, suffix, [](const Engine::Text& t) { return t.preferredHeight(); });
}

void TextExtension::DecreaseTextWithinWidth(Engine::Text* text, float dst, const std::string& suffix) {
    DecreaseTextWithin(text, dst, suffix, [](const Engine::Text& t) { return t.preferredWidth(); });
}

}  // namespace Tamsine
