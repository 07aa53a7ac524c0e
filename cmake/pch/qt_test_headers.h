// The window framework and the test framework, parsed once for every test
// binary that drives widgets.
#pragma once

#include "cmake/pch/qt_headers.h"
#include "cmake/pch/test_headers.h"
