/*
 * Turns numbers into text and back through to_chars and from_chars, which ignore the C locale, so
 * the decimal point is '.' whatever the user's settings. The Format functions answer an empty
 * string when the result does not fit their buffer. The Parse functions want the whole text, apart
 * from surrounding white space, to be one number; the Leading functions read a number at the front
 * and tell how far it reached.
 */
#include "platform/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

namespace numbers {
namespace {
std::string_view Trim(std::string_view text)
{
    // The cast matters: isspace is undefined for a negative char.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// from_chars accepts no leading '+'.
std::string_view SkipPlus(std::string_view text, bool* hadPlus)
{
    *hadPlus = !text.empty() && text.front() == '+';
    if (*hadPlus)
        text.remove_prefix(1);
    return text;
}
}  // namespace

std::string FormatFixed(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    // The largest double has 309 digits before the point, which leaves room for about 200
    // decimals.
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return std::string();
    std::string text(buffer, result.ptr);
    // -0.004 with two decimals comes out as "-0.00"; holding nothing but '-', '0' and '.', it
    // loses its sign. -0.01 keeps it.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);  // no "-0.00"
    return text;
}

// Gives the fewest digits that read back as the same double, in fixed or scientific form,
// whichever is shorter: 0.1 gives "0.1", 100000 gives "1e+05".
std::string FormatShortest(double value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

// Unlike FormatFixed, keeps the sign of a value that rounds to zero: "-0.00", as printf writes it.
std::string FormatFixedC(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

// `precision` counts significant digits, as in printf's %g: 1234567 with 6 gives "1.23457e+06". A
// negative one means 6, as there.
std::string FormatGeneral(double value, int precision)
{
    if (precision < 0)
        precision = 6;
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

std::string FormatInt(long long value) { return std::to_string(value); }

std::optional<double> ParseDouble(std::string_view text)
{
    text = Trim(text);
    bool plus = false;
    text = SkipPlus(text, &plus);
    // With the plus removed, "+-5" would read as -5, so it is refused here.
    if (text.empty() || (plus && text.front() == '-'))
        return std::nullopt;
    double value = 0.0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses leftovers such as "12mm" and values out of range such as "1e999"; from_chars accepts
    // "inf" and "nan", hence the isfinite test.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> ParseInt(std::string_view text)
{
    text = Trim(text);
    bool plus = false;
    text = SkipPlus(text, &plus);
    if (text.empty() || (plus && text.front() == '-'))
        return std::nullopt;
    long long value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // "3.5" fails because reading stops at the point, and a number too large for long long fails
    // through ec.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// `consumed` counts from the start of the text, white space and plus included: " +12mm" gives 12
// and 4. With no number, both are 0.
double LeadingDouble(std::string_view text, size_t* consumed)
{
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    size_t pos = start;
    // The plus is skipped only when something other than '-' follows; otherwise it stays and
    // from_chars finds no number.
    if (pos < text.size() && text[pos] == '+' && pos + 1 < text.size() && text[pos + 1] != '-')
        ++pos;
    double value = 0.0;
    auto result = std::from_chars(text.data() + pos, text.data() + text.size(), value,
                                  std::chars_format::fixed | std::chars_format::scientific);
    if (result.ec == std::errc::invalid_argument) {
        if (consumed)
            *consumed = 0;
        return 0.0;
    }
    // A number out of range also comes here: the value stays 0, but `consumed` covers its
    // characters, which tells it from no number at all.
    if (consumed)
        *consumed = static_cast<size_t>(result.ptr - text.data());
    return value;
}

// Follows the same rules as LeadingDouble but stops at a decimal point: "12.5" gives 12 with 2
// consumed.
long long LeadingInt(std::string_view text, size_t* consumed)
{
    size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (pos < text.size() && text[pos] == '+' && pos + 1 < text.size() && text[pos + 1] != '-')
        ++pos;
    long long value = 0;
    auto result = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    if (result.ec == std::errc::invalid_argument) {
        if (consumed)
            *consumed = 0;
        return 0;
    }
    if (consumed)
        *consumed = static_cast<size_t>(result.ptr - text.data());
    return value;
}

}  // namespace numbers
