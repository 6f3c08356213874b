#pragma once

#include <stdexcept>

namespace vantrel {

// A failure that the values being converted cause, not the machine: a number or position outside
// what it must fit, a computation without a finite result. Every stage may raise one; the
// conversion pipeline turns it into the failure message, like any other exception.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number too large for a double (ParseNumber of "1e400"), a rounded value outside its 16- or
// 32-bit field, a count outside 16 bits.
class NumberOutOfRange : public InputError {
public:
    using InputError::InputError;
};

// A computation without a finite result: 0/0, a division by a zero display factor, an overflow.
class ArithmeticError : public InputError {
public:
    using InputError::InputError;
};

} // namespace vantrel
