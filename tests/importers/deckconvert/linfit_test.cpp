// The straight-line fit of the clock calibration against values computed
// apart (python3, centred sums):
//   x=[100,130,160,190,250,280,310]; y=[25+5/60, 25+21.51/60, 25+37.99/60,
//   25+54.5/60, 26+27.52/60, 26+43.99/60, 27+0.5/60]; mx=sum(x)/n; ...
//   a=sum((p-mx)*(q-my))/sum((p-mx)**2); b=my-a*mx
#include <gtest/gtest.h>

#include "calibration.h"

namespace {

struct Points {
    tab::Vec<double, deckconvert::points> x, y;
    tab::Vec<std::int16_t, deckconvert::points> mark;
    int n = 0;
    void add(double clock, double hours, std::int16_t m = 0) {
        ++n;
        x(n) = clock;
        y(n) = hours;
        mark(n) = m;
    }
};

Points night() {
    Points p;
    p.add(100, 25 + 5 / 60.0);
    p.add(130, 25 + 21.51 / 60);
    p.add(160, 25 + 37.99 / 60);
    p.add(190, 25 + 54.5 / 60);
    p.add(220, 26 + 14 / 60.0);
    p.add(250, 26 + 27.52 / 60);
    p.add(280, 26 + 43.99 / 60);
    p.add(310, 27 + 0.5 / 60);
    return p;
}

TEST(Linfit, AllPointsAndWithoutTheMarkedOne) {
    Points p = night();
    double a = 0, b = 0;
    deckconvert::linfit(p.x, p.y, p.mark, a, b, p.n);
    EXPECT_NEAR(a, 0.009186441798941798, 1e-13);
    EXPECT_NEAR(b, 24.168883597883596, 1e-10);
    p.mark(5) = 1;
    deckconvert::linfit(p.x, p.y, p.mark, a, b, p.n);
    EXPECT_NEAR(a, 0.009166609589041093, 1e-13);
    EXPECT_NEAR(b, 24.16670205479452, 1e-10);
}

// Points beyond n take no part; two points give the line through both.
TEST(Linfit, TwoPointsGiveTheLineThroughThem) {
    Points p;
    p.add(16, 21.5);
    p.add(48, 21.75);
    p.add(1000, 99);
    double a = 0, b = 0;
    deckconvert::linfit(p.x, p.y, p.mark, a, b, 2);
    EXPECT_DOUBLE_EQ(a, 1.0 / 128);
    EXPECT_DOUBLE_EQ(b, 21.375);
}

}  // namespace
