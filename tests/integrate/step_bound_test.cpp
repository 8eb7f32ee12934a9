// The longest step of COWELL and ENCKE for an orbit and a listing: which
// orbits and spans it refuses DEL = 2 days for, which passages near the Sun
// it counts, what else limits it, and that under the Sun alone the Cowell
// run at that step holds one second of arc while twice that step does not,
// against the exact conic.
#include "step_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "conic_solution.h"
#include "cowell.h"
#include "integration_fixture.h"

namespace {

constexpr JulianDate kPerihelion = 2460000.5;  // 2023 Feb 25.0

// A comet's orbit as kestle writes the tests' comets: argument of
// perihelion 30, node 40, inclination 50 degrees.
ElementSet comet(double q, double e) {
  const double d = 1 / ASTCON::RADDEG;
  return {e, 50 * d, 40 * d, 30 * d, q, kPerihelion};
}

StepBound bound(FixedStepKind method, std::int32_t nplanet, const ElementSet& el, JulianDate epoch,
                JulianDate first, JulianDate last) {
  return longest_fixed_step(method, nplanet, testing_support::conic_state(el, epoch), epoch, first,
                            last);
}

const char* name_of(FixedStepKind m) {
  return m == FixedStepKind::Cowell ? "COWELL" : "ENCKE";
}

// DEL 2 (the shipped step) or 1e4 against the bound, for both methods with
// eight bodies. The comets' listings run from their epoch; each row names
// the epoch and the days listed.
TEST(StepBound, RefusesTheStepWhereThePlacesGoWrong) {
  struct Case {
    const char* what;
    double q, e;           // comet orbit; q = 0 for Ceres
    double epoch_from_tp;  // days
    double first_from_epoch, days_listed;
    double DEL;
    bool too_long;
  };
  const Case cases[] = {
      // Ceres holds 1" at DEL 2 over decades; 100 days or 1e4 fill its
      // listing with errors of degrees or with asterisks.
      {"Ceres, 2 years", 0, 0, 0, 0, 730, 2, false},
      {"Ceres, 40 years", 0, 0, 0, 0, 14610, 2, false},
      {"Ceres, a year before the epoch", 0, 0, 0, -365, 730, 2, false},
      {"Ceres, DEL 100", 0, 0, 0, 0, 730, 100, true},
      {"Ceres, DEL 1e4", 0, 0, 0, 0, 730, 1e4, true},
      // Comets from q = 1 AU hold 1" at DEL 2 through perihelion...
      {"q 1, e 0.9", 1, 0.9, 0, 0, 730, 2, false},
      {"q 1, e 1", 1, 1.0, 0, 0, 730, 2, false},
      {"q 1, e 1.05", 1, 1.05, -30, 0, 730, 2, false},
      {"q 1.5, e 0.99", 1.5, 0.99, 0, 0, 730, 2, false},
      {"q 3, e 1", 3, 1.0, -200, 0, 730, 2, false},
      // ...closer ones do not.
      {"q 0.3, e 0.9", 0.3, 0.9, 0, 0, 730, 2, true},
      {"q 0.3, e 1", 0.3, 1.0, -30, 0, 730, 2, true},
      {"q 0.3, e 0.5", 0.3, 0.5, 0, 0, 730, 2, true},
      {"q 0.1, e 1.05", 0.1, 1.05, 0, 0, 730, 2, true},
      {"q 0.02, e 0.99", 0.02, 0.99, -0.1, 0, 730, 2, true},
      {"q 0.005, e 1", 0.005, 1.0, 0, 0, 730, 2, true},
      {"q 0.005, e 1.05", 0.005, 1.05, -200, 0, 730, 2, true},
  };
  for (const FixedStepKind method : {FixedStepKind::Cowell, FixedStepKind::Encke}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name_of(method)) + ", " + c.what);
      const ElementSet el = c.q == 0 ? ceres_elements() : comet(c.q, c.e);
      const JulianDate epoch = c.q == 0 ? kCeresEpoch : kPerihelion + c.epoch_from_tp;
      const JulianDate first = epoch + c.first_from_epoch;
      const StateVector s0 = c.q == 0 ? ceres_state() : testing_support::conic_state(el, epoch);
      const StepBound b = longest_fixed_step(method, 8, s0, epoch, first, first + c.days_listed);
      EXPECT_EQ(c.DEL > b.longest, c.too_long) << "longest " << b.longest;
    }
  }
}

