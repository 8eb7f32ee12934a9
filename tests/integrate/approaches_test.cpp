// The look ahead for passages close to the perturbing bodies: Apophis's
// approach to the Earth of 2029 April 13 found from its elements of 2019,
// the bodies that each method feels, and a look ahead that reaches beyond
// the JPL file or runs with mean planets leaving the run as it was; the
// Sun's part of the DEL bound from the orbit that a passage of Jupiter
// changed, passages within the Earth, a look ahead that ends in time, and
// fast passages that the bound names at once.
#include "approaches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "bodies.h"
#include "celem.h"
#include "console_script.h"
#include "elements.h"
#include "encounter.h"
#include "integration_fixture.h"
#include "step_bound.h"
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

// A comet's state from its elements as kestle takes them: perihelion time,
// argument of perihelion, node, inclination (degrees, the ecliptic of
// J2000), e and q (AU).
struct Comet {
  JulianDate tp;
  double peri, node, incl, e, q;
};
StateVector comet_state(const Comet& c, JulianDate epoch) {
  const double d = 1 / ASTCON::RADDEG;
  StateVector s;
  ELEM2XV({c.e, c.incl * d, c.node * d, c.peri * d, c.q, c.tp}, epoch, 1, s);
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

// The Sun's part of the bound takes the orbit that the look ahead
// integrates, not the two-body orbit through the epoch's state, which a
// passage of Jupiter changes:
// - Q01 (a comet as a user typed it into kestle, epoch 2025 June 24), listed from 2025
//   September 22 to 2028 November 5 (21 times 60 days apart), passes
//   Jupiter at 0.05 AU on 2025 November 20, which takes q from 0.32 AU to
//   0.089. The two-body orbit's bound of 0.47 day left the line of 2028
//   November 5 120" from 0.47 / 8 (both methods); at the bound, 0.069, the
//   lines match 0.069 / 8 to the printed digits;
// - B02, built at 0.03 AU from Jupiter on 2025 November 20 at 13.3 km/s
//   (tests/integrate/tools/encounter_elements.cpp), has its epoch two months
//   after it, on 2026 January 20, with q = 0.22 AU, and is listed back from
//   2023 April 25 (20 times 50 days apart), over its perihelion at q =
//   0.083 AU of 2023 June: the passage set the bound, 0.35 day, 4.4" (ENCKE)
//   and 8.1" (COWELL) off; at the bound, 0.06, they match 0.06 / 8.
TEST_F(Lookahead, SunsPartTakesTheOrbitAfterAPassage) {
  USE_DE405(std::string(testing_support::kDe405_1960_2060));
  load_masses(10);
  struct Case {
    const char* what;
    Comet comet;
    JulianDate epoch, first;
    double spacing;
    double q;  // AU, the closest to the Sun within the span
  };
  const Case cases[] = {
      {"Q01, forward",
       {2461601.5730154933, 351.6170379654631, 285.58610044115073, 44.67054976582648,
        0.8942427965013136, 0.31884459757660233},
       2460850.5,
       2460940.5,
       60,
       0.089},
      {"B02, backward",
       {2461583.517439682, 177.05600394513939, 100.51800449405684, 1.3035857077489337,
        0.92590939979774944, 0.22305992115158452},
       2461060.5,
       2460060.5,
       50,
       0.083},
  };
  ConsoleScript con;
  for (const Case& c : cases) {
    for (const FixedStepKind method : {FixedStepKind::Encke, FixedStepKind::Cowell}) {
      SCOPED_TRACE(std::string(c.what) + (method == FixedStepKind::Encke ? ", ENCKE" : ", COWELL"));
      const StateVector s0 = comet_state(c.comet, c.epoch);
      const JulianDate last = c.first + 20 * c.spacing;
      const StepBound b = fixed_step_bound(method, 10, s0, c.epoch, c.first, last);
      EXPECT_EQ(b.limit, StepLimit::Sun);
      EXPECT_NEAR(b.closest, c.q, 0.001);
      // 0.069 and 0.061 day, where the two-body orbit gave 0.47 and the
      // passage 0.35.
      EXPECT_GT(b.longest, 0.05);
      EXPECT_LT(b.longest, 0.08);
    }
  }
  EXPECT_EQ(con.output(), "");
}

// Orbits built at their least distance from the Earth's centre, at 0.5 and
// 0.9 of its radius (the body strikes it) and at 1.1 (it passes), with
// speeds of 10, 20 and 40 km/s far from the Earth, on 2030 June 1.0, from
// an epoch five days before (tests/integrate/tools/encounter_elements.cpp):
// the look ahead ends at the impact and says where, even where no step of
// its own falls within the Earth (0.9 radius at 20 km/s, which a single
// step of RKD from far off carried past the Earth 1.02 radii from its
// centre), and a passage outside the Earth is no impact.
TEST_F(Lookahead, FindsAnImpactWithinTheEarth) {
  USE_DE405(std::string(testing_support::kDe405_1960_2060));
  load_masses(10);
  struct Case {
    double radii, speed_kms;
    Comet comet;
  };
  const Case cases[] = {
      {0.5,
       10,
       {2462715.5762394932, 83.023993042355556, 250.13660734502011, 4.639754228052194,
        0.32318434097538046, 0.79657448602694747}},
      {0.5,
       20,
       {2462710.7190368711, 121.3344737698276, 250.14323873636934, 13.491843156797769,
        0.59342739559294788, 0.44005292171779625}},
      {0.5,
       40,
       {2462690.2935351254, 135.50682220975577, 250.15143018218254, 43.993354965495534,
        0.93869384922198307, 0.17283424839926134}},
      {0.9,
       10,
       {2462726.0554767651, 102.74508815463356, 250.14262740349025, 5.375942165782793,
        0.30839460216821574, 0.72238970814756276}},
      {0.9,
       20,
       {2462711.4638449196, 131.06481779988377, 250.14521993345048, 14.745094931318993,
        0.60528425182480061, 0.38055716983000892}},
      {0.9,
       40,
       {2462690.3577897605, 138.48919047608527, 250.15257918656269, 46.722309586337133,
        0.93240946948123482, 0.15837708129271524}},
      {1.1,
       10,
       {2462728.7147658044, 108.80295265932369, 250.1440718774723, 5.5895492368861159,
        0.30954162712670663, 0.69717300742269683}},
      {1.1,
       20,
       {2462711.5522419517, 133.4015345676614, 250.14586998991297, 15.072781658819965,
        0.61005461452081244, 0.3658504821454423}},
      {1.1,
       40,
       {2462690.3752066158, 139.16886300601485, 250.15306252253669, 47.393305880331987,
        0.93117152699436967, 0.15514596756228638}},
  };
  constexpr JulianDate kEpoch = 2462648.5, kEncounter = 2462653.5;
  const double radius = perturber_radius(3);
  ConsoleScript con;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.radii) + " radii at " + std::to_string(c.speed_kms) + " km/s");
    const LookAhead a = look_ahead(comet_state(c.comet, kEpoch), kEpoch, kEpoch, kEpoch + 10, 1,
                                   [](const Passage& p) { return p.body == 3; });
    if (c.radii < 1) {
      ASSERT_EQ(a.impacts.size(), 1u);
      EXPECT_EQ(a.impacts[0].body, 3);
      EXPECT_NEAR(a.impacts[0].t, kEncounter, 0.01);
      // The look ahead ends there.
      EXPECT_LT(a.to, kEncounter);
      EXPECT_EQ(a.from, kEpoch);
      const StepBound b = fixed_step_bound(FixedStepKind::Encke, 10, comet_state(c.comet, kEpoch),
                                           kEpoch, kEpoch, kEpoch + 10);
      EXPECT_EQ(b.limit, StepLimit::Impact);
      EXPECT_EQ(b.longest, 0);
      EXPECT_EQ(b.impact.body, 3);
    } else {
      EXPECT_TRUE(a.impacts.empty());
      EXPECT_EQ(a.to, kEpoch + 10);
      const Passage* p = nearest(a.passages, 3);
      ASSERT_NE(p, nullptr);
      EXPECT_GT(p->distance, radius);
      EXPECT_LT(p->distance, 1.2 * radius);
      EXPECT_NEAR(p->t, kEncounter, 0.01);
    }
  }
  EXPECT_EQ(con.output(), "");
}

