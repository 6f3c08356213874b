#pragma once

namespace vantrel {

// The smallest power of ten, 1 or more, that is not below x (0.5 -> 1, 1 -> 1, 1.0001 -> 10,
// 3000 -> 10000). Found by repeated multiplication from 1; NaN gives 1.
double DecadeAtOrAbove(double x);

// The largest power of ten not above 1.1 * x, at most 1e10 (95 -> 100, 80 -> 10, 2e10 -> 1e10),
// found by repeated division from 1e10; x = 0 gives 0, where the division underflows.
// Throws ArithmeticError for a negative x or NaN, for which no power of ten qualifies.
double DecadeAtOrBelow(double x);

} // namespace vantrel