// The passages near the Sun that count are those within the integrated
// span: from the epoch to the listed times, in either direction, and the
// revolutions of an ellipse between. A comet of q = 0.005 AU, and one of
// q = 0.3 AU, e = 0.5 that goes round in 170 days.
TEST(StepBound, CountsThePassagesWithinTheIntegratedSpan) {
  struct Case {
    const char* what;
    double q, e;
    double epoch_from_tp, first_from_tp, last_from_tp;
    bool passes;  // the perihelion lies within the span
  };
  const Case cases[] = {
      {"all of it a year after perihelion", 0.005, 1, 365, 366, 730, false},
      {"all of it a year before perihelion", 0.005, 1, -730, -729, -365, false},
      {"from before perihelion to after it", 0.005, 1, -100, -99, 300, true},
      {"listed before it from an epoch after it", 0.005, 1, 50, -300, -100, true},
      {"listed after it from an epoch before it", 0.005, 1, -50, 100, 300, true},
      {"the next revolution, rising at both ends", 0.3, 0.5, 10, 11, 210, true},
      {"within one arc, away from perihelion", 0.3, 0.5, 40, 41, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementSet el = comet(c.q, c.e);
    // COWELL with the Sun alone: nothing but the orbit limits the step.
    const StepBound b = bound(FixedStepKind::Cowell, 1, el, kPerihelion + c.epoch_from_tp,
                              kPerihelion + c.first_from_tp, kPerihelion + c.last_from_tp);
    if (c.passes) {
      EXPECT_NEAR(b.closest, c.q, 1e-9 * c.q);
    } else {
      EXPECT_GT(b.closest, 1.5 * c.q);
    }
    EXPECT_EQ(b.limit, StepLimit::Sun);
  }
}

// Through e = 1 the bound goes on smoothly: the time scale at perihelion
// is that of the parabola, and the drift of the revolutions of an ellipse
// within the span fades as its period grows (as the square root of 1 - e).
TEST(StepBound, GoesThroughEqualOneSmoothly) {
  const double at_one = bound(FixedStepKind::Encke, 8, comet(0.1, 1.0), kPerihelion - 30,
                              kPerihelion - 30, kPerihelion + 700)
                            .longest;
  for (const double e : {0.9999999, 1.0000001}) {
    SCOPED_TRACE(e);
    const StepBound b = bound(FixedStepKind::Encke, 8, comet(0.1, e), kPerihelion - 30,
                              kPerihelion - 30, kPerihelion + 700);
    EXPECT_NEAR(b.longest, at_one, 0.01 * at_one);
  }
  // tau = sqrt(2) q^1.5 / k for the parabola, held to tau / 19.
  EXPECT_NEAR(at_one, std::sqrt(2.0) * std::pow(0.1, 1.5) / ASTCON::GAUSSK / 19, 1e-3 * at_one);
}

// Far from the Sun the innermost body's pull sets the step: Mercury's for
// ENCKE, Venus's for COWELL with two bodies or more (none with Mercury
// alone, which COWELL leaves out); both shrink with the span.
TEST(StepBound, InnermostBodyLimitsTheStepFarFromTheSun) {
  const StateVector ceres = ceres_state();
  const JulianDate t0 = kCeresEpoch;
  const StepBound encke_2y = longest_fixed_step(FixedStepKind::Encke, 8, ceres, t0, t0, t0 + 730);
  EXPECT_EQ(encke_2y.limit, StepLimit::Mercury);
  EXPECT_GT(encke_2y.longest, 9);
  EXPECT_LT(encke_2y.longest, 12);
  const StepBound encke_35y =
      longest_fixed_step(FixedStepKind::Encke, 8, ceres, t0, t0, t0 + 12784);
  EXPECT_EQ(encke_35y.limit, StepLimit::Mercury);
  EXPECT_LT(encke_35y.longest, 7);
  EXPECT_GT(encke_35y.longest, 5);
  // Ceres under COWELL: its own orbit sets the step.
  const StepBound cowell = longest_fixed_step(FixedStepKind::Cowell, 8, ceres, t0, t0, t0 + 730);
  EXPECT_EQ(cowell.limit, StepLimit::Sun);
  EXPECT_GT(cowell.longest, 15);

  // An orbit at 30 AU turns too slowly to limit the step.
  const ElementSet far{0.01, 0.1, 1.0, 2.0, 30, kPerihelion};
  const StepBound venus =
      bound(FixedStepKind::Cowell, 8, far, kPerihelion, kPerihelion, kPerihelion + 730);
  EXPECT_EQ(venus.limit, StepLimit::Venus);
  EXPECT_NEAR(venus.longest, 45, 5);
  const StepBound alone =
      bound(FixedStepKind::Cowell, 1, far, kPerihelion, kPerihelion, kPerihelion + 730);
  EXPECT_EQ(alone.limit, StepLimit::Sun);
  EXPECT_GT(alone.longest, 300);
}

// A passage close to a body within the span integrated with a step bounds
// the step as the header's rule says; one outside that span, or one too
// far or too fast to matter, does not. Ceres under ENCKE over two years
// (Mercury's pull: about 10 days), with passages set by hand.
TEST(StepBound, PassagesWithinTheSpanBoundTheStep) {
  const StateVector ceres = ceres_state();
  const JulianDate t0 = kCeresEpoch, last = t0 + 730;
  const double earth = 3.003489617e-06;
  const double kms = 86400 / 149597870.691;  // km/s in AU/day
  struct Case {
    const char* what;
    double t_from_epoch, distance, speed_kms;
    bool limits;
  };
  const Case cases[] = {
      {"38,000 km at 7.4 km/s, within the listing", 300, 2.5e-4, 7.4, true},
      {"the same in the start-up before the epoch", -0.02, 2.5e-4, 7.4, true},
      // 20 days before the epoch only a step of 2.5 days or more starts up
      // from there: 2 days (a start-up of 16 days) serve.
      {"the same 20 days before the epoch", -20, 2.5e-4, 7.4, false},
      {"the same a month after the span", 760, 2.5e-4, 7.4, false},
      {"0.5 AU away", 300, 0.5, 7.4, false},
      {"0.003 AU at 40 km/s", 300, 0.003, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Passage p{3, t0 + c.t_from_epoch, c.distance, c.speed_kms * kms, earth};
    const StepBound b = longest_fixed_step(FixedStepKind::Encke, 10, ceres, t0, t0, last, {p, p});
    if (c.t_from_epoch == -20) {
      EXPECT_NEAR(b.longest, 2.0, 1e-6);
    } else if (c.limits) {
      EXPECT_EQ(b.limit, StepLimit::Passage);
      EXPECT_NEAR(b.longest, passage_step(p), 1e-9 * b.longest);
      EXPECT_EQ(b.passage.t, p.t);
      EXPECT_EQ(b.passage.distance, p.distance);
    } else {
      EXPECT_EQ(b.limit, StepLimit::Mercury);
    }
  }
}

// The notice gives what refuses the steps just above the bound, not what
// limits the longest step that serves. A passage just past the last listed
// time (or before the epoch, in the start-up) counts only for the steps
// whose span reaches it: the bound lies where the span does, and the
// passage refuses the step beyond, where Mercury's pull limited the step
// below. An impact there refuses the steps that reach it as well; one
// within the span of every step leaves none.
TEST(StepBound, NamesWhatRefusesTheStepBeyondTheBound) {
  const StateVector ceres = ceres_state();
  const JulianDate t0 = kCeresEpoch, last = t0 + 730;
  const double earth = 3.00349617e-06;
  const double kms = 86400 / 149597870.691;
  struct Case {
    const char* what;
    JulianDate t;
    bool impact;
    double longest;  // days
    StepLimit limit;
  };
  const Case cases[] = {
      {"a passage a day after the last listed time", last + 1, false, 1, StepLimit::Passage},
      // The listing starts at the epoch: two legs, the backward one's end
      // and the start-up of the forward one 10 steps before it.
      {"a passage 4 days before the epoch", t0 - 4, false, 0.4, StepLimit::Passage},
      {"an impact half a day after it", last + 0.5, true, 0.5, StepLimit::Impact},
      {"an impact within the listing", t0 + 100, true, 0, StepLimit::Impact},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LookAhead ahead;
    if (c.impact) {
      ahead.impacts.push_back({3, c.t});
    } else {
      ahead.passages.push_back({3, c.t, 2.5e-4, 7.4 * kms, earth});
    }
    const StepBound b = longest_fixed_step(FixedStepKind::Encke, 10, ceres, t0, t0, last, ahead);
    EXPECT_EQ(b.limit, c.limit);
    EXPECT_NEAR(b.longest, c.longest, 1e-9);
    EXPECT_EQ(c.impact ? b.impact.t : b.passage.t, c.t);
  }
}

// The Sun's part takes the object's distances from the Sun that the look
// ahead integrated, over the dates it covered, and the two-body orbit
// through the epoch's state over the rest. A comet of q = 1 AU, e = 1, from
// 100 days before its perihelion to 300 days after it: the two-body orbit
// passes 1 AU within the span.
TEST(StepBound, SunsPartTakesTheIntegratedOrbitWhereTheLookAheadWent) {
  const ElementSet el = comet(1, 1);
  const JulianDate epoch = kPerihelion - 100, last = kPerihelion + 300;
  const StateVector s0 = testing_support::conic_state(el, epoch);
  // A speed at r AU of a parabola, AU/day.
  const auto speed = [](double r) { return ASTCON::GAUSSK * std::sqrt(2 / r); };
  struct Case {
    const char* what;
    double r;               // AU, the look ahead's distance at its dates
    JulianDate covered_to;  // its dates end here
    double closest;         // AU
  };
  const Case cases[] = {
      {"a perihelion nearer than the two-body orbit's", 0.1, last + 400, 0.1},
      {"none nearer than 3 AU", 3, last + 400, 3},
      {"3 AU until before perihelion, then the two-body orbit", 3, kPerihelion - 50, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LookAhead ahead;
    ahead.from = epoch - 400;
    ahead.to = c.covered_to;
    for (JulianDate t = ahead.from; t <= ahead.to; t += 10)
      ahead.sun.push_back({0, t, c.r, speed(c.r), 1, 0, 10});
    const StepBound b = longest_fixed_step(FixedStepKind::Cowell, 1, s0, epoch, epoch, last, ahead);
    EXPECT_EQ(b.limit, StepLimit::Sun);
    EXPECT_NEAR(b.closest, c.closest, 1e-9);
    // tau = 2 r / v there, held to tau / 19 (no revolutions).
    EXPECT_NEAR(b.longest, 2 * c.closest / speed(c.closest) / 19, 1e-6 * b.longest);
  }
}

// Where the passage's bound sits: encounters built at their least distance
// (the body, the distance and the speed relative to it below), carried back
// three years by RKD, and listed by ENCKE from two years before the
// encounter to 20 years after it (geocentric, lines 100 days apart, ten
// bodies from DE405, each line carried from a step by two-body motion as
// the listing carries it), against ENCKE at a step four to eight times shorter
// than the one measured, which the shortest step tried matches to 0.01".
// The measured step is the one at which the worst line reaches 1"; the
// bound lies at 0.24 to 0.59 of it, where the Sun's lies at 0.2 to 0.56 of
// its own (measured with tests/integrate/tools/passage_steps.cpp).
TEST(StepBound, PassageBoundSitsBelowTheStepOfOneArcsecond) {
  const double kms = 86400 / 149597870.691;
  const double earth = 3.003489617e-06, moon = 3.69430259e-08, mars = 3.227151445e-07,
               venus = 2.44783834e-06, jupiter = 0.0009547919384;
  struct Case {
    const char* what;
    double mass, distance, speed_kms;
    double one_arcsecond;  // days, measured
  };
  const Case cases[] = {
      {"Earth, 37,000 km at 7.4 km/s (Apophis)", earth, 2.5e-4, 7.4, 0.0087},
      {"Earth, 37,000 km at 5.5 km/s", earth, 2.5e-4, 5.5, 0.0146},
      {"Earth, 37,000 km at 15 km/s", earth, 2.5e-4, 15, 0.0063},
      {"Earth, 150,000 km at 4 km/s", earth, 1e-3, 4, 0.0734},
      {"Earth, 150,000 km at 10 km/s", earth, 1e-3, 10, 0.0619},
      {"Earth, 150,000 km at 20 km/s", earth, 1e-3, 20, 0.0338},
      {"Moon, 45,000 km at 5 km/s", moon, 3e-4, 5, 0.0475},
      {"Mars, 15,000 km at 5 km/s", mars, 1e-4, 5, 0.00667},
      {"Mars, 150,000 km at 10 km/s", mars, 1e-3, 10, 0.0977},
      {"Venus, 150,000 km at 15 km/s", venus, 1e-3, 15, 0.0469},
      {"Jupiter, 0.005 AU at 25 km/s", jupiter, 0.005, 25, 0.0724},
      {"Jupiter, 0.02 AU at 12 km/s", jupiter, 0.02, 12, 0.73},
      {"Jupiter, 0.05 AU at 8 km/s", jupiter, 0.05, 8, 2.874},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double step = passage_step({3, 0, c.distance, c.speed_kms * kms, c.mass});
    EXPECT_GT(step, 0.2 * c.one_arcsecond);
    EXPECT_LT(step, 0.62 * c.one_arcsecond);
  }
}

TEST(StepBound, NoBoundForAStateThatIsNotANumber) {
  StateVector s = ceres_state();
  s.vy = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(
      longest_fixed_step(FixedStepKind::Cowell, 8, s, kCeresEpoch, kCeresEpoch, kCeresEpoch + 10)
          .longest,
      std::numeric_limits<double>::infinity());
}

// Seconds of arc between two heliocentric directions.
double arcsec_between(const StateVector& a, const StateVector& b) {
  const double c[3] = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]),
                    a.x * b.x + a.y * b.y + a.z * b.z) *
         ASTCON::RADDEG * 3600;
}

