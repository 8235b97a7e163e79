#pragma once

namespace Tamsine::UI {

// The plain built-in templates of the outfit editor's screens, at their kinds' paths: the item
// list, the live picture, the adjust panel, the top menu, the suggestion and past-posts panels,
// the reset settings, the page overview ("UI/Coord/CoordConnect"), the finish screen, its filter
// panel and the drafts screen. Each draws its name and carries buttons with the codes its screen sends.
class CoordScreenTemplates {
public:
    // Registers each at its path unless something registered one there before.
    static void Register();
};

}  // namespace Tamsine::UI
