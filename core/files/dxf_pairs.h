// The groups of an ASCII DXF file: a code line and a value line. The code
// decides the value's kind. Lines end in CR LF or LF.
#pragma once

#include <cstdio>
#include <string>

enum DxfValueKind {
    DXF_STRING = 0,
    DXF_REAL = 1,
    DXF_INT = 2,
};

struct DxfPair {
    int code = 0;
    DxfValueKind kind = DXF_STRING;
    std::string text; // string values, and the raw text of every value
    double real = 0;
    long integer = 0;
};

// Strings: 0-9 and 999-1009; reals: 10-59, 210-239 and 1010-1059; integers:
// 60-79 and 1060-1079. Codes of later versions (5, 100, 102, 330, 90-99,
// 280-289, 370, negative ones ...) read as strings that no one uses.
DxfValueKind dxf_value_kind(int code);

// Whether the reader uses the code's value at all.
bool dxf_code_known(int code);

enum DxfReadResult {
    DXF_PAIR_OK = 1,
    DXF_PAIR_END = 0,     // the stream ended before a code line
    DXF_PAIR_FORMAT = -1, // a code or a number that does not parse, or a missing value line
};

// Reads one group. The code line may have blanks around the number; value
// lines keep at most 256 characters (the rest of a longer line is passed
// over). Reals must be finite and fit a float.
int dxf_read_pair(FILE* stream, DxfPair& pair);