// Where the bound sits: COWELL under the Sun alone, comets from an epoch at
// perihelion (the start-up steps run through it, the hardest case), 25
// lines 30 days apart from half a day before (so in two legs, each with
// its start-up), against the exact conic. At the bound the worst line is
// within 1" (measured 0.03" for q = 1 AU to 0.36" for q = 0.005 AU); at
// twice the bound each comet is 12" to 23" off.
TEST(StepBound, CowellHoldsOneArcsecondAtTheBoundAndNotAtTwiceIt) {
  for (const double q : {0.005, 0.1, 1.0}) {
    SCOPED_TRACE("q " + std::to_string(q));
    sun_alone();
    const ElementSet el = comet(q, 1.0);
    const JulianDate epoch = kPerihelion, first = epoch - 0.5;
    const int lines = 25;
    set_grid(first, 30, lines);
    const StepBound b = bound(FixedStepKind::Cowell, 0, el, epoch, first, POSNS.TJD(lines));
    double worst[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      RUNPAR.DEL = (k + 1) * b.longest;
      WindowSink sink;
      run_like_ephem(
          [](const StateVector& s0, JulianDate T0, StateVector& s, double H, std::int32_t NPOS,
             JulianDate& TOUT, ListingSink& sk) { COWLS(s0, T0, s, H, NPOS, TOUT, sk); },
          testing_support::conic_state(el, epoch), epoch, first, lines - 1, sink);
      ASSERT_EQ(sink.entries.size(), static_cast<std::size_t>(lines));
      for (const auto& [i, s] : sink.entries)
        worst[k] =
            std::max(worst[k], arcsec_between(s, testing_support::conic_state(el, POSNS.TJD(i))));
    }
    EXPECT_LT(worst[0], 1.0);
    EXPECT_GT(worst[1], 10.0);
  }
}

