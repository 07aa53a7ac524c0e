# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<name> -P EmbedBytes.cmake
# Writes a source file that holds the input's bytes, reached through
# <name>_data() and <name>_size().
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.
#include <cstddef>

namespace {
const unsigned char kBytes[] = {
${bytes}
};
} // namespace

const unsigned char* ${SYMBOL}_data() { return kBytes; }
size_t ${SYMBOL}_size() { return sizeof kBytes; }
")
