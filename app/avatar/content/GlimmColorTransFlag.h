#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/MonoBehaviour.h"

// Content data an item template may carry about its colour translation; nothing reads it.
class GlimmColorTransFlag : public Engine::MonoBehaviour {
public:
    enum class BlendTexture3 : std::uint8_t { NONE = 0, OUTLINE = 1, MAX = 2 };

    // One specified colour pair, as HTML colour texts ("#" may be left out).
    struct Item {
        std::vector<std::string> colors;
        const std::vector<std::string>& Colors() const { return colors; }
    };

    // What ColorSpecify gives when nothing is specified.
    static const std::vector<std::vector<Engine::Color>>& EmptyArray();

    bool IsColorTrans() const { return m_IsColorTrans; }
    void SetIsColorTrans(bool value) { m_IsColorTrans = value; }
    bool IsBodyAbsorb() const { return m_IsBodyAbsorb; }
    void SetIsBodyAbsorb(bool value) { m_IsBodyAbsorb = value; }
    bool IsHairAbsorb() const { return m_IsHairAbsorb; }
    void SetIsHairAbsorb(bool value) { m_IsHairAbsorb = value; }
    bool IsHairSrcExt() const { return m_IsHairSrcExt; }
    void SetIsHairSrcExt(bool value) { m_IsHairSrcExt = value; }
    BlendTexture3 BlendTex3() const { return m_BlendTex3; }
    void SetBlendTex3(BlendTexture3 value) { m_BlendTex3 = value; }

    // True when colours are specified.
    bool MultiColor() const { return !m_colorSpecify.empty(); }
    // One colour list per item, in order; a text that is no HTML colour (after "#" is put in front
    // of one without it) reads as transparent black.
    std::vector<std::vector<Engine::Color>> ColorSpecify() const;

    const std::vector<Item>& colorSpecify() const { return m_colorSpecify; }
    void SetColorSpecify(std::vector<Item> items) { m_colorSpecify = std::move(items); }

private:
    bool m_IsColorTrans = false;
    bool m_IsBodyAbsorb = false;
    bool m_IsHairAbsorb = false;
    bool m_IsHairSrcExt = false;
    std::vector<Item> m_colorSpecify;
    BlendTexture3 m_BlendTex3 = BlendTexture3::OUTLINE;
};
