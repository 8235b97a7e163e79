#pragma once

#include <memory>

#include "app/savedata/TutorialDataAccessor.h"

namespace Tamsine::Tutorial {

using SaveData::TutorialData::TutorialDataAccessor;

template <class Part>
using PartGetter = std::shared_ptr<Part> (TutorialDataAccessor::*)();

template <class Part>
bool ReadFlag(TutorialDataAccessor& store, PartGetter<Part> part, bool Part::*flag) {
    return (store.*part)().get()->*flag;
}

// Sets the flag and writes the whole record back at once, so it survives the app being closed.
template <class Part>
void SetFlagAndSave(TutorialDataAccessor& store, PartGetter<Part> part, bool Part::*flag) {
    (store.*part)().get()->*flag = true;
    store.Save();
}

// As SetFlagAndSave, but writes nothing when the flag was already set.
template <class Part>
void SetFlagOnceAndSave(TutorialDataAccessor& store, PartGetter<Part> part, bool Part::*flag) {
    bool& held = (store.*part)().get()->*flag;
    if (held) return;
    held = true;
    store.Save();
}

}  // namespace Tamsine::Tutorial
