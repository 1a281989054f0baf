#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Math.h"

/// Expects two float colours to match channel by channel (within float rounding).
inline void expectColor(engine::Color actual, engine::Color expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
  EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
  EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
  EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}
