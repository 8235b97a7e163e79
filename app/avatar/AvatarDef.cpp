/*
 * Holds the fixed tables for drawing orders and colours, and the lookups that turn
 * content-supplied names, numbers and skin ids into values a renderer can use. Each lookup scans
 * its table linearly and has a defined answer for input that isn't listed: order 0, the default
 * skin's palette, or Direction::Max. The tables are constant and have static storage, so the spans
 * and references handed out stay valid for the whole run, and no call depends on an earlier one.
 */
#include "app/avatar/AvatarDef.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace Tamsine {
namespace {

// Channels are 0 to 255 and aren't range-checked; alpha is always 1. The casts come before the
// division because integer division would turn every channel below 255 into 0. For example, 0xCC
// is 204, which gives 0.8.
constexpr Engine::Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

// The gaps matter: the face parts in BodyItemTypeOrderList use 600 to 660, between acc_eyesdw
// (580) and acc_faceF (680). An eyebrow raised over the hair gets 640 + 70 = 710, which lands
// between hairF (700) and acc_headF (720), so moving any of these entries can change what covers
// what. Names sharing 440 get no order among themselves from this table. The array size must
// follow the number of rows: too many rows won't compile, while too few leave entries with an
// empty name and order 0.
constexpr std::array<AvatarDef::MeshOrder, 49> MeshOrdersAvatarDef{{
    {"wallF", 900},
    {"fg", 880},
    {"dressF", 860},
    {"armL", 840},
    {"armLB", 820},
    {"handL", 800},
    {"handLB", 780},
    {"uparmL", 760},
    {"uparmLB", 740},
    {"acc_headF", 720},
    {"hairF", 700},
    {"acc_faceF", 680},
    {"acc_eyesdw", 580},
    {"nose", 560},
    {"acc_make", 540},
    {"faceEF2", 525},
    {"faceEF", 520},
    {"head", 500},
    {"acc_faceB", 480},
    {"acc_bodyF", 460},
    {"body", 440},
    {"body2", 440},
    {"body3", 440},
    {"legL", 440},
    {"legL2", 440},
    {"legLB", 440},
    {"footL", 440},
    {"footLB", 440},
    {"legR", 440},
    {"legR2", 440},
    {"legRB", 440},
    {"footR", 440},
    {"footRB", 440},
    {"armR", 440},
    {"armRB", 440},
    {"handR", 440},
    {"handRB", 440},
    {"uparmR", 440},
    {"uparmRB", 440},
    {"acc_bodyB", 420},
    {"fabricB", 240},
    {"bodyB", 100},
    {"acc_hairB", 80},
    {"hairB", 60},
    {"acc_headB", 40},
    {"dressB", 30},
    {"bg", 20},
    {"wallB", 10},
    {"shadow", 8},
}};

}  // namespace

std::span<const AvatarDef::MeshOrder> AvatarDef::MeshOrderList() {
    return MeshOrdersAvatarDef;
}

// Position is the link to a skin palette: slot 1 here (204 grey) corresponds to slot 1 of skin 1,
// (251, 212, 201). Reordering either side would recolour the wrong shades.
const AvatarDef::Palette& AvatarDef::BodySrcColor() {
    static constexpr Palette colors{Rgb(0xED, 0xED, 0xED), Rgb(0xCC, 0xCC, 0xCC), Rgb(0xAD, 0xAD, 0xAD), Rgb(0x8F, 0x8F, 0x8F)};
    return colors;
}

const std::array<Engine::Color, 2>& AvatarDef::EyebrowDefaultColor() {
    static constexpr std::array<Engine::Color, 2> colors{Rgb(141, 95, 95), Rgb(115, 77, 77)};
    return colors;
}

