// The look ahead for passages close to the perturbing bodies: Apophis's
// approach to the Earth of 2029 April 13 found from its elements of 2019,
// the bodies that each method feels, and a look ahead that reaches beyond
// the JPL file or runs with mean planets leaving the run as it was.
#include "approaches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "celem.h"
#include "console_script.h"
#include "elements.h"
#include "integration_fixture.h"
#include "test_data.h"

namespace {

using integration_checks::load_masses;

// (99942) Apophis, MPCORB elements of epoch 2019 July 2.0 TT (K1972):
// M 236.64021, peri 126.67983, node 204.05444, i 3.33690 (deg),
// e 0.1914724, n 1.11235295 deg/day, a 0.9225169 AU.
constexpr JulianDate kApophisEpoch = 2458666.5;
StateVector apophis() {
  const double d = 1 / ASTCON::RADDEG;
  const ElementSet el{0.1914724,     3.33690 * d, 204.05444 * d,
                      126.67983 * d, 0.9225169,   kApophisEpoch - 236.64021 / 1.11235295};
  StateVector s;
  ELEM2XV(el, kApophisEpoch, 0, s);
  return s;
}

constexpr JulianDate k2025 = 2460676.5, k2049 = 2469676.5;  // 2025 Jan 1, 2049 Aug 22
constexpr double kKm = 149597870.691;                       // per AU

// The nearest of the passages kept at one body.
const Passage* nearest(const std::vector<Passage>& passages, std::int32_t body) {
  const Passage* best = nullptr;
  for (const Passage& p : passages)
    if (p.body == body && (best == nullptr || p.distance < best->distance)) best = &p;
  return best;
}

class Lookahead : public integration_checks::TenBodiesOnFastClock {};

#define USE_DE405(name)                                                   \
  do {                                                                    \
    if (!use_de405(name)) GTEST_SKIP() << "test data absent: " << (name); \
  } while (false)

// Published for 2029 April 13: the least distance 38,000 km from the Earth's
// centre at 21:46 UT (21:47 TDB, JD 2462240.408), at 7.42 km/s. From the
// orbit of 2019, without the forces that the program leaves out, within
// 1,500 km and a quarter of an hour. Without Mercury (COWELL's bodies) the
// orbit passes some 10,000 km farther, and no passage at Mercury is kept.
TEST_F(Lookahead, FindsApophisPassingTheEarthIn2029) {
  USE_DE405(std::string(testing_support::kDe405_1960_2060));
  load_masses(10);
  ConsoleScript con;
  const auto all = [](const Passage&) { return true; };
  const std::vector<Passage> encke = close_passages(apophis(), kApophisEpoch, k2025, k2049, 1, all);
  const Passage* p = nearest(encke, 3);
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->t, 2462240.408, 0.01);
  EXPECT_NEAR(p->distance * kKm, 38000, 1500);
  EXPECT_NEAR(p->speed * kKm / 86400, 7.42, 0.1);
  EXPECT_EQ(p->mass, PERTRB.MASS(3));
  EXPECT_NE(nearest(encke, 1), nullptr);
  EXPECT_TRUE(std::is_sorted(encke.begin(), encke.end(),
                             [](const Passage& a, const Passage& b) { return a.t < b.t; }));
  EXPECT_GE(encke.front().t, k2025);
  EXPECT_LE(encke.back().t, k2049);

  const std::vector<Passage> cowell =
      close_passages(apophis(), kApophisEpoch, k2025, k2049, 2, all);
  const Passage* q = nearest(cowell, 3);
  ASSERT_NE(q, nullptr);
  EXPECT_NEAR(q->t, p->t, 0.01);
  EXPECT_GT(q->distance * kKm, p->distance * kKm + 5000);
  EXPECT_EQ(nearest(cowell, 1), nullptr);

  // Only the passages asked for are kept, and the date before each, whose
  // stretch leads to it.
  const std::vector<Passage> close =
      close_passages(apophis(), kApophisEpoch, k2025, k2049, 1,
                     [](const Passage& x) { return x.distance < 0.001; });
  ASSERT_FALSE(close.empty());
  for (const Passage& x : close) {
    if (x.distance < 0.001) continue;
    EXPECT_TRUE(std::any_of(close.begin(), close.end(), [&](const Passage& y) {
      return y.body == x.body && std::fabs(y.t - (x.t + x.reach)) < 1e-9 && y.distance < 0.001;
    })) << x.t;
  }
  EXPECT_EQ(nearest(close, 3)->distance, p->distance);

  EXPECT_EQ(con.output(), "");
  EXPECT_EQ(PLNSRC.IMEAN, 0);
  EXPECT_EQ(PERTRB.NPLANET, 10);
}

// Beyond the end of the 2000-2040 file the look ahead goes on with the
// eight mean planets at each date, saying nothing and switching nothing: the
// run itself switches, with its message, if it ever gets there.
TEST_F(Lookahead, BeyondTheJplFileWithoutSwitching) {
  USE_DE405(std::string(testing_support::kDe405_2000_2040));
  load_masses(10);
  ConsoleScript con;
  constexpr JulianDate kFileEnd = 2466160.5, k2045 = 2468000.5;
  const std::vector<Passage> passages = close_passages(
      apophis(), kApophisEpoch, k2025, k2045, 1, [](const Passage& p) { return p.body == 3; });
  EXPECT_TRUE(std::any_of(passages.begin(), passages.end(),
                          [&](const Passage& p) { return p.t > kFileEnd; }));
  EXPECT_NEAR(nearest(passages, 3)->t, 2462240.408, 0.01);
  EXPECT_EQ(con.output(), "");
  EXPECT_EQ(PLNSRC.IMEAN, 0);
  EXPECT_EQ(PERTRB.NPLANET, 10);
}

// With mean planets the look ahead takes their elements at each date
// itself: the elements that the run keeps for 100 days at a time (PEL) are
// left as they were, so that its own steps take the same ones.
TEST_F(Lookahead, MeanPlanetsLeaveTheRunsElements) {
  load_masses(8);
  PLNSRC.IMEAN = 1;
  CELEM(k2025);
  const auto kept = PERTRB.PEL;
  ConsoleScript con;
  const std::vector<Passage> passages = close_passages(
      apophis(), kApophisEpoch, k2025, k2049, 1, [](const Passage& p) { return p.body == 3; });
  ASSERT_FALSE(passages.empty());
  EXPECT_LT(nearest(passages, 3)->distance, 0.001);
  for (std::int64_t j = 1; j <= 8; ++j) EXPECT_EQ(PERTRB.PEL(j).tp, kept(j).tp) << j;
  // Within 100 days of the last evaluation CELEM keeps what it had.
  CELEM(k2025 + 99);
  for (std::int64_t j = 1; j <= 8; ++j) EXPECT_EQ(PERTRB.PEL(j).tp, kept(j).tp) << j;
  EXPECT_EQ(con.output(), "");
  EXPECT_EQ(PERTRB.NPLANET, 8);
}

// No bodies (COWELL with NPLANET 1 feels none) or a state that is not a
// number: nothing to look at.
TEST_F(Lookahead, NothingToFollow) {
  load_masses(1);
  EXPECT_TRUE(close_passages(apophis(), kApophisEpoch, k2025, k2049, 2, [](const Passage&) {
                return true;
              }).empty());
  StateVector bad = apophis();
  bad.vx = std::nan("");
  load_masses(8);
  PLNSRC.IMEAN = 1;
  EXPECT_TRUE(close_passages(bad, kApophisEpoch, k2025, k2049, 1, [](const Passage&) {
                return true;
              }).empty());
}

}  // namespace