// Where the legs start, and whether their step dates follow the path there
// (StepBound::Start): comets of the kind of the step-date measurements
// (tests/integrate/tools/step_dates.cpp), listed daily for 20 days from 9
// days before a perihelion of 2025 January 10, from an epoch at the
// perihelion (two legs) unless the row says otherwise. The Sun's pull
// turns the path through a radian in r^2 v / k^2 days where a leg starts;
// the step dates follow it down to 3 million units of the Julian date, a
// parabola's perihelion of about 7e-4 AU; in the year 900, whose dates
// hold twice the digits after the point, half that.
TEST(StepBound, LegsStartWhereTheStepDatesFollowThePath) {
  constexpr JulianDate kTp = 2460685.5, k900 = 2049933.5;  // 2025 Jan 10, 900 Jan 10
  struct Case {
    const char* what;
    double q, e;
    JulianDate tp;
    double epoch_from_tp, first_from_tp;  // days
    bool follows;
  };
  const Case cases[] = {
      {"q 1e-3, e 1", 1e-3, 1, kTp, 0, -9, true},
      {"q 7e-4, e 1", 7e-4, 1, kTp, 0, -9, true},
      {"q 5e-4, e 1", 5e-4, 1, kTp, 0, -9, false},
      {"q 1e-4, e 0.5", 1e-4, 0.5, kTp, 0, -9, false},
      {"q 1e-4, e 1.5", 1e-4, 1.5, kTp, 0, -9, false},
      {"q 5e-4, e 1, in the year 900", 5e-4, 1, k900, 0, -9, true},
      // One leg from 10 days before the perihelion, however close it is.
      {"q 1e-4, from 10 days before", 1e-4, 1, kTp, -10, -9, true},
      {"q 1e-8, from a day before", 1e-8, 1, kTp, -1, -0.5, true},
      // Two legs from 10 days after it: the forward leg starts a step
      // before the first listed time.
      {"q 1e-4, from 10 days after, listed from 5 days before", 1e-4, 1, kTp, 10, -5, true},
      {"q 1e-4, from 10 days after, listed from the perihelion", 1e-4, 1, kTp, 10, 0, false},
  };
  for (const FixedStepKind method : {FixedStepKind::Cowell, FixedStepKind::Encke}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name_of(method)) + ", " + c.what);
      const double d = 1 / ASTCON::RADDEG;
      const ElementSet el{c.e, 30 * d, 40 * d, 130 * d, c.q, c.tp};
      const JulianDate epoch = c.tp + c.epoch_from_tp, first = c.tp + c.first_from_tp;
      const StepBound b = longest_fixed_step(method, 8, testing_support::conic_state(el, epoch),
                                             epoch, first, first + 20);
      EXPECT_EQ(b.start.turn >= b.start.shortest_turn, c.follows)
          << b.start.turn << " days, " << b.start.shortest_turn << " needed";
      const double unit = c.tp == kTp ? std::ldexp(1.0, -31) : std::ldexp(1.0, -32);
      EXPECT_DOUBLE_EQ(b.start.shortest_turn, kShortestStartTurn * unit);
      // A leg that starts at the perihelion starts there.
      if (c.epoch_from_tp == 0 || c.first_from_tp == 0) {
        EXPECT_NEAR(b.start.distance, c.q, 1e-3 * c.q);
      }
    }
  }
}