std::span<const std::pair<std::int32_t, AvatarDef::Palette>> AvatarDef::BodyColorList() {
    // Static, because the returned span only points at the rows and doesn't own them. Keep the
    // array size equal to the number of rows, since a missing row would be filled with key 0 and
    // then match skin number 0.
    static constexpr std::array<std::pair<std::int32_t, Palette>, 36> palettes{{
        {1, {Rgb(250, 232, 224), Rgb(251, 212, 201), Rgb(220, 180, 177), Rgb(137, 106, 107)}},
        {2, {Rgb(255, 245, 242), Rgb(255, 221, 212), Rgb(223, 188, 186), Rgb(139, 111, 112)}},
        {3, {Rgb(252, 216, 201), Rgb(252, 194, 167), Rgb(220, 165, 148), Rgb(140, 107, 97)}},
        {4, {Rgb(228, 184, 171), Rgb(222, 160, 142), Rgb(195, 136, 127), Rgb(125, 90, 84)}},
        {5, {Rgb(166, 130, 126), Rgb(156, 118, 113), Rgb(138, 100, 102), Rgb(106, 76, 82)}},
        {6, {Rgb(255, 250, 237), Rgb(255, 233, 194), Rgb(224, 197, 168), Rgb(143, 117, 106)}},
        {7, {Rgb(254, 228, 202), Rgb(255, 206, 170), Rgb(223, 175, 151), Rgb(142, 113, 98)}},
        {8, {Rgb(255, 212, 168), Rgb(255, 194, 130), Rgb(223, 165, 117), Rgb(142, 107, 78)}},
        {9, {Rgb(233, 179, 138), Rgb(227, 159, 110), Rgb(199, 135, 100), Rgb(128, 90, 68)}},
        {10, {Rgb(183, 136, 109), Rgb(168, 122, 94), Rgb(149, 104, 86), Rgb(108, 79, 70)}},
        {11, {Rgb(125, 102, 81), Rgb(112, 93, 81), Rgb(101, 79, 75), Rgb(89, 68, 70)}},
        {12, {Rgb(213, 231, 239), Rgb(192, 215, 227), Rgb(167, 188, 199), Rgb(97, 110, 125)}},
        {13, {Rgb(226, 216, 240), Rgb(210, 195, 228), Rgb(185, 166, 200), Rgb(118, 101, 124)}},
        {14, {Rgb(194, 232, 186), Rgb(164, 220, 156), Rgb(146, 187, 139), Rgb(96, 120, 91)}},
        {15, {Rgb(245, 150, 160), Rgb(243, 124, 133), Rgb(213, 106, 119), Rgb(136, 72, 80)}},
        {16, {Rgb(252, 213, 124), Rgb(249, 187, 94), Rgb(218, 159, 86), Rgb(139, 104, 60)}},
        {17, {Rgb(141, 158, 200), Rgb(122, 142, 195), Rgb(110, 121, 172), Rgb(75, 81, 111)}},
        {18, {Rgb(207, 147, 224), Rgb(194, 123, 212), Rgb(171, 105, 186), Rgb(111, 72, 119)}},
        {19, {Rgb(175, 175, 175), Rgb(153, 153, 153), Rgb(130, 130, 130), Rgb(77, 77, 77)}},
        {20, {Rgb(70, 70, 70), Rgb(59, 59, 59), Rgb(46, 46, 46), Rgb(32, 30, 32)}},
        {21, {Rgb(255, 241, 235), Rgb(255, 219, 209), Rgb(222, 184, 181), Rgb(138, 109, 110)}},
        {22, {Rgb(255, 228, 215), Rgb(255, 205, 186), Rgb(220, 173, 163), Rgb(139, 107, 102)}},
        {23, {Rgb(197, 157, 148), Rgb(189, 139, 128), Rgb(166, 118, 115), Rgb(116, 83, 83)}},
        {24, {Rgb(148, 116, 113), Rgb(136, 103, 100), Rgb(119, 87, 89), Rgb(87, 63, 68)}},
        {25, {Rgb(130, 102, 99), Rgb(115, 88, 86), Rgb(99, 74, 76), Rgb(68, 50, 53)}},
        {26, {Rgb(255, 239, 220), Rgb(255, 220, 182), Rgb(224, 186, 160), Rgb(143, 115, 102)}},
        {27, {Rgb(255, 220, 185), Rgb(255, 200, 150), Rgb(223, 170, 134), Rgb(142, 110, 88)}},
        {28, {Rgb(208, 158, 123), Rgb(197, 141, 102), Rgb(174, 120, 93), Rgb(118, 85, 69)}},
        {29, {Rgb(154, 119, 95), Rgb(140, 108, 88), Rgb(125, 92, 81), Rgb(98, 74, 70)}},
        {30, {Rgb(255, 201, 228), Rgb(255, 184, 220), Rgb(237, 159, 201), Rgb(128, 91, 111)}},
        {31, {Rgb(248, 184, 190), Rgb(254, 158, 165), Rgb(230, 126, 139), Rgb(153, 82, 91)}},
        {32, {Rgb(134, 178, 184), Rgb(107, 162, 172), Rgb(92, 132, 139), Rgb(73, 105, 105)}},
        {33, {Rgb(247, 249, 252), Rgb(225, 230, 237), Rgb(185, 192, 201), Rgb(116, 122, 128)}},
        {34, {Rgb(212, 218, 230), Rgb(190, 196, 207), Rgb(145, 155, 164), Rgb(90, 99, 105)}},
        {35, {Rgb(123, 123, 123), Rgb(106, 106, 106), Rgb(88, 88, 88), Rgb(55, 53, 55)}},
        {99, {Rgb(233, 238, 245), Rgb(209, 221, 230), Rgb(178, 190, 200), Rgb(119, 121, 144)}},
    }};
    return palettes;
}

