/*
 * Turns a sound enumeration value into its asset name through one lookup table per enumeration.
 * The name lookups go through the public table accessors, and these all read a single shared
 * object, so no table is built or held anywhere else.
 */
#include "app/audio/AudioTypeExtension.h"

namespace Tamsine::Audio {

namespace {

struct SoundNameCaches {
    Brivel::AttributeCache<BgmType, std::string> bgm;
    Brivel::AttributeCache<SeType, std::string> se;
    Brivel::AttributeCache<WindowSeType, std::string> windowSe;
    Brivel::AttributeCache<UISeType, std::string> uiSe;
    Brivel::AttributeCache<JingleType, std::string> jingle;
};

// A function-local static is built on the first call, so a static initialiser in another source
// file can already ask for a table. The language lets one thread build it while others wait, and a
// constructor that throws is tried again on the next call.
const SoundNameCaches& SoundNames() {
    static const SoundNameCaches caches;
    return caches;
}

}  // namespace

const Brivel::AttributeCache<BgmType, std::string>& AudioTypeExtension::BGMCache() { return SoundNames().bgm; }
const Brivel::AttributeCache<SeType, std::string>& AudioTypeExtension::SeCache() { return SoundNames().se; }
const Brivel::AttributeCache<WindowSeType, std::string>& AudioTypeExtension::WindowSeCache() {
    return SoundNames().windowSe;
}
const Brivel::AttributeCache<UISeType, std::string>& AudioTypeExtension::UISeCache() { return SoundNames().uiSe; }
const Brivel::AttributeCache<JingleType, std::string>& AudioTypeExtension::JingleCache() { return SoundNames().jingle; }

const std::string& AudioTypeExtension::ToName(BgmType value) { return BGMCache()[value]; }
const std::string& AudioTypeExtension::ToName(SeType value) { return SeCache()[value]; }
const std::string& AudioTypeExtension::ToName(WindowSeType value) { return WindowSeCache()[value]; }
const std::string& AudioTypeExtension::ToName(UISeType value) { return UISeCache()[value]; }
const std::string& AudioTypeExtension::ToName(JingleType value) { return JingleCache()[value]; }

}  // namespace Tamsine::Audio
