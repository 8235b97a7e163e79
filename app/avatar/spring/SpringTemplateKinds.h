#pragma once

namespace Tamsine {

// The spring kinds data templates may hold: "SpringManager" (its bones as node paths from the
// manager's node), "SpringBone" (its child as an optional node path) and "SpringCollider". Values
// come with downloaded templates, so every number has a range and paths stay in the template.
class SpringTemplateKinds {
public:
    // Main thread; calling it again does nothing.
    static void Register();

    static constexpr double MaxRadius = 100;
    static constexpr double MaxStiffness = 10;
    static constexpr double MaxFloatingForce = 10;
    static constexpr double MinFloatingTime = 0.001;
    static constexpr double MaxFloatingTime = 100;
    static constexpr double MaxWindInfluence = 10;
    static constexpr double MaxForceComponent = 1;
};

}  // namespace Tamsine
