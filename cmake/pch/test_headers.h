// The test framework, parsed once for every test binary.
#pragma once

#include "cmake/pch/std_headers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
