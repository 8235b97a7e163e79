#pragma once

// The whole reactive-streams library.

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/rx/TaskBridge.h"
#include "engine/rx/TimeOperators.h"
