#include <gtest/gtest.h>

#include "format.h"

using rec::Format;

TEST(FormatFields, FixedPointWriting) {
    std::string s;
    rec::putFixed(s, 7, 3, 99.999, 0);
    EXPECT_EQ(s, " 99.999");
}
