// The RKD method: its step, its proposal of the next step and its first-step
// estimate under the Sun alone against KEPLER, the two-phase drive through
// listings that begin at, after and before the epoch or at a close perihelion
// (every entry filled, the run ending), the element files, the stops of a
// collapsing step, and, with the DE405 file, the accuracy against the tests'
// own reference orbit, the element files read back, and the switch to mean
// planets in the middle of a run.
#include "rkd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "astcon.h"
#include "calendar.h"
#include "celem.h"
#include "console_script.h"
#include "elefile.h"
#include "elements.h"
#include "integration_checks.h"
#include "jplread.h"
#include "kepler.h"
#include "plephx.h"
#include "program_run.h"
#include "records.h"
#include "reference_orbit.h"
#include "stop.h"

namespace {

namespace fs = std::filesystem;

using namespace integration_checks;

constexpr double R = ASTCON::RADDEG;
constexpr double k = ASTCON::GAUSSK;

double radius(const StateVector& s) {
  return std::hypot(s.x, s.y, s.z);
}

// RKD steps under the Sun alone from t0 until t1 is passed, each of the
// length the last one proposed; returns the error against KEPLER at the
// date reached, and the number of steps.
struct March {
  double error = 0;
  int steps = 0;
};
March march(const StateVector& s0, JulianDate t0, JulianDate t1) {
  double h = 0;
  START_RKD(s0.x, s0.y, s0.z, t0, t1 - t0, h, sun_only);
  StateVector s = s0;
  JulianDate t = t0;
  March m;
  while ((t1 - t) * h > 0) {
    double next = 0;
    RKD(s, t, t + h, next, sun_only);
    t += h;
    h = next;
    ++m.steps;
  }
  StateVector want;
  KEPLER(s0, t0, want, t);
  m.error = distance(s, want);
  return m;
}

// ---------------------------------------------------------------- the step

struct MarchCase {
  const char* name;
  const ElementSet* el;
  std::int32_t form;
  JulianDate t0, t1;
  double max_err;  // AU
};

void PrintTo(const MarchCase& c, std::ostream* os) {
  *os << c.name;
}

class RkdMarch : public testing::TestWithParam<MarchCase> {
 protected:
  void SetUp() override { reset_records(); }
};

// With its own step control the method follows the two-body orbit over
// many steps, forwards and backwards, through a comet's perihelion too.
TEST_P(RkdMarch, FollowsKepler) {
  const MarchCase& c = GetParam();
  const March m = march(at(*c.el, c.form, c.t0), c.t0, c.t1);
  EXPECT_LT(m.error, c.max_err) << m.steps << " steps";
  EXPECT_GT(m.steps, 50);
}

INSTANTIATE_TEST_SUITE_P(
    SunAlone, RkdMarch,
    testing::Values(MarchCase{"MainBelt40Years", &kMainBelt, 0, kT0, kT0 + 14610, 1e-10},
                    MarchCase{"MainBeltBackwards", &kMainBelt, 0, kT0, kT0 - 3000, 1e-10},
                    MarchCase{"CometThroughPerihelion", &kComet, 1, kT0 - 200, kT0 + 200, 1e-10}),
    [](const testing::TestParamInfo<MarchCase>& i) { return std::string(i.param.name); });

TEST(RkdStep, ThereAndBackReturnsTheStart) {
  reset_records();
  for (const double h : {20.0, -20.0}) {
    const StateVector s0 = at(kMainBelt, 0, kT0);
    StateVector s = s0;
    double next = 0;
    RKD(s, kT0, kT0 + h, next, sun_only);
    RKD(s, kT0 + h, kT0, next, sun_only);
    EXPECT_LT(distance(s, s0), 1e-13) << "h = " << h;
    EXPECT_LT(std::hypot(s.vx - s0.vx, s.vy - s0.vy, s.vz - s0.vz), 1e-13) << "h = " << h;
  }
}

// The proposal follows the orbit: short at perihelion, long far from it.
TEST(RkdStep, ProposalShrinksNearPerihelionAndGrowsAway) {
  reset_records();
  JulianDate t = kT0 - 300;
  StateVector s = at(kComet, 1, t);
  double h = 0;
  START_RKD(s.x, s.y, s.z, t, 1.0, h, sun_only);
  double first = 0, at_perihelion = 0, last = 0, r_min = 1e9;
  while (t < kT0 + 300) {
    double next = 0;
    RKD(s, t, t + h, next, sun_only);
    t += h;
    h = next;
    if (first == 0) first = h;
    if (radius(s) < r_min) {
      r_min = radius(s);
      at_perihelion = h;
    }
    last = h;
  }
  EXPECT_NEAR(r_min, 0.5, 0.01);
  // 300 days from perihelion the comet is some 3 AU out.
  EXPECT_GT(radius(s), 2.5);
  EXPECT_LT(at_perihelion, first / 5);
  EXPECT_LT(at_perihelion, last / 5);
}

// A uniform field makes stages 8 and 9 alike (no error estimate): the
// proposal is the step just taken lengthened by the zero-error factor. A
// step of zero length changes nothing and proposes 0. VRKD keeps the start
// velocity.
TEST(RkdStep, ZeroErrorAndZeroLength) {
  reset_records();
  const AccelerationFn uniform = [](double, double, double, double S, double& ax, double& ay,
                                    double& az, JulianDate) {
    ax = -0.1 * S * S;
    ay = 0;
    az = 0;
  };
  const StateVector s0{1, 2, 3, 0.5, 0.25, -0.125};
  StateVector s = s0;
  double next = 0;
  RKD(s, kT0, kT0 + 7.5, next, uniform);
  EXPECT_EQ(next, kRkdZeroErrorGrowth * 7.5);
  EXPECT_EQ(OBJECT.VRKD, (std::array<double, 3>{0.5, 0.25, -0.125}));
  // Exact for a uniform field: x = x0 + v t + a t^2 / 2.
  const double hk = 7.5 * k;
  EXPECT_NEAR(s.x, 1 + 0.5 * hk - 0.05 * hk * hk, 1e-15);
  EXPECT_NEAR(s.vx, 0.5 - 0.1 * hk, 1e-15);

  s = s0;
  RKD(s, kT0, kT0, next, sun_only);
  EXPECT_EQ(next, 0.0);
  EXPECT_EQ(s.x, s0.x);
  EXPECT_EQ(s.vz, s0.vz);
}

// The proposal of one step, worked out from the stage accelerations that
// the step asked for: stage 9 is taken at the new position XN, the lower-
// order position is XL = XN + HK^2 (F9 - F8) / 20, the estimate ERR the
// largest 0.05 |HK^2 (XN - XL)| over the axes. With ERR > 0 the proposal is
// 0.9 HK (1e-16 / ERR)^(1/7) in days, bit for bit, unless the position
// estimate D, the largest |XN - XL|, lies so far above kRkdShortStepTol of the
// distance |XN| from the Sun that 0.9 HK (5e-14 |XN| / D)^(1/7) is
// shorter: on a short step, where the first form lets D grow as 1/h^2,
// that bound sizes the step. With ERR = 0 (the two positions alike to their
// rounding, here from steps short for their orbit) a step
// kRkdZeroErrorGrowth times longer in the step's direction: the same step
// proposed again would hold a run at that length.
struct ProposalCase {
  const char* name;
  const ElementSet* el;
  std::int32_t form;
  JulianDate t0;
  double h;       // days
  bool zero_err;  // the estimate comes out 0
  bool bounded;   // the bound on D sizes the next step
};

void PrintTo(const ProposalCase& c, std::ostream* os) {
  *os << c.name;
}

class RkdProposal : public testing::TestWithParam<ProposalCase> {
 protected:
  void SetUp() override { reset_records(); }
};

// A comet of q = 0.0055 AU, e = 0.99993 (the angles near C/2011 W3's) at
// perihelion at kT0.
const ElementSet kSungrazer{0.99993, 2.34, 5.70, 0.93, 0.0055, kT0};

TEST_P(RkdProposal, FollowsTheErrorEstimate) {
  const ProposalCase& c = GetParam();
  struct Stage {
    double x, y, z, ax, ay, az;
  };
  std::vector<Stage> stages;
  const AccelerationFn watched = [&](double x, double y, double z, double S, double& ax, double& ay,
                                     double& az, JulianDate T) {
    sun_only(x, y, z, S, ax, ay, az, T);
    stages.push_back({x, y, z, ax, ay, az});
  };
  StateVector s = at(*c.el, c.form, c.t0);
  const JulianDate t1 = c.t0 + c.h;
  double next = 0;
  RKD(s, c.t0, t1, next, watched);
  ASSERT_EQ(stages.size(), 9u);
  const Stage& f8 = stages[7];
  const Stage& f9 = stages[8];
  EXPECT_TRUE(f9.x == s.x && f9.y == s.y && f9.z == s.z) << "stage 9 is not at the new position";
  const double h = t1 - c.t0;
  const double HK = h * k, HK2 = HK * HK;
  double err = 0, D = 0;
  for (const auto& [xn, a8, a9] :
       {std::array<double, 3>{s.x, f8.ax, f9.ax}, std::array<double, 3>{s.y, f8.ay, f9.ay},
        std::array<double, 3>{s.z, f8.az, f9.az}}) {
    const double xl = xn + HK2 * (a9 - a8) / 20;
    err = std::max(err, 0.05 * std::fabs(HK2 * (xn - xl)));
    D = std::max(D, std::fabs(xn - xl));
  }
  ASSERT_EQ(err == 0, c.zero_err) << "ERR " << err;
  if (c.zero_err) {
    EXPECT_EQ(next, kRkdZeroErrorGrowth * h);
    EXPECT_GT(next / h, 1.0);
  } else {
    const double by_err = 0.9 * HK * std::pow(1e-16 / err, 0.14285714285714285) / k;
    const double by_d =
        0.9 * HK * std::pow(kRkdShortStepTol * radius(s) / D, 0.14285714285714285) / k;
    EXPECT_EQ(std::fabs(by_d) < std::fabs(by_err), c.bounded);
    EXPECT_EQ(next, c.bounded ? by_d : by_err);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SunAlone, RkdProposal,
    testing::Values(ProposalCase{"MainBelt20Days", &kMainBelt, 0, kT0, 20.0, false, false},
                    ProposalCase{"MainBelt20DaysBackwards", &kMainBelt, 0, kT0, -20.0, false,
                                 false},
                    // START_RKD's first step for Ceres at perihelion, about the shortest
                    // of a main-belt run: still sized by ERR alone.
                    ProposalCase{"MainBelt8Days", &kMainBelt, 0, kT0 - 120, 7.6, false, false},
                    ProposalCase{"MainBeltHalfDay", &kMainBelt, 0, kT0, 0.5, true, false},
                    ProposalCase{"MainBeltHalfDayBackwards", &kMainBelt, 0, kT0, -0.5, true, false},
                    ProposalCase{"CometAtPerihelion", &kComet, 1, kT0, 1.0, false, true},
                    ProposalCase{"CometAtPerihelionBackwards", &kComet, 1, kT0, -1.0, false, true},
                    // At a perihelion of 0.0055 AU: the estimate is seen at 0.001 day
                    // and vanishes at the first step's 1e-5 day.
                    ProposalCase{"SungrazerMilliday", &kSungrazer, 1, kT0, 1e-3, false, true},
                    ProposalCase{"SungrazerFirstStep", &kSungrazer, 1, kT0, 1e-5, true, false}),
    [](const testing::TestParamInfo<ProposalCase>& i) { return std::string(i.param.name); });

// RKDX is the same step with FORCE; RKD takes FORCE1.
TEST(RkdStep, TwinStepsDifferByMercuryAlone) {
  reset_records();
  reset_mean_elements();
  PLNSRC.IMEAN = 1;
  load_masses(8);
  CELEM(kT0);
  const StateVector s0 = at(kMainBelt, 0, kT0);
  StateVector a = s0, b = s0, c = s0, d = s0;
  double ha = 0, hb = 0, hc = 0, hd = 0;
  RKD(a, kT0, kT0 + 5, ha);
  RKD(b, kT0, kT0 + 5, hb, FORCE1);
  RKDX(c, kT0, kT0 + 5, hc);
  RKD(d, kT0, kT0 + 5, hd, FORCE);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(ha, hb);
  EXPECT_EQ(c.x, d.x);
  EXPECT_EQ(hc, hd);
  EXPECT_NE(a.x, c.x);
}

// ---------------------------------------------------------------- START_RKD

// The first step takes the sign of HDIR, whatever its size.
TEST(StartRkd, StepHasTheSignOfTheDirection) {
  reset_records();
  const StateVector s = at(kMainBelt, 0, kT0);
  double forward = 0;
  START_RKD(s.x, s.y, s.z, kT0, 3.0, forward, sun_only);
  EXPECT_GT(forward, 0.0);
  EXPECT_LT(forward, 100.0);
  for (const double hdir : {-3.0, 1e-300, -1e300, 3.0}) {
    double h = 0;
    START_RKD(s.x, s.y, s.z, kT0, hdir, h, sun_only);
    EXPECT_EQ(h, std::copysign(forward, hdir)) << "HDIR " << hdir;
  }
  double h = 0;
  EXPECT_THROW(START_RKD(s.x, s.y, s.z, kT0, 0.0, h, sun_only), std::invalid_argument);
}

// A position within 1e-10 AU of the Sun has a squared scaled norm of at
// most 1e-10: the trial step is then 1e-6 (Gaussian units, here in days),
// as the date of the second evaluation shows.
TEST(StartRkd, TinyPositionTakesTheFallbackTrialStep) {
  reset_records();
  std::vector<JulianDate> dates;
  const AccelerationFn watched = [&](double x, double y, double z, double S, double& ax, double& ay,
                                     double& az, JulianDate T) {
    dates.push_back(T);
    sun_only(x, y, z, S, ax, ay, az, T);
  };
  double h = 0;
  START_RKD(1e-11, 0, 0, kT0, -3.0, h, watched);
  ASSERT_EQ(dates.size(), 2u);
  EXPECT_EQ(dates[0], kT0);
  EXPECT_EQ(dates[1], kT0 - 1e-6);
  EXPECT_LT(h, 0.0);
}

// ---------------------------------------------------------------- RKDINT

// What the ephemeris program's listing does with each step, done here by the
// same window rule and by KEPLER (a copy that records what it is given).
class RecordingSink : public ListingSink {
 public:
  struct Fill {
    JulianDate t;
    double del;
    std::int32_t count_before;
  };
  struct Save {
    StateVector s;
    JulianDate t;
    std::string name;
  };

  void fill(const StateVector& s, JulianDate t, double del, std::int32_t& COUNT) override {
    fills.push_back({t, del, COUNT});
    while (COUNT <= kGridSize && std::fabs(t - POSNS.TJD(COUNT)) < del) {
      StateVector e;
      SEL_ORB(s, t, e, POSNS.TJD(COUNT), OBJECT.ICOMET);
      entries[COUNT] = e;
      ++COUNT;
    }
  }
  void save(const StateVector& s, JulianDate t, const Text<30>& name) override {
    saves.push_back({s, t, std::string(name.trimmed())});
    if (real_files) SAVE_ELE(s, t, name);
  }

  std::vector<Fill> fills;
  std::map<std::int32_t, StateVector> entries;
  std::vector<Save> saves;
  bool real_files = false;
};

// The listed times: NPOS + 1 entries from `first`, `spacing` days apart.
void lay_grid(JulianDate first, double spacing, std::int32_t NPOS) {
  for (std::int32_t i = 1; i <= NPOS + 1; ++i) POSNS.TJD(i) = first + spacing * (i - 1);
}

struct RunCase {
  const char* name;
  const ElementSet* el;
  std::int32_t form;
  JulianDate epoch, first;
  double spacing;  // days
  std::int32_t NPOS;
  double first_step;  // 0: START_RKD's; else this step, signed towards the first listed time
  bool carried;       // an entry lay a whole step behind: the run carried the state to it
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

class RkdRun : public testing::TestWithParam<RunCase> {
 protected:
  void SetUp() override {
    reset_records();
    FILES.STFILE = "";
    FILES.ENDFIL = "";
  }
  // Runs RKDINT under the Sun alone; the first step as the ephemeris
  // program's dispatch gives it.
  void run(const RunCase& c, RecordingSink& sink) {
    OBJECT.ICOMET = c.form;
    lay_grid(c.first, c.spacing, c.NPOS);
    s0 = at(*c.el, c.form, c.epoch);
    double H = c.first_step;
    if (H == 0) START_RKD(s0.x, s0.y, s0.z, c.epoch, c.first >= c.epoch ? 3.0 : -3.0, H, sun_only);
    carries = 0;
    const AccelerationFn counted = [this](double x, double y, double z, double S, double& ax,
                                          double& ay, double& az, JulianDate T) {
      ++carries;
      sun_only(x, y, z, S, ax, ay, az, T);
    };
    RKDINT(s0, c.epoch, c.NPOS, H, sink, sun_only, counted);
  }
  // Runs c, whose first listed time lies a whole step behind the state
  // after phase 1: the first fill comes from the state carried back to it,
  // and every entry is filled and agrees with the two-body orbit.
  void run_carried_back(const RunCase& c) {
    RecordingSink sink;
    run(c, sink);
    ASSERT_EQ(sink.entries.size(), static_cast<std::size_t>(c.NPOS + 1));
    EXPECT_EQ(sink.fills.front().t, c.first) << "the first fill comes from the carried state";
    for (std::int32_t i = 1; i <= c.NPOS + 1; ++i) {
      StateVector want;
      KEPLER(s0, c.epoch, want, POSNS.TJD(i));
      EXPECT_LT(distance(sink.entries.at(i), want), 1e-9) << "entry " << i;
    }
  }
  StateVector s0;
  int carries = 0;  // evaluations of the element files' RK7 steps
};

// Every entry 1 to NPOS + 1 is filled once, in order, from a state within
// one step of it, and agrees with the two-body orbit; the run ends.
TEST_P(RkdRun, FillsEveryEntryAndEnds) {
  const RunCase& c = GetParam();
  RecordingSink sink;
  run(c, sink);
  ASSERT_EQ(sink.entries.size(), static_cast<std::size_t>(c.NPOS + 1));
  for (std::int32_t i = 1; i <= c.NPOS + 1; ++i) {
    StateVector want;
    KEPLER(s0, c.epoch, want, POSNS.TJD(i));
    EXPECT_LT(distance(sink.entries.at(i), want), 1e-9) << "entry " << i;
  }
  // Entries are filled once: COUNT rises by the entries of each call.
  for (std::size_t n = 1; n < sink.fills.size(); ++n)
    EXPECT_GE(sink.fills[n].count_before, sink.fills[n - 1].count_before);
  bool carried = false;
  for (const auto& f : sink.fills)
    for (std::int32_t i = 1; i <= c.NPOS + 1; ++i) carried = carried || f.t == POSNS.TJD(i);
  EXPECT_EQ(carried, c.carried);
  EXPECT_TRUE(sink.saves.empty());
}

INSTANTIATE_TEST_SUITE_P(
    SunAlone, RkdRun,
    testing::Values(
        RunCase{"EpochBeforeTheListing", &kMainBelt, 0, kT0, kT0 + 1000.5, 3, 40, 0, false},
        // The first step, as estimated, passes the first listed time by
        // less than the step after it: the entry lies in that step's window.
        RunCase{"EpochAtTheFirstListedTime", &kMainBelt, 0, kT0, kT0, 1, 40, 0, false},
        // A first step of 60 days, far too long for the orbit (its estimate
        // some 1e5 times the tolerance), is taken again from the epoch with
        // the step it proposes: the entry lies in the window that follows.
        RunCase{"EpochAtTheFirstListedTimeLongFirstStep", &kMainBelt, 0, kT0, kT0, 1, 40, 60.0,
                false},
        RunCase{"EpochAfterTheListing", &kMainBelt, 0, kT0, kT0 - 1000.5, 3, 40, 0, false},
        RunCase{"ListedTimesDecrease", &kMainBelt, 0, kT0, kT0 + 400, -30, 12, 0, true},
        RunCase{"NoLines", &kMainBelt, 0, kT0, kT0 + 100, 1, 0, 0, false}),
    [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

// Backwards towards a comet's perihelion the steps shrink: with the first
// listed time placed (from a dry run of the same steps) between the next
// proposal and the last step below where phase 1 stops, the next forward
// window no longer reaches it. The state is carried back to it, and every
// entry is filled.
TEST_F(RkdRun, BackwardPhaseOneLeavingTheFirstEntryBehind) {
  const JulianDate epoch = kT0 + 150;
  const StateVector s = at(kComet, 1, epoch);
  double H = 0;
  START_RKD(s.x, s.y, s.z, epoch, -3.0, H, sun_only);
  StateVector dry = s;
  JulianDate t = epoch;
  double h = H, next = 0;
  for (int n = 0;; ++n) {
    ASSERT_LT(n, 1000) << "no step shrinks";
    RKD(dry, t, t + h, next, sun_only);
    t += h;
    if (std::fabs(next) < std::fabs(h)) break;
    h = next;
  }
  // Phase 1 stops at t: the first listed time lies between |next| and |h|
  // below it.
  const JulianDate first = t - (std::fabs(next) + std::fabs(h)) / 2;
  run_carried_back({"", &kComet, 1, epoch, first, 0.25, 8, H, true});
}

// A first step whose estimate lies just within the tolerance is kept, and
// its proposal may still be shorter than itself (by up to the safety factor
// 0.9): the epoch lying at the first listed time, that entry is then a
// whole step behind the state. Such a step (found by a dry run of single
// steps from the epoch) is kept, the state is carried back to the entry,
// and every entry is filled.
TEST_F(RkdRun, FirstStepKeptThoughLongerThanTheNext) {
  const StateVector s = at(kMainBelt, 0, kT0);
  double H = 0;
  for (double h = 10; h < 30 && H == 0; h += 0.01) {
    StateVector dry = s;
    double next = 0;
    RKD(dry, kT0, kT0 + h, next, sun_only);
    if (next >= 0.9 * h && next < 0.99 * h) H = h;
  }
  ASSERT_GT(H, 0.0) << "no such first step";
  run_carried_back({"", &kMainBelt, 0, kT0, kT0, 1, 10, H, true});
}

// A comet started at a perihelion of 0.01 AU (e = 0.999) and listed two years
// on, forwards and backwards. Its first step, some 6e-5 day, has an error
// estimate of 0; steps that kept that length would take ten million of them
// to the run's stop (minutes with the planets), which the budget of 100000
// here catches at once. The steps grow, and the run ends after 149 steps
// (148 backwards), its distance from the Sun within 1e-11 of the two-body
// orbit's (measured; checked to 1e-9; the direction is checked in
// rkd_close_test.cpp). With ICOMET 0 the entries are carried by KEPLER: the
// near-parabolic carry is the two-body library's, not tested here.
TEST_F(RkdRun, CometFromAPerihelionOf001AuFinishes) {
  struct TooManySteps {};
  const ElementSet comet{0.999, 0.4, 1.2, 2.1, 0.01, kT0};
  OBJECT.ICOMET = 0;
  for (const double years : {2.0, -2.0}) {
    SCOPED_TRACE(std::to_string(years) + " years");
    lay_grid(kT0 + years * 365.25, 1, 30);
    s0 = at(comet, 1, kT0);
    double H = 0;
    START_RKD(s0.x, s0.y, s0.z, kT0, years > 0 ? 3.0 : -3.0, H, sun_only);
    std::int64_t evaluations = 0;
    const AccelerationFn budgeted = [&](double x, double y, double z, double S, double& ax,
                                        double& ay, double& az, JulianDate T) {
      if (++evaluations > 9 * 100'000) throw TooManySteps{};
      sun_only(x, y, z, S, ax, ay, az, T);
    };
    RecordingSink sink;
    ASSERT_NO_THROW(RKDINT(s0, kT0, 30, H, sink, budgeted, sun_only));
    EXPECT_LT(evaluations / 9, 1000);
    ASSERT_EQ(sink.entries.size(), 31u);
    for (std::int32_t i = 1; i <= 31; ++i) {
      StateVector want;
      KEPLER(s0, kT0, want, POSNS.TJD(i));
      EXPECT_NEAR(radius(sink.entries.at(i)) / radius(want), 1.0, 1e-9) << "entry " << i;
    }
  }
}

TEST_F(RkdRun, ZeroFirstStepDoesNothing) {
  RecordingSink sink;
  FILES.STFILE = "start.ele";
  FILES.ENDFIL = "end.ele";
  lay_grid(kT0 + 10, 1, 5);
  RKDINT(at(kMainBelt, 0, kT0), kT0, 5, 0.0, sink, sun_only, sun_only);
  EXPECT_TRUE(sink.fills.empty());
  EXPECT_TRUE(sink.saves.empty());
}

// The element files are dated at the first and the NPOS-th listed times
// (the first for NPOS 0), from the state carried there, and the carry
// leaves the integration as it was. A date within one step proposal of the
// state is reached by one RK7 step (the start file after a forward first
// phase; the end file of lines a hundredth of a day apart), a farther one
// by the method's own steps (the end file of lines 60 days apart, which
// lies more than 60 days behind the last step). A backward first phase may
// stop farther than the next proposal beyond the first listed time, its
// last step being longer: the count of RK7 steps is not checked there.
TEST_F(RkdRun, ElementFilesAtTheFirstAndLastListedTimes) {
  struct Case {
    JulianDate epoch, first;
    double spacing;
    std::int32_t NPOS;
    int carries;  // evaluations of the RK7 steps, 7 a step; -1: not checked
  };
  for (const Case& c : {Case{kT0, kT0 + 300.25, 0.01, 10, 14},
                        Case{kT0, kT0 - 300.25, 0.01, 10, -1}, Case{kT0, kT0 + 50, 0.01, 0, 14},
                        Case{kT0, kT0 + 300.25, 60, 10, 7}, Case{kT0, kT0 - 300.25, 60, 10, -1}}) {
    SCOPED_TRACE("first " + std::to_string(c.first - kT0) + ", spacing " +
                 std::to_string(c.spacing));
    const RunCase rc{"", &kMainBelt, 0, c.epoch, c.first, c.spacing, c.NPOS, 0, false};
    RecordingSink plain, saving;
    FILES.STFILE = "";
    FILES.ENDFIL = "";
    run(rc, plain);
    EXPECT_EQ(carries, 0) << "no file, no RK7 step";
    FILES.STFILE = "start.ele";
    FILES.ENDFIL = "end.ele";
    run(rc, saving);
    if (c.carries >= 0) {
      EXPECT_EQ(carries, c.carries);
    }
    ASSERT_EQ(saving.saves.size(), 2u);
    EXPECT_EQ(saving.saves[0].name, "start.ele");
    EXPECT_EQ(saving.saves[0].t, POSNS.TJD(1));
    EXPECT_EQ(saving.saves[1].name, "end.ele");
    EXPECT_EQ(saving.saves[1].t, POSNS.TJD(std::max(c.NPOS, 1)));
    for (const auto& sv : saving.saves) {
      StateVector want;
      KEPLER(s0, c.epoch, want, sv.t);
      EXPECT_LT(distance(sv.s, want), 1e-9) << sv.name;
    }
    // Bit for bit the same listing with and without the files.
    ASSERT_EQ(plain.entries.size(), saving.entries.size());
    for (const auto& [i, e] : plain.entries) {
      EXPECT_EQ(e.x, saving.entries.at(i).x);
      EXPECT_EQ(e.vz, saving.entries.at(i).vz);
    }
  }
}

// A step that collapses ends the run with the program's own stop, quickly;
// an exactly radial fall into the Sun, which the steps may pass through, at
// least ends.
TEST_F(RkdRun, CollapsingStepStops) {
  // A field so stiff (a period of about 1e-9 days) that no step of 1e-8
  // days can follow it.
  const AccelerationFn stiff = [](double x, double y, double z, double S, double& ax, double& ay,
                                  double& az, JulianDate) {
    ax = -1e23 * S * S * x;
    ay = -1e23 * S * S * y;
    az = -1e23 * S * S * z;
  };
  const AccelerationFn sun = sun_only;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    StateVector s0;
    const AccelerationFn* field;
    const char* message;  // nullptr: a stop is not required
  };
  for (const Case& c : {Case{"stiff field", {1, 0, 0, 0, 1, 0}, &stiff, "the step has collapsed"},
                        Case{"not a number", {1, 0, nan, 0, 1, 0}, &sun, "not a number"},
                        Case{"at the Sun", {0, 0, 0, 0, 1, 0}, &sun, "cannot go on"},
                        Case{"falling into the Sun", {1, 0, 0, 0, 0, 0}, &sun, nullptr}}) {
    lay_grid(kT0 + 400, 1, 3);
    ConsoleScript console;
    RecordingSink sink;
    const auto start = std::chrono::steady_clock::now();
    bool stopped = false;
    try {
      RKDINT(c.s0, kT0, 3, 1.0, sink, *c.field, *c.field);
    } catch (const ProgramStop& stop) {
      stopped = true;
      EXPECT_EQ(stop.kind(), StopKind::Integration) << c.name;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
    if (!c.message) continue;
    EXPECT_TRUE(stopped) << c.name;
    const std::string said = console.output();
    EXPECT_NE(said.find(c.message), std::string::npos) << c.name << ":\n" << said;
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 2) << c.name << ":\n" << said;
    EXPECT_TRUE(sink.entries.empty()) << c.name;
  }
}

// A comet started at a perihelion of 1e-11 AU or less, the listing nine
// days before it (a backward first phase). START_RKD's first step (its
// fall-back for a position within 1e-10 AU of the Sun, 0.0011 day there)
// lasts some 1e10 times the time in which the Sun turns the comet and ends
// 1e9 AU out, where the two positions of its estimate agree to their
// rounding: kept, it listed a path that never returns, distances of 1e9 AU
// and more. The run stops instead, nothing filled, with the message saying
// why. At 2e-10 AU START_RKD's step does not move the date, and the step
// collapses, as before; a perihelion of 0.001 AU lists.
TEST_F(RkdRun, StartWithinReachOfThePointMassSunStops) {
  struct Case {
    double q;             // AU
    const char* message;  // nullptr: the run lists
  };
  for (const double e : {0.5, 1.0, 1.5}) {
    for (const Case& c :
         {Case{1e-3, nullptr}, Case{2e-10, "the step has collapsed at JD"},
          Case{1e-11, "accuracy is lost at JD"}, Case{1e-12, "accuracy is lost at JD"},
          Case{1e-14, "accuracy is lost at JD"}}) {
      std::ostringstream what;
      what << "e " << e << ", q " << c.q;
      SCOPED_TRACE(what.str());
      const ElementSet el{e, 30 / R, 40 / R, 130 / R, c.q, kT0};
      const RunCase rc{"", &el, 1, kT0, kT0 - 9, 1, 20, 0, false};
      ConsoleScript console;
      RecordingSink sink;
      bool stopped = false;
      try {
        run(rc, sink);
      } catch (const ProgramStop& stop) {
        stopped = true;
        EXPECT_EQ(stop.kind(), StopKind::Integration);
      }
      const std::string said = console.output();
      if (!c.message) {
        EXPECT_FALSE(stopped) << said;
        EXPECT_EQ(sink.entries.size(), 21u);
        continue;
      }
      EXPECT_TRUE(stopped);
      EXPECT_TRUE(sink.entries.empty());
      EXPECT_NE(said.find(std::string(" RKD integration stopped: ") + c.message), std::string::npos)
          << said;
    }
  }
}

// ---------------------------------------------------------------- DE405

// Ceres from exact decimal elements (MPC, epoch 2023 Feb 25.0).
constexpr JulianDate kCeresEpoch = 2460000.5;
const ElementSet kCeres{0.0788175,    10.58634 / R, 80.26013 / R,
                        73.47045 / R, 2.7671817,    kCeresEpoch - 17.21569 / 0.21411523};

class RkdWithPlanets : public TenBodiesOnFastClock {
 protected:
  bool use(const std::string& file) {
    JPLNAM.JPLFILE = file;
    return fs::exists(file);
  }
  // RKD as the ephemeris program runs it, from Ceres at its epoch.
  void run_ceres(RecordingSink& sink, std::int32_t NPOS) {
    s0 = at(kCeres, 0, kCeresEpoch);
    double H = 0;
    START_RKD(s0.x, s0.y, s0.z, kCeresEpoch, POSNS.TJD(1) >= kCeresEpoch ? 3.0 : -3.0, H);
    RKDINT(s0, kCeresEpoch, NPOS, H, sink);
  }
  StateVector s0;
};

// Forty years back from the epoch, with ten bodies, the listed places agree
// with the reference orbit (a fixed-step fourth-order integration of the same
// field, step 1 day, whose own error there is about 0.0001 arcsecond) to
// well within 1 arcsecond as seen from the Earth.
TEST_F(RkdWithPlanets, CeresFortyYearsFromItsEpochAgreesWithTheReference) {
  if (!use(kDe405)) GTEST_SKIP() << "no planetary file " << kDe405;
  const std::int32_t NPOS = 24;
  lay_grid(kCeresEpoch - 14610.0, 15.0, NPOS);
  RecordingSink sink;
  run_ceres(sink, NPOS);

  std::vector<JulianDate> dates;
  for (std::int32_t i = 1; i <= NPOS + 1; ++i) dates.push_back(POSNS.TJD(i));
  reference_orbit::Orbit ref(reference_orbit::Bodies{true, 10});
  const auto want = ref.at_dates(s0, kCeresEpoch, dates, 1.0);
  double worst = 0;
  for (std::int32_t i = 1; i <= NPOS + 1; ++i) {
    const double d = reference_orbit::arcsec_between(
        reference_orbit::position(sink.entries.at(i)),
        reference_orbit::position(want[static_cast<std::size_t>(i - 1)]), earth(dates[i - 1]));
    worst = std::max(worst, d);
  }
  EXPECT_LT(worst, 1.0);
  RecordProperty("worst_arcsec", std::to_string(worst));
  RecordProperty("steps", std::to_string(sink.fills.size()));
}

// The element files of a run, read back, give the places that the
// integration listed at their dates.
TEST_F(RkdWithPlanets, ElementFilesReadBackListTheIntegratedPlaces) {
  if (!use(kDe405)) GTEST_SKIP() << "no planetary file " << kDe405;
  testing_support::TempDir dir;
  const fs::path old = fs::current_path();
  fs::current_path(dir.path());
  OBJECT.NUMBER = 1;
  OBJECT.NAME = "Ceres";
  OBJECT.H = 3.33;
  OBJECT.G = 0.15;
  FILES.STFILE = "start.ele";
  FILES.ENDFIL = "end.ele";
  const std::int32_t NPOS = 30;
  lay_grid(kCeresEpoch + 3000.5, 10.0, NPOS);
  RecordingSink sink;
  sink.real_files = true;
  {
    ConsoleScript console;
    run_ceres(sink, NPOS);
  }
  struct Case {
    const char* file;
    std::int32_t entry;
  };
  for (const Case& c : {Case{"start.ele", 1}, Case{"end.ele", NPOS}}) {
    ElementSet el;
    double H = 0, G = 0;
    {
      ConsoleScript console(std::string(c.file) + "\n");
      GET_TAV_ELEMENTS(el, H, G);
    }
    EXPECT_EQ(OBJECT.EPOCH, POSNS.TJD(c.entry)) << c.file;
    const StateVector back = at(el, OBJECT.ICOMET, OBJECT.EPOCH);
    const double d = reference_orbit::arcsec_between(
        reference_orbit::position(back), reference_orbit::position(sink.entries.at(c.entry)),
        earth(OBJECT.EPOCH));
    // The file's state was carried to its date by the integration (one RK7
    // step without Mercury within a step of it, else the method's own
    // steps), the listed place by two-body motion over less than a step
    // (some 0.05 arcsecond over the 12-day steps here): they agree well
    // within the listing's 0.01 second of time (0.15 arcsecond).
    EXPECT_LT(d, 0.1) << c.file;
    RecordProperty(std::string(c.file) + "_arcsec", std::to_string(d));
  }
  fs::current_path(old);
}

// The planetary file ends in January 2040: a listing of 2041 switches the
// run to mean planets on the way, and it goes on and ends, every entry
// listed, near the places that the longer file gives.
TEST_F(RkdWithPlanets, DateLeavingTheFileGoesOnWithMeanPlanets) {
  if (!use(kShortDe405) || !fs::exists(kDe405)) GTEST_SKIP() << "no planetary files";
  const std::int32_t NPOS = 20;
  lay_grid(2466520.5, 5.0, NPOS);  // 2041 January 1 on
  RecordingSink switched;
  std::string said;
  {
    ConsoleScript console;
    run_ceres(switched, NPOS);
    said = console.output();
  }
  expect_switched_to_mean_planets(said);
  ASSERT_EQ(switched.entries.size(), static_cast<std::size_t>(NPOS + 1));

  SetUp();
  use(kDe405);
  lay_grid(2466520.5, 5.0, NPOS);
  RecordingSink full;
  run_ceres(full, NPOS);
  double worst = 0;
  for (std::int32_t i = 1; i <= NPOS + 1; ++i)
    worst =
        std::max(worst, reference_orbit::arcsec_between(
                            reference_orbit::position(switched.entries.at(i)),
                            reference_orbit::position(full.entries.at(i)), earth(POSNS.TJD(i))));
  // A year of mean planets without Pluto and the Moon moves Ceres by some
  // 0.05 arcsecond.
  EXPECT_LT(worst, 1.0);
  RecordProperty("worst_arcsec", std::to_string(worst));
}

}  // namespace
