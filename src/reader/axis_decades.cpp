#include "reader/axis_decades.h"

#include "reader/reader_errors.h"

#include <cmath>

namespace vantrel {

double DecadeAtOrAbove(double x) {
    double p = 1;
    if (x > 1) {
        do {
            p *= 10;
        } while (!(x <= p));
    }
    return p;
}

double DecadeAtOrBelow(double x) {
    // The division below only stops once 1.1 * x reaches p, which never happens for these.
    if (!(x >= 0))
        throw ArithmeticError("no decade lies at or below " + std::to_string(x));
    double p = 1e10;
    const double v = 1.1 * x;
    if (v >= p)
        return p;
    do {
        p /= 10;
    } while (!(v >= p));
    return p;
}

} // namespace vantrel
