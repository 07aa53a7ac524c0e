/*
 * Reads ASCII DXF groups one code line and one value line at a time. read_line returns each line
 * capped in length, trimmed strips blanks, and parse_number requires std::from_chars to consume
 * the whole trimmed text. dxf_read_pair combines these, picks the value's kind from the code and
 * parses reals and integers into the pair.
 */
#include "core/files/dxf_pairs.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

constexpr std::size_t MAX_VALUE = 256;

// One line without its end; false at the end of the stream before any
// character.
bool read_line(FILE* stream, std::string& line)
{
    line.clear();
    int c = std::getc(stream);
    if (c == EOF)
        return false;
    // Characters past MAX_VALUE are still read and dropped, so the next read starts on the next
    // line.
    while (c != EOF && c != '\n') {
        if (line.size() < MAX_VALUE)
            line.push_back(char(c));
        c = std::getc(stream);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

std::string_view trimmed(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return std::string_view(text).substr(begin, end - begin + 1);
}

template <typename T> bool parse_number(const std::string& text, T& value)
{
    std::string_view view = trimmed(text);
    // from_chars accepts no leading '+', so it is removed: " +12 " parses as 12, while "12x" fails
    // because ptr stops short of end.
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    const char* end = view.data() + view.size();
    auto [ptr, ec] = std::from_chars(view.data(), end, value);
    return !view.empty() && ec == std::errc() && ptr == end;
}

} // namespace

DxfValueKind dxf_value_kind(int code)
{
    if ((code >= 10 && code <= 59) || (code >= 210 && code <= 239) ||
        (code >= 1010 && code <= 1059))
        return DXF_REAL;
    if ((code >= 60 && code <= 79) || (code >= 1060 && code <= 1079))
        return DXF_INT;
    return DXF_STRING;
}

bool dxf_code_known(int code)
{
    return (code >= 0 && code <= 79) || (code >= 210 && code <= 239) ||
           (code >= 999 && code <= 1079);
}

int dxf_read_pair(FILE* stream, DxfPair& pair)
{
    std::string line;
    if (!read_line(stream, line))
        return DXF_PAIR_END;
    // A last empty line (or blanks) after EOF ends the stream too.
    if (trimmed(line).empty()) {
        // Any non-blank line after the blank one makes the stream malformed.
        while (read_line(stream, line)) {
            if (!trimmed(line).empty())
                return DXF_PAIR_FORMAT;
        }
        return DXF_PAIR_END;
    }
    if (!parse_number(line, pair.code))
        return DXF_PAIR_FORMAT;
    if (!read_line(stream, pair.text))
        return DXF_PAIR_FORMAT;
    // Codes the reader does not use keep only their text, so a value in them that does not parse
    // is no error.
    pair.kind = dxf_code_known(pair.code) ? dxf_value_kind(pair.code) : DXF_STRING;
    pair.real = 0;
    pair.integer = 0;
    if (pair.kind == DXF_REAL) {
        if (!parse_number(pair.text, pair.real) || !std::isfinite(pair.real) ||
            std::fabs(pair.real) > FLT_MAX)
            return DXF_PAIR_FORMAT;
    } else if (pair.kind == DXF_INT) {
        if (!parse_number(pair.text, pair.integer)) {
            // Some programs write integer groups with a decimal point.
            double real = 0;
            // Accepts "3.0" as 3 but rejects "3.5" and anything larger than 2e9 in size, which
            // keeps long(real) exact.
            if (!parse_number(pair.text, real) || !std::isfinite(real) || std::fabs(real) > 2e9 ||
                real != std::trunc(real))
                return DXF_PAIR_FORMAT;
            pair.integer = long(real);
        }
    }
    return DXF_PAIR_OK;
}
