/*
 * Hands out one function-local static, which C++ constructs once even when threads race.
 */
#include "app/network/proto/EmptyExtension.h"

namespace Tamsine {

const google::protobuf::Empty& EmptyExtension::Default() {
    static const google::protobuf::Empty empty;
    return empty;
}

}  // namespace Tamsine
