// The frame routines and the pane projection run over fixed tables of inputs,
// every result appended as its bit pattern. float_driver.cpp is built twice,
// without and with optimisation, each copy in its own namespace, so that one
// test binary can compare what the two builds compute.
#pragma once

#include <cstdint>
#include <vector>

#define SOLVANE_FLOAT_DRIVER(build)                                                                \
    namespace build {                                                                              \
    void frame_table(std::vector<uint32_t>* out);                                                  \
    void pane_table(std::vector<uint32_t>* out);                                                   \
    }

SOLVANE_FLOAT_DRIVER(built_o0)
SOLVANE_FLOAT_DRIVER(built_o2)

#undef SOLVANE_FLOAT_DRIVER
