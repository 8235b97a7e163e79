#pragma once

namespace Tamsine {

// The content data kinds item templates may carry and no code reads: "RightDirectionParam",
// "GlimmColorTransFlag" (its colour pairs as one flat list of texts, two per item),
// "GlimmItemOption" and "GlimmController".
class ContentTemplateKinds {
public:
    // Main thread; calling it again does nothing.
    static void Register();
};

}  // namespace Tamsine
