// RKD where every step is short: comets through perihelia of 0.005 to 0.3
// AU, under the Sun alone against the exact conic solution and with the
// DE405 bodies against ENCKE at steps fine enough to be exact here, and
// Apophis through its approach to the Earth of 2029 April 13 against ENCKE.
//
// What is compared is the integration: the state each method hands to the
// listing for a listed time, carried to that time by the test itself (under
// the Sun alone by nothing, the state of the step is compared at the step's
// own date; with the bodies by fine RK7 steps of the full force), not by the
// listing's two-body motion, whose own error near a planet is not RKD's.
// Angles in seconds of arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "astcon.h"
#include "conic_solution.h"
#include "elements.h"
#include "encke.h"
#include "force.h"
#include "integration_checks.h"
#include "kepler.h"
#include "listing_sink.h"
#include "records.h"
#include "reference_orbit.h"
#include "rk.h"
#include "rkd.h"

namespace {

using namespace integration_checks;

constexpr double R = ASTCON::RADDEG;

// Comets as kestle makes them: perihelion 2023 Feb 25.0, peri 30, node 40,
// inc 50 (degrees); and a Kreutz sungrazer with the angles of C/2011 W3
// (Lovejoy), perihelion 2011 December 16.0.
constexpr JulianDate kPerihelion = 2460000.5;
ElementSet comet(double q, double e) {
  return {e, 50 / R, 40 / R, 30 / R, q, kPerihelion};
}
constexpr JulianDate kLovejoyPerihelion = 2455911.5;
const ElementSet kLovejoyLike{0.99993,    134.355 / R, 326.368 / R,
                              53.550 / R, 0.0055,      kLovejoyPerihelion};

// For each listed time, the state of the step that served it and that step's
// date (the listing window's rule), or, with `carry`, that state carried to
// the listed time by 8 equal RK7 steps of FORCE1 (Mercury included, as in
// RKD and ENCKE): an eighth of a step or less, some 0.003 day near the
// Earth, where Apophis turns round it within a few hours.
class StepStates : public ListingSink {
 public:
  struct Entry {
    JulianDate t;
    StateVector s;
  };
  explicit StepStates(bool carry = false) : carry_(carry) {}

  void fill(const StateVector& s, JulianDate t, double del, std::int32_t& COUNT) override {
    while (COUNT <= kGridSize && std::fabs(t - POSNS.TJD(COUNT)) < del) {
      entries.push_back(carry_ ? Entry{POSNS.TJD(COUNT), carried(s, t, POSNS.TJD(COUNT))}
                               : Entry{t, s});
      ++COUNT;
    }
  }
  void save(const StateVector&, JulianDate, const Text<30>&) override {}

  std::vector<Entry> entries;

