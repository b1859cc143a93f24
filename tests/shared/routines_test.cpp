#include <gtest/gtest.h>

#include "deadtime.h"
#include "sort.h"

TEST(Dead, ZeroStaysZero) {
    double x = 0;
    EXPECT_TRUE(dtime::dead(x, 5e-8));
    EXPECT_EQ(x, 0.0);
}
