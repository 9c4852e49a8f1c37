#pragma once

#include <string>

namespace ZyrBACnetStack {

// The value text of REAL and Double: six significant digits in the general
// notation (72.5, 0.333333, 1e+06, 1e-05), with ".0" added to a whole
// number in fixed notation (100.0, 0.0). Infinities and NaNs read "inf",
// "-inf" and "nan" on every platform.
std::string FormatRealText(double value);

}  // namespace ZyrBACnetStack
