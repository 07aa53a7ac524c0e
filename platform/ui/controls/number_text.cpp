#include "platform/ui/controls/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view skip_blanks(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    return text.substr(i);
}

// Whether a number beyond a double's range is too small rather than too
// large: the decimal place of its first significant digit (0 the units),
// moved by the exponent, lies below the units.
bool is_below_range(std::string_view number)
{
    long long integerDigits = 0, digits = 0, first = -1;
    bool point = false;
    size_t i = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        if (c != '0' && first < 0)
            first = digits;
        ++digits;
        if (!point)
            ++integerDigits;
    }
    if (first < 0)
        return true;
    long long exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            negative = number[i++] == '-';
        for (; i < number.size() && std::isdigit(static_cast<unsigned char>(number[i])); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    return integerDigits - 1 - first + exponent < 0;
}

} // namespace

bool scan_double(std::string_view text, double& value)
{
    text = skip_blanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own and wants a digit or a point first.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
        return false;
    double v = 0.0;
    auto result =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: too large is infinite, too small is zero.
        v = is_below_range(text.substr(0, result.ptr - text.data())) ? 0.0 : HUGE_VAL;
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

bool scan_int(std::string_view text, int& value)
{
    text = skip_blanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    long long v = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        v = v * 10 + (c - '0');
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        v = INT_MAX;
    value = static_cast<int>(v);
    return true;
}

int text_to_int(std::string_view text)
{
    int v = 0;
    return scan_int(text, v) ? v : 0;
}

double text_to_double(std::string_view text)
{
    double v = 0.0;
    return scan_double(text, v) ? v : 0.0;
}

std::string format_fixed(double value)
{
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return "0.000000";
    return std::string(buffer, result.ptr);
}

std::string format_int(int value)
{
    return std::to_string(value);
}

double kept_as_float(double value)
{
    // Beyond a float's range the number is kept as it is: a text that reads
    // back to an infinity would not be shorter.
    if (!(std::fabs(value) <= double(std::numeric_limits<float>::max())))
        return value;
    return double(static_cast<float>(value));
}

double kept_as_double(double value)
{
    return value;
}

namespace {

std::string chars_of(double value, std::chars_format format, int precision)
{
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (result.ec != std::errc())
        return {};
    return std::string(buffer, result.ptr);
}

// A text that reads as zero loses its sign: "-0", "-0.00", "-0e+00" show
// without it.
std::string without_negative_zero(std::string text)
{
    if (text.size() > 1 && text[0] == '-' && text_to_double(text) == 0.0)
        text.erase(0, 1);
    return text;
}

bool reads_back(const std::string& text, double value, KeptValue kept)
{
    double read = 0.0;
    return scan_double(text, read) && kept(read) == kept(value);
}

} // namespace

std::string format_shortest_fixed(double value, int maxDecimals, KeptValue kept)
{
    if (!std::isfinite(value))
        return format_fixed(value);
    maxDecimals = std::clamp(maxDecimals, 0, 17);
    for (int decimals = 0; decimals < maxDecimals; ++decimals) {
        std::string text = chars_of(value, std::chars_format::fixed, decimals);
        if (!text.empty() && reads_back(text, value, kept))
            return without_negative_zero(text);
    }
    std::string text = chars_of(value, std::chars_format::fixed, maxDecimals);
    // At the limit the trailing zeros say nothing.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return without_negative_zero(text);
}

std::string format_shortest_general(double value, int maxDigits, KeptValue kept)
{
    if (!std::isfinite(value))
        return chars_of(value, std::chars_format::general, 6);
    maxDigits = std::clamp(maxDigits, 1, 17);
    // The decimal exponent: "%g" writes a number without one when it lies
    // between -4 and the digits it shows, so -180 keeps its form at two
    // significant digits instead of becoming "-1.8e+02".
    const int exponent = value != 0.0 ? int(std::floor(std::log10(std::fabs(value)))) : 0;
    for (int digits = 1; digits < maxDigits; ++digits) {
        std::string text = chars_of(value, std::chars_format::general, digits);
        if (text.empty() || !reads_back(text, value, kept))
            continue;
        if (exponent >= digits && exponent < maxDigits)
            text = chars_of(value, std::chars_format::general, exponent + 1);
        return without_negative_zero(text);
    }
    return without_negative_zero(chars_of(value, std::chars_format::general, maxDigits));
}
