#include <gtest/gtest.h>

#include "vantrel-cpp-strings.h"
