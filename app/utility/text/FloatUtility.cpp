#include "app/utility/text/FloatUtility.h"

#include <cmath>

namespace Tamsine {

// Compared as truncated floats: the same answer as whole numbers within their range, and no
// undefined conversion outside it.
bool FloatUtility::AreIntegerPartsEqual(float num1, float num2) { return std::trunc(num1) == std::trunc(num2); }

}  // namespace Tamsine
