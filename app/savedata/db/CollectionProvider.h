#pragma once

#include <functional>
#include <string>

#include "app/savedata/db/TypedCollection.h"

namespace Tamsine::SaveData {

// What a typed accessor is made with: a function that returns its collection of the file that is
// current at the call (opening it when it is closed). Accessors call it at the start of every
// operation and never keep what it returns.
template <class T>
using CollectionProvider = std::function<TypedCollection<T>()>;

// The same for a store with one collection per conversation partner, by the partner's mid.
template <class T>
using PartnerCollectionProvider = std::function<TypedCollection<T>(const std::string& mid)>;

}  // namespace Tamsine::SaveData