 private:
  static StateVector carried(StateVector s, JulianDate t, JulianDate to) {
    constexpr int n = 8;
    for (int k = 0; k < n; ++k) RK7(s, t + (to - t) * k / n, t + (to - t) * (k + 1) / n, FORCE1);
    return s;
  }
  bool carry_;
};

// The angle between the positions of two states seen from `from`, arcsec.
double arcsec(const StateVector& a, const StateVector& b, const reference_orbit::Vec3& from) {
  return reference_orbit::arcsec_between(reference_orbit::position(a), reference_orbit::position(b),
                                         from);
}

// RKD as the ephemeris program starts it, from s0 at the epoch through the
// listing already laid in POSNS.TJD(1 to NPOS + 1).
void run_rkd(const StateVector& s0, JulianDate epoch, std::int32_t NPOS, ListingSink& sink,
             const AccelerationFn& step_force = FORCE1, const AccelerationFn& start_force = FORCE) {
  double H = 0;
  START_RKD(s0.x, s0.y, s0.z, epoch, POSNS.TJD(1) >= epoch ? 3.0 : -3.0, H, start_force);
  RKDINT(s0, epoch, NPOS, H, sink, step_force, start_force);
}

// ---------------------------------------------------------------- Sun alone

// The conic solution is the reference below: after many revolutions, and
// far out on a hyperbola, it agrees with KEPLER carried from perihelion.
// (Its Newton passes started from Barker's anomaly once lost the root after
// a revolution: 2 AU off for q 0.05, e 0.96 at the first date.)
TEST(RkdNearTheSun, ConicSolutionAgreesWithKeplerAfterManyRevolutions) {
  reset_records();
  struct Case {
    double q, e, days;  // days after perihelion
  };
  for (const Case& c :
       {Case{0.05, 0.96, 719.7953323978}, Case{0.005, 0.9, 730.5}, Case{0.01, 0.99, 365.25},
        Case{0.3, 0.9, -2000}, Case{0.005, 1.05, 730.5}, Case{0.02, 1.0, -730.5}}) {
    SCOPED_TRACE("q " + std::to_string(c.q) + " e " + std::to_string(c.e) + ", " +
                 std::to_string(c.days) + " days");
    const ElementSet el = comet(c.q, c.e);
    StateVector want;
    KEPLER(testing_support::conic_state(el, el.tp), el.tp, want, el.tp + c.days);
    const StateVector got = testing_support::conic_state(el, el.tp + c.days);
    EXPECT_LT(distance(got, want), 1e-9 * std::hypot(want.x, want.y, want.z));
  }
}

// Comets of q 0.005 to 0.3 AU and e 0.9 to 1.05, the epoch at perihelion, a
// tenth of a day and 30 days before it, listed one and two years after the
// perihelion: the place seen from the Sun within 1" of the conic through the
// start state (q 0.01 and e 0.99, whose period is a year, is back at
// perihelion at both listed times and comes out worst, 0.23"). RKD's first
// steps there had an estimate of 0 and doubled, and the first non-zero
// estimates let the steps grow far beyond what the short passage allowed:
// up to 6e5" off (0.005 to 0.02 AU), 57" for q 0.1 and e 0.9.
TEST(RkdNearTheSun, CometsHoldTheConicThroughPerihelion) {
  struct Orbit {
    ElementSet el;
    const char* name;
  };
  std::vector<Orbit> orbits;
  for (const double q : {0.005, 0.01, 0.02, 0.1, 0.3})
    for (const double e : {0.9, 0.99, 1.0, 1.05}) orbits.push_back({comet(q, e), ""});
  orbits.push_back({kLovejoyLike, "C/2011 W3-like"});

  double worst = 0;
  for (const Orbit& o : orbits) {
    for (const double before : {0.0, 0.1, 30.0}) {
      const std::string what = std::string(o.name) + " q " + std::to_string(o.el.aq) + " e " +
                               std::to_string(o.el.e) + ", epoch " + std::to_string(before) +
                               " days before perihelion";
      SCOPED_TRACE(what);
      reset_records();
      const JulianDate epoch = o.el.tp - before;
      POSNS.TJD(1) = o.el.tp + 365.25;
      POSNS.TJD(2) = o.el.tp + 730.5;
      StepStates sink;
      run_rkd(testing_support::conic_state(o.el, epoch), epoch, 1, sink, sun_only, sun_only);
      ASSERT_EQ(sink.entries.size(), 2u);
      for (const StepStates::Entry& x : sink.entries) {
        const double d = arcsec(x.s, testing_support::conic_state(o.el, x.t), {0, 0, 0});
        EXPECT_LT(d, 1.0) << "on JD " << x.t;
        worst = std::max(worst, d);
      }
    }
  }
  std::printf("comets under the Sun alone: RKD within %.4f\" of the conic\n", worst);
  RecordProperty("worst_arcsec", std::to_string(worst));
}

// ---------------------------------------------------------------- DE405

class RkdCloseWithPlanets : public TenBodiesFromDe405 {};

// The listed times: n + 1 from `first`, `spacing` days apart.
void lay(JulianDate first, double spacing, std::int32_t n) {
  for (std::int32_t i = 1; i <= n + 1; ++i) POSNS.TJD(i) = first + spacing * (i - 1);
}

// ENCKE from s0 at T0 through the listing laid in POSNS.TJD(1 to NPOS + 1)
// (dates after T0), in legs: up to each date of `legs` with its own step,
// each leg started afresh from the state the last one reached, the last leg
// through the listing with the step `last_del`. So a fine step can cover a
// perihelion passage or an approach alone.
struct Leg {
  double end;  // days from `from`
  double DEL;
};
void run_encke(StateVector s, JulianDate T0, std::int32_t NPOS, JulianDate from,
               const std::vector<Leg>& legs, double last_del, ListingSink& sink) {
  std::vector<JulianDate> listing;
  for (std::int32_t i = 1; i <= NPOS + 1; ++i) listing.push_back(POSNS.TJD(i));
  for (const Leg& leg : legs) {
    if (from + leg.end <= T0) continue;
    POSNS.TJD(1) = from + leg.end;
    StepStates ignored;
    JulianDate TOUT = POSNS.TJD(1);
    ENCKE(s, T0, s, leg.DEL, 0, TOUT, ignored);
    T0 = TOUT;
  }
  for (std::int32_t i = 1; i <= NPOS + 1; ++i) POSNS.TJD(i) = listing[i - 1];
  JulianDate TOUT = POSNS.TJD(1);
  StateVector end;
  ENCKE(s, T0, end, last_del, NPOS, TOUT, sink);
}

// ENCKE's legs through a perihelion passage (ends in days from perihelion):
// 0.01 day up to a day before a perihelion of q 0.005 AU (5 days for q
// 0.02); to as long after it, steps of a three-hundredth of the passage's
// time scale q^1.5 sqrt(2) / k (1e-4 and 5e-4 day); then 0.002 day to 10
// days after it; for q 0.1, 0.002 day (a thousandth) to 10 days after it and
// 0.01 day to 40 days; 0.05 day from there on. Halving or quartering every
// step moves the places a year and two on by 0.001" at most (measured).
const std::vector<Leg> kSungrazerLegs = {{-1, 0.01}, {1, 1e-4}, {10, 0.002}};
const std::vector<Leg> kQ002Legs = {{-5, 0.01}, {5, 5e-4}, {10, 0.002}};
const std::vector<Leg> kQ01Legs = {{10, 0.002}, {40, 0.01}};

struct PlanetCase {
  const char* name;
  ElementSet el;
  double before;  // days from the epoch to perihelion
  const std::vector<Leg>* legs;
};

void PrintTo(const PlanetCase& c, std::ostream* os) {
  *os << c.name;
}

class RkdCometsWithPlanets : public RkdCloseWithPlanets,
                             public testing::WithParamInterface<PlanetCase> {};

// With the ten bodies, comets of the table above where RKD was off by 11" to
// 11000" a year or two on, against ENCKE in the legs above: the place seen
// from the Sun within 1" of it one and two years after perihelion.
TEST_P(RkdCometsWithPlanets, AgreeWithFineEncke) {
  if (!have_file()) GTEST_SKIP() << "no planetary file " << kDe405;
  const PlanetCase& c = GetParam();
  const JulianDate epoch = c.el.tp - c.before;
  const StateVector s0 = testing_support::conic_state(c.el, epoch);
  lay(c.el.tp + 365.25, 365.25, 1);
  StepStates rkd(true), encke(true);
  run_rkd(s0, epoch, 1, rkd);
  run_encke(s0, epoch, 1, c.el.tp, *c.legs, 0.05, encke);
  ASSERT_EQ(rkd.entries.size(), 2u);
  ASSERT_EQ(encke.entries.size(), 2u);
  double worst = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    const double d = arcsec(rkd.entries[i].s, encke.entries[i].s, {0, 0, 0});
    EXPECT_LT(d, 1.0) << "on JD " << rkd.entries[i].t;
    worst = std::max(worst, d);
  }
  std::printf("%s: RKD within %.4f\" of ENCKE\n", c.name, worst);
  RecordProperty("worst_arcsec", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RkdCometsWithPlanets,
    testing::Values(PlanetCase{"Q01E09AtPerihelion", comet(0.1, 0.9), 0, &kQ01Legs},
                    PlanetCase{"Q01E09TenthOfADayBefore", comet(0.1, 0.9), 0.1, &kQ01Legs},
                    PlanetCase{"Q002E1TenthOfADayBefore", comet(0.02, 1.0), 0.1, &kQ002Legs},
                    PlanetCase{"Q0005E105ThirtyDaysBefore", comet(0.005, 1.05), 30,
                               &kSungrazerLegs},
                    PlanetCase{"LovejoyLikeAtPerihelion", kLovejoyLike, 0, &kSungrazerLegs}),
    [](const testing::TestParamInfo<PlanetCase>& i) { return std::string(i.param.name); });

// ENCKE through the listing laid in POSNS.TJD(1 to NPOS + 1) in two runs:
// its first k entries (1 to NPOS + 1) with the step DEL1 from s0 at T0, the
// others, if any, with the step DEL2 from the state at which the first run
// ended.
void run_encke_in_two(const StateVector& s0, JulianDate T0, std::int32_t NPOS, std::int32_t k,
                      double DEL1, double DEL2, ListingSink& sink) {
  std::vector<JulianDate> listing;
  for (std::int32_t i = 1; i <= NPOS + 1; ++i) listing.push_back(POSNS.TJD(i));
  StateVector s1;
  JulianDate T1 = POSNS.TJD(1);
  ENCKE(s0, T0, s1, DEL1, k - 1, T1, sink);
  if (k == NPOS + 1) return;
  for (std::int32_t i = 1; i <= NPOS + 1 - k; ++i) POSNS.TJD(i) = listing[k + i - 1];
  StateVector s2;
  JulianDate T2 = POSNS.TJD(1);
  ENCKE(s1, T1, s2, DEL2, NPOS - k, T2, sink);
  for (std::int32_t i = 1; i <= NPOS + 1; ++i) POSNS.TJD(i) = listing[i - 1];
}

// (99942) Apophis, MPCORB elements of epoch 2019 July 2.0 TT (K1972): M
// 236.64021, peri 126.67983, node 204.05444, i 3.33690 (deg), e 0.1914724,
// n 1.11235295 deg/day, a 0.9225169 AU. It passes the Earth at 38000 km on
// 2029 April 13 near 21.8 h.
constexpr JulianDate kApophisEpoch = 2458666.5;
const ElementSet kApophis{0.1914724,     3.33690 / R, 204.05444 / R,
                          126.67983 / R, 0.9225169,   kApophisEpoch - 236.64021 / 1.11235295};

// Apophis's state on 2029 March 1.0, six weeks before its approach: the
// elements carried there by the tests' own reference orbit. RKD and ENCKE
// both start from it, so that the ten years before the approach, which the
// approach magnifies (from the 2019 epoch the two lie up to 1.4" apart in
// 2029 December, each carried exactly to the listed times), stay out of the
// comparison.
constexpr JulianDate kApophisStart = 2462196.5;
StateVector apophis_start() {
  StateVector at_epoch;
  ELEM2XV(kApophis, kApophisEpoch, 0, at_epoch);
  reference_orbit::Orbit orbit(reference_orbit::Bodies{true, 10});
  return orbit.carry(at_epoch, kApophisEpoch, kApophisStart, 0.25);
}

struct ApophisListing {
  const char* name;
  JulianDate first;
  double spacing;  // days
  std::int32_t NPOS;
  std::int32_t fine;  // entries listed by ENCKE with DEL 0.0025, the others with 0.02
};

void PrintTo(const ApophisListing& l, std::ostream* os) {
  *os << l.name;
}

class RkdApophis : public RkdCloseWithPlanets,
                   public testing::WithParamInterface<ApophisListing> {};

// Apophis through its approach and 16 months on, seen from the Earth: RKD
// within 2" of ENCKE at DEL 0.0025 (which agrees with DEL 0.00125 and 0.005 to
// 0.0003" here), hourly through April 13 and 14 and daily to 2030 August 13.
// From May 1, 18 days after the approach, ENCKE takes 0.02 day, which moves
// nothing by 0.0001" and saves three quarters of its steps. Before, RKD
// stepped over the approach with a step of 5 days and lay up to 27" off on
// those two days, 118" over the 16 months.
TEST_P(RkdApophis, ThroughItsApproachAgreesWithEncke) {
  if (!have_file()) GTEST_SKIP() << "no planetary file " << kDe405;
  const ApophisListing& l = GetParam();
  const StateVector s0 = apophis_start();
  lay(l.first, l.spacing, l.NPOS);
  StepStates rkd(true), encke(true);
  run_rkd(s0, kApophisStart, l.NPOS, rkd);
  run_encke_in_two(s0, kApophisStart, l.NPOS, l.fine, 0.0025, 0.02, encke);
  ASSERT_EQ(rkd.entries.size(), static_cast<std::size_t>(l.NPOS + 1));
  ASSERT_EQ(encke.entries.size(), rkd.entries.size());
  double worst = 0;
  for (std::size_t i = 0; i < rkd.entries.size(); ++i) {
    const double d = arcsec(rkd.entries[i].s, encke.entries[i].s, earth(rkd.entries[i].t));
    EXPECT_LT(d, 2.0) << "on JD " << rkd.entries[i].t;
    worst = std::max(worst, d);
  }
  std::printf("Apophis, %s: RKD within %.3f\" of ENCKE\n", l.name, worst);
  RecordProperty("worst_arcsec", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(
    Listings, RkdApophis,
    testing::Values(ApophisListing{"HourlyApril13And14", 2462239.5, 1.0 / 24, 48, 49},
                    ApophisListing{"DailyApril14To2030August13", 2462240.5, 1.0, 486, 17}),
    [](const testing::TestParamInfo<ApophisListing>& i) { return std::string(i.param.name); });

}  // namespace