// A comet of q = 1e-4 AU and e = 0.5 goes round the Sun every 89 seconds:
// the look ahead ends after its share of steps in each direction, within a
// second, and the bound takes the Sun's part from the two-body orbit beyond
// (some 5.5e-7 day); it took a minute.
TEST_F(Lookahead, EndsInTimeForAnOrbitOfManySteps) {
  USE_DE405(std::string(testing_support::kDe405_1960_2060));
  load_masses(10);
  constexpr JulianDate kPerihelion = 2460685.5, kFirst = 2460676.5;
  const StateVector s0 = comet_state({kPerihelion, 130.7, 322.8, 77.6, 0.5, 1e-4}, kPerihelion);
  ConsoleScript con;
  const LookAhead a =
      look_ahead(s0, kPerihelion, kFirst - 1, kFirst + 21, 1, [](const Passage&) { return false; });
  EXPECT_GT(a.from, kFirst - 1);
  EXPECT_LT(a.to, kFirst + 21);
  EXPECT_TRUE(a.passages.empty());
  const StepBound b =
      fixed_step_bound(FixedStepKind::Encke, 10, s0, kPerihelion, kFirst, kFirst + 20);
  EXPECT_EQ(b.limit, StepLimit::Sun);
  EXPECT_NEAR(b.closest, 1e-4, 1e-7);
  EXPECT_GT(b.longest, 4e-7);
  EXPECT_LT(b.longest, 7e-7);
  EXPECT_EQ(con.output(), "");
}