// What the step dates cost where a leg starts at a perihelion of 1e-4 AU
// (e = 1): ENCKE under the Sun alone, three daily lines from half a day
// after the epoch, against the exact conic. At the bound's DEL, 4.3e-6
// day, whose step dates round, the lines are 5e-5 AU off; at 2^-18 day
// (3.8e-6), whose dates the Julian dates hold exactly, 4e-11 AU, and at the
// bound's DEL from an epoch 0.003 day before the perihelion, where the path
// turns 100 times slower, 5e-10 AU.
TEST(StepBound, StepDatesCostTheAccuracyOfAStartAtAPerihelion) {
  constexpr JulianDate kTp = 2460685.5;
  struct Case {
    const char* what;
    double epoch_from_tp, DEL;
    bool off;
  };
  const Case cases[] = {
      {"from the perihelion, DEL 4.3e-6", 0, 4.3e-6, true},
      {"from the perihelion, DEL 2^-18", 0, std::ldexp(1.0, -18), false},
      {"from 0.003 day before it, DEL 4.3e-6", -0.003, 4.3e-6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sun_alone();
    OBJECT.ICOMET = 1;
    const double d = 1 / ASTCON::RADDEG;
    const ElementSet el{1.0, 30 * d, 40 * d, 130 * d, 1e-4, kTp};
    const JulianDate epoch = kTp + c.epoch_from_tp;
    set_grid(epoch + 0.5, 1, 3);
    RUNPAR.DEL = c.DEL;
    WindowSink sink;
    run_like_ephem(kEnckeRun, testing_support::conic_state(el, epoch), epoch, POSNS.TJD(1), 2,
                   sink);
    ASSERT_EQ(sink.entries.size(), 3u);
    double worst = 0;  // AU
    for (const auto& [i, s] : sink.entries)
      worst = std::max(worst, distance(s, testing_support::conic_state(el, POSNS.TJD(i))));
    std::printf("%s: %.3g AU\n", c.what, worst);
    if (c.off)
      EXPECT_GT(worst, 1e-5);
    else
      EXPECT_LT(worst, 1e-8);
  }
}

}  // namespace
