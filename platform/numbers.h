#pragma once
// Numbers in text, independent of the process locale.
//
// A Qt program on Linux sets the C library's locale from the environment, which
// would turn "2.5" into "2,5" in printf and make strtod stop at the point. Every
// number the suite writes into or reads from text goes through these helpers;
// a decimal separator other than '.' comes only from the user's preference.

#include <optional>
#include <string>
#include <string_view>

namespace numbers {

// Fixed notation with the given number of decimals ("%.*f"), '.' as separator.
std::string FormatFixed(double value, int decimals);

// Shortest text that reads back to the same float / double ("%g"-like, no exponent
// for ordinary magnitudes).
std::string FormatShortest(double value);

// Exactly as the C format "%.*f" in the C locale, including the minus of a
// negative value that rounds to zero ("-0.00"); readouts keep that sign.
std::string FormatFixedC(double value, int decimals);

// As the C format "%.*g" in the C locale.
std::string FormatGeneral(double value, int precision);

// Whole numbers.
std::string FormatInt(long long value);

// Parses a whole decimal number (optional sign, optional '.' fraction, optional
// exponent). Leading and trailing blanks are allowed; anything else fails.
std::optional<double> ParseDouble(std::string_view text);
std::optional<long long> ParseInt(std::string_view text);

// Like ParseDouble but reads the longest number at the start of the text, as
// atof does, and answers 0 when there is none. Used where the formats expect
// the lenient C behaviour.
double LeadingDouble(std::string_view text, size_t* consumed = nullptr);
long long LeadingInt(std::string_view text, size_t* consumed = nullptr);

}  // namespace numbers
