#pragma once

namespace Tools::CoordScenePrompt {

// The usage lines of `coordprobe scene`.
extern const char* const Usage;

// `coordprobe scene --seed FILE [--db DIR] [--arg KEY=VALUE]... [--seed-rng N] < SCRIPT`, argv[1]
// being "scene". Exit codes as the other coordprobe scenes.
int Run(int argc, char** argv);

}  // namespace Tools::CoordScenePrompt
