#pragma once

#include <google/protobuf/empty.pb.h>

namespace Tamsine {

// The one shared request of calls whose request carries no data.
class EmptyExtension {
public:
    EmptyExtension() = delete;

    // Built once; const so that no caller can change what every other caller sends.
    static const google::protobuf::Empty& Default();
};

}  // namespace Tamsine