struct FastPassage {
  const char* name;
  encounter::Encounter e;  // the closest point: 1e-4 AU at 10 to 40 km/s
};

void PrintTo(const FastPassage& c, std::ostream* os) {
  *os << c.name;
}

class FastPassages : public integration_checks::TenBodiesFromDe405,
                     public testing::WithParamInterface<FastPassage> {};

// Passages of 1e-4 AU at 10 to 40 km/s, which last minutes, built at their
// closest point (encounter.h), from an epoch 50 days before it, listed
// monthly over it (four lines from 45 days before to 45 after). At DEL 2
// the first notice names the passage itself, at its distance, for ENCKE
// and for COWELL where it feels the body, and the DEL it names lists: each
// line within 1" of the tests' reference orbit, seen from the Earth. A look
// ahead of RKD's own steps, which took the least distance from the straight
// line between two of them, found 0.00011 AU for the Earth, 0.000058 for
// the Moon, 0.000072 for Mars and 0.000096 for Mercury in the rows below
// (0.00042 day for the Moon instead of 0.00075); with its steps held near a
// body to a tenth of the time the object takes to cross its distance from
// it, each within 1% of 1e-4 AU.
TEST_P(FastPassages, TheFirstNoticeNamesThePassageAndItsStepLists) {
  if (!have_file()) GTEST_SKIP() << "no planetary file " << integration_checks::kDe405;
  const FastPassage& c = GetParam();
  const JulianDate epoch = c.e.t - 50;
  const std::vector<JulianDate> lines = {c.e.t - 45, c.e.t - 15, c.e.t + 15, c.e.t + 45};
  const std::int32_t NPOS = 3;
  for (std::int32_t i = 1; i <= NPOS + 1; ++i)
    POSNS.TJD(i) = lines[static_cast<std::size_t>(i - 1)];
  std::vector<JulianDate> dates = {epoch};
  dates.insert(dates.end(), lines.begin(), lines.end());
  const StateVector sc = encounter::at_closest(c.e);
  for (const FixedStepKind method : {FixedStepKind::Encke, FixedStepKind::Cowell}) {
    const bool cowell = method == FixedStepKind::Cowell;
    if (cowell && c.e.body == 1) continue;  // COWELL leaves Mercury out
    SCOPED_TRACE(cowell ? "COWELL" : "ENCKE");
    const std::vector<StateVector> ref = encounter::reference_at(sc, c.e.t, dates, !cowell);
    const StepBound b = fixed_step_bound(method, 10, ref[0], epoch, lines.front(), lines.back());
    ASSERT_EQ(b.limit, StepLimit::Passage);
    EXPECT_EQ(b.passage.body, c.e.body);
    EXPECT_NEAR(b.passage.distance, 1e-4, 2e-6);
    EXPECT_NEAR(b.passage.t, c.e.t, 0.01);
    ASSERT_LT(b.longest, 2);

    // The DEL as the notice names it: two digits, rounded down.
    const double unit = std::pow(10.0, std::floor(std::log10(b.longest)) - 1);
    RUNPAR.DEL = std::floor(b.longest / unit) * unit;
    encounter::ListedPlaces sink;
    run_like_ephem(cowell ? kCowlsRun : kEnckeRun, ref[0], epoch, lines.front(), NPOS, sink);
    ASSERT_EQ(sink.places.size(), lines.size());
    double worst = 0;
    for (std::int32_t i = 1; i <= NPOS + 1; ++i) {
      const double d = reference_orbit::arcsec_between(
          reference_orbit::position(sink.places.at(i)),
          reference_orbit::position(ref[static_cast<std::size_t>(i)]),
          sink.seen_from(POSNS.TJD(i)));
      EXPECT_LT(d, 1.0) << "line " << i << " at DEL " << RUNPAR.DEL;
      worst = std::max(worst, d);
    }
    std::printf("%s, %s: %.2g AU, DEL %.2g, worst line %.3f\"\n", c.name,
                cowell ? "COWELL" : "ENCKE", b.passage.distance, RUNPAR.DEL, worst);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FastPassages,
    testing::Values(FastPassage{"Earth40Kms", {3, 2459300.5, 1e-4, 40, 160, 9, 331}},
                    FastPassage{"Moon10Kms", {10, 2460841.5, 1e-4, 10, 60, -30, 45}},
                    FastPassage{"Moon40Kms", {10, 2460841.5, 1e-4, 40, 20, 25, 35}},
                    FastPassage{"Venus15Kms", {2, 2461000.5, 1e-4, 15, 60, 20, 45}},
                    FastPassage{"Mercury20Kms", {1, 2461300.5, 1e-4, 20, 160, 23, 157}},
                    FastPassage{"Mars10Kms", {4, 2459200.5, 1e-4, 10, 60, 20, 45}},
                    FastPassage{"Mars20Kms", {4, 2459200.5, 1e-4, 20, 20, 33, 347}}),
    [](const testing::TestParamInfo<FastPassage>& i) { return std::string(i.param.name); });

}  // namespace
