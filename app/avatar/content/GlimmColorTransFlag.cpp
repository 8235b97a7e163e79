/*
 * Turns the stored colour texts into colours, afresh on each call, one list per item and in the
 * items' order.
 */
#include "app/avatar/content/GlimmColorTransFlag.h"

#include "engine/core/ColorUtility.h"

const std::vector<std::vector<Engine::Color>>& GlimmColorTransFlag::EmptyArray() {
    static const std::vector<std::vector<Engine::Color>> empty;
    return empty;
}

std::vector<std::vector<Engine::Color>> GlimmColorTransFlag::ColorSpecify() const {
    if (m_colorSpecify.empty()) return EmptyArray();
    std::vector<std::vector<Engine::Color>> result;
    result.reserve(m_colorSpecify.size());
    for (const Item& item : m_colorSpecify) {
        std::vector<Engine::Color> colors;
        colors.reserve(item.colors.size());
        for (const std::string& text : item.colors) {
            Engine::Color color{0, 0, 0, 0};
            // "FF0000" becomes "#FF0000". A colour name gets the sign too, so "red" is tried as
            // "#red" and ends as transparent black.
            const std::string html = text.starts_with('#') ? text : "#" + text;
            // Set again on failure, so the result does not depend on what the parser left in the
            // variable.
            if (!Engine::ColorUtility::TryParseHtmlString(html, color)) color = {0, 0, 0, 0};
            colors.push_back(color);
        }
        result.push_back(std::move(colors));
    }
    return result;
}
