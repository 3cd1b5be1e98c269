#pragma once

#include <string>

#include <CLI/CLI.hpp>

// Checks for the command line's numbers. Each option has a range the game can play with;
// a value outside it, or text that is no number at all, is refused with a message that says
// which of the two it is and gives the range as a person writes it ("from 0 to 1").
enum class NumberKind { Real, Whole };

// Accepts a finite number in [low, high]; a whole number only for `NumberKind::Whole`.
CLI::Validator NumberIn(double low, double high, NumberKind kind = NumberKind::Real);

// The shortest plain text of a bound: "0.001", "4294967295", never an exponent or 300 digits.
std::string ReadableNumber(double value);
