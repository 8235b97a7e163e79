#pragma once

#include <memory>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"

namespace ShopTesting {

// What a stream delivered: its values in order and whether it ended.
template <class T>
struct StreamRecord {
    std::vector<T> values;
    bool completed = false;
};

template <class T>
std::shared_ptr<StreamRecord<T>> Record(const Engine::Rx::Observable<T>& source, Engine::CompositeDisposable& owner) {
    auto record = std::make_shared<StreamRecord<T>>();
    source.Subscribe([record](const T& value) { record->values.push_back(value); },
                     [record] { record->completed = true; })
        .AddTo(owner);
    return record;
}

}  // namespace ShopTesting
