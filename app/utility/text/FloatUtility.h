#pragma once

namespace Tamsine {

class FloatUtility {
public:
    // Whether both have the same integer part after truncation toward zero (3.9 and 3.1 do,
    // -0.5 and 0.5 do).
    static bool AreIntegerPartsEqual(float num1, float num2);
};

}  // namespace Tamsine