// The match is exact and case-sensitive, so "armL" gives 840 but "armL@color" gives 0. As the
// lowest listed order is 8, an unmatched name sorts behind every listed mesh until the caller adds
// an offset.
std::int32_t AvatarDef::GetMeshSortingOrder(std::string_view meshName) {
    const auto list = MeshOrderList();
    const auto found = std::find_if(list.begin(), list.end(), [&](const MeshOrder& entry) { return entry.meshName == meshName; });
    return found == list.end() ? 0 : found->order;
}

int AvatarDef::SortingOrderOf(std::int64_t order) {
    // Clamping happens in 64 bits, before the narrowing cast. With a 32-bit int, casting
    // 5000000000 first would wrap to 705032704 and lose the real magnitude. Different sums beyond
    // the same limit end up equal.
    return static_cast<int>(std::clamp<std::int64_t>(order, Engine::Renderer::MinSortingOrder,
                                                     Engine::Renderer::MaxSortingOrder));
}

const AvatarDef::Palette& AvatarDef::GetBodyColorList(std::int32_t skinNo) {
    const auto list = BodyColorList();
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == skinNo; });
    if (found == list.end()) {
        // The result of this second search is dereferenced unchecked, so the table must keep a row
        // for DEFAULT_BODY_COLOR. Skin 36, for instance, has no row and gets the palette of skin
        // 1.
        found = std::find_if(list.begin(), list.end(), [](const auto& entry) { return entry.first == DEFAULT_BODY_COLOR; });
    }
    return found->second;
}

Engine::Color AvatarDef::GetBodyColor(std::int32_t skinNo) {
    // The first palette slot stands for the whole skin: 99 gives (233, 238, 245), and an unknown
    // number gives skin 1's (250, 232, 224).
    return GetBodyColorList(skinNo)[0];
}

AvatarDef::Direction AvatarDef::GetDirectionFromString(std::string_view direction) {
    if (direction == LEFT_DOWN) return Direction::LeftDown;
    if (direction == RIGHT_DOWN) return Direction::RightDown;
    // Max doubles as the "no direction" result, also for an empty string or different letter case.
    // IsRight is false for it just as for LeftDown, so callers that need to tell them apart must
    // compare with Max.
    return Direction::Max;
}

}  // namespace Tamsine
