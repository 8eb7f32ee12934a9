// Element sets and state vectors, and the choice of propagator.
#include "elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>

#include "astcon.h"
#include "conic_solution.h"
#include "frames.h"
#include "kepler.h"
#include "orbit_checks.h"
#include "parabola.h"
#include "program_run.h"
#include "records.h"
#include "test_data.h"

namespace {

using namespace orbit_checks;

constexpr double kPi = ASTCON::PI;
constexpr double k = ASTCON::GAUSSK;
constexpr JulianDate kT0 = 2455000.5;

class Elements : public testing::Test {
 protected:
  void SetUp() override { reset_records(); }
  void TearDown() override { reset_records(); }
};

// Unit vectors toward perihelion (P) and 90 degrees ahead of it in the
// direction of motion (Q), equatorial J2000, from the element angles.
void gauss_vectors(const ElementSet& el, double P[3], double Q[3]) {
  const double cw = std::cos(el.peri), sw = std::sin(el.peri);
  const double cn = std::cos(el.node), sn = std::sin(el.node);
  const double ci = std::cos(el.i), si = std::sin(el.i);
  P[0] = cw * cn - sw * sn * ci;
  P[1] = cw * sn + sw * cn * ci;
  P[2] = sw * si;
  Q[0] = -sw * cn - cw * sn * ci;
  Q[1] = -sw * sn + cw * cn * ci;
  Q[2] = cw * si;
  ROTATE(P[0], P[1], P[2], -ASTCON::OBLIQ, 1);
  ROTATE(Q[0], Q[1], Q[2], -ASTCON::OBLIQ, 1);
}

// ------------------------------------------------------------ ELEM2XV

TEST_F(Elements, StateAtThePerihelionTime) {
  struct Case {
    ElementSet el;
    int iq;
  } cases[] = {{{0.3, 0.4, 1.0, 2.0, 2.5, kT0}, 0},
               {{1.7, 2.9, 5.5, 0.1, -0.8, kT0}, 0},
               {{0.9, 1.2, 3.0, 4.0, 0.4, kT0}, 1},
               {{1.0, 0.2, 0.3, 0.4, 1.1, kT0}, 1}};
  for (const Case& c : cases) {
    StateVector s;
    ELEM2XV(c.el, kT0, c.iq, s);
    const double q = c.iq == 0 ? (1 - c.el.e) * c.el.aq : c.el.aq;
    const double vp = std::sqrt((1 + c.el.e) / q);
    double P[3], Q[3];
    gauss_vectors(c.el, P, Q);
    EXPECT_NEAR(s.x, q * P[0], 1e-14);
    EXPECT_NEAR(s.y, q * P[1], 1e-14);
    EXPECT_NEAR(s.z, q * P[2], 1e-14);
    EXPECT_NEAR(s.vx, vp * Q[0], 1e-13);
    EXPECT_NEAR(s.vy, vp * Q[1], 1e-13);
    EXPECT_NEAR(s.vz, vp * Q[2], 1e-13);
  }
}

// ------------------------------------------------------------ round trips

struct RoundTrip {
  const char* name;
  ElementSet el;       // perihelion time relative to kT0
  std::int32_t comet;  // form of the fifth element, as ICOMET
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
  *os << c.name;
}

class ElementRoundTrip : public testing::TestWithParam<RoundTrip> {
 protected:
  void SetUp() override { reset_records(); }
  void TearDown() override { reset_records(); }
};

// Elements -> state at kT0 -> elements give back the element set.
TEST_P(ElementRoundTrip, ElementsComeBack) {
  const RoundTrip& c = GetParam();
  ElementSet el = c.el;
  el.tp += kT0;
  OBJECT.ICOMET = c.comet;
  StateVector s;
  ELEM2XV(el, kT0, c.comet, s);
  ElementSet back;
  XV2ELEM(s, kT0, back);

  EXPECT_NEAR(back.e, el.e, 1e-12);
  EXPECT_NEAR(back.i, el.i, 1e-12);
  EXPECT_NEAR(angle_gap(back.node, el.node), 0.0, 1e-12);
  EXPECT_NEAR(angle_gap(back.peri, el.peri), 0.0, 1e-10);
  EXPECT_NEAR(back.aq, el.aq, 1e-11 * std::fabs(el.aq));
  EXPECT_NEAR(back.tp, el.tp, 1e-7);
  for (double angle : {back.node, back.peri}) {
    EXPECT_GE(angle, 0.0);
    EXPECT_LT(angle, 2 * kPi);
  }
  EXPECT_GE(back.i, 0.0);
  EXPECT_LE(back.i, kPi);
}

INSTANTIATE_TEST_SUITE_P(
    Orbits, ElementRoundTrip,
    testing::Values(RoundTrip{"ellipse", {0.2, 0.3, 1.2, 4.5, 2.5, -300.0}, 0},
                    RoundTrip{"ellipse_before_perihelion", {0.6, 0.05, 6.0, 0.2, 1.3, 40.0}, 0},
                    RoundTrip{"near_circle", {0.001, 0.1, 2.0, 3.0, 1.0, -50.0}, 0},
                    RoundTrip{"retrograde", {0.5, 2.8, 0.7, 5.9, 3.0, -200.0}, 0},
                    RoundTrip{"nearly_polar", {0.3, 1.5707, 3.3, 1.1, 1.8, 100.0}, 0},
                    RoundTrip{"eccentric_ellipse_a_form", {0.99, 0.6, 1.0, 2.0, 50.0, -100.0}, 0},
                    RoundTrip{"hyperbola_receding", {1.5, 0.9, 4.0, 1.0, -2.0, -80.0}, 0},
                    RoundTrip{"hyperbola_approaching", {1.5, 0.9, 4.0, 1.0, -2.0, 50.0}, 0},
                    RoundTrip{"retrograde_hyperbola", {3.0, 2.2, 0.4, 3.5, -0.8, -500.0}, 0},
                    RoundTrip{"comet_ellipse", {0.7, 1.0, 2.5, 0.3, 0.9, -60.0}, 1},
                    RoundTrip{"comet_hyperbola", {1.3, 0.4, 5.0, 2.2, 1.2, 90.0}, 1},
                    RoundTrip{"comet_near_parabolic", {0.995, 1.9, 1.4, 4.4, 0.3, -150.0}, 1},
                    RoundTrip{"comet_parabola", {1.0, 0.5, 3.9, 1.7, 1.5, 200.0}, 1},
                    RoundTrip{"comet_retrograde_parabola", {1.0, 2.5, 0.9, 5.7, 0.05, -10.0}, 1}),
    [](const testing::TestParamInfo<RoundTrip>& i) { return std::string(i.param.name); });

TEST_F(Elements, EllipseGetsTheNearestPerihelionPassage) {
  const double a = 2.0;
  const double period = 2 * kPi * std::pow(a, 1.5) / k;
  for (double fraction : {0.7, -0.7, 3.2}) {
    const ElementSet el{0.4, 0.3, 0.2, 0.1, a, kT0 - fraction * period};
    StateVector s;
    ELEM2XV(el, kT0, 0, s);
    ElementSet back;
    XV2ELEM(s, kT0, back);
    const double nearest = kT0 - std::remainder(fraction, 1.0) * period;
    EXPECT_NEAR(back.tp, nearest, 1e-6) << "fraction " << fraction;
  }
}

TEST_F(Elements, ApproachingHyperbolaPassesPerihelionLater) {
  const ElementSet el{2.0, 0.5, 0.5, 0.5, -1.0, kT0 + 30.0};
  StateVector s;
  ELEM2XV(el, kT0, 0, s);
  EXPECT_LT(s.x * s.vx + s.y * s.vy + s.z * s.vz, 0.0);
  ElementSet back;
  XV2ELEM(s, kT0, back);
  EXPECT_GT(back.tp, kT0);
}

// ------------------------------------------------------------ degenerate states

TEST_F(Elements, AFormParabolaStops) {
  const ElementSet el{1.0, 0.3, 0.2, 0.1, 2.0, kT0};
  for (JulianDate t : {kT0, kT0 + 10.0}) {
    StateVector s;
    EXPECT_EQ(stop_output([&] { ELEM2XV(el, t, 0, s); }), kKeplerStop);
  }
  // The comet form without a perihelion distance stops the same way.
  const ElementSet no_q{0.5, 0.3, 0.2, 0.1, 0.0, kT0};
  StateVector s;
  EXPECT_EQ(stop_output([&] { ELEM2XV(no_q, kT0, 1, s); }), kKeplerStop);
}

TEST_F(Elements, MotionAlongTheRadius) {
  // No angular momentum: no plane, no perihelion direction.
  const StateVector cases[] = {{1.0, 0.0, 0.0, 0.5, 0.0, 0.0}, {0.3, -0.4, 1.2, 0.0, 0.0, 0.0}};
  for (const StateVector& s : cases) {
    for (std::int32_t comet : {0, 1}) {
      OBJECT.ICOMET = comet;
      ElementSet el;
      XV2ELEM(s, kT0, el);
      EXPECT_EQ(el.e, 1.0);
      EXPECT_EQ(el.i, 0.0);
      EXPECT_EQ(el.node, 0.0);
      EXPECT_EQ(el.peri, 0.0);
      EXPECT_EQ(el.tp, kT0);
      const double alpha = 2.0 / radius(s) - speed(s) * speed(s);
      EXPECT_DOUBLE_EQ(el.aq, comet == 0 ? 1.0 / alpha : 0.0);
    }
  }
}

// Orbits in the ecliptic (either sense), and one a hair out of it: the node
// is undefined or meaningless there, but the element set must give the state
// back.
TEST_F(Elements, OrbitInTheEcliptic) {
  for (double inc : {0.0, kPi, 1e-10, kPi - 1e-10}) {
    const ElementSet el{0.3, inc, 1.0, 2.0, 1.7, kT0 - 100.0};
    StateVector s;
    ELEM2XV(el, kT0, 0, s);
    ElementSet back;
    XV2ELEM(s, kT0, back);
    EXPECT_NEAR(back.i, inc, 1e-7) << "i " << inc;
    EXPECT_NEAR(back.e, el.e, 1e-12) << "i " << inc;
    EXPECT_NEAR(back.tp, el.tp, 1e-7) << "i " << inc;
    // Longitude of perihelion: node plus or minus the argument.
    const double sense = inc < kPi / 2 ? 1.0 : -1.0;
    EXPECT_NEAR(angle_gap(back.node + sense * back.peri, el.node + sense * el.peri), 0.0, 1e-10)
        << "i " << inc;
    StateVector again;
    ELEM2XV(back, kT0, 0, again);
    EXPECT_LT(position_gap(again, s), 1e-10) << "i " << inc;
    EXPECT_LT(velocity_gap(again, s), 1e-10) << "i " << inc;
  }
}

TEST_F(Elements, OrbitExactlyInTheEclipticHasNodeZero) {
  // Ecliptic position (0.8, 1, 0) and velocity (0.5, 1, 0), turned to the
  // equator so that the turn back gives z = 0 and vz = 0 exactly.
  const double c = std::cos(ASTCON::OBLIQ), s_ = std::sin(ASTCON::OBLIQ);
  const StateVector s{0.8, c, s_, 0.5, c, s_};
  ElementSet el;
  XV2ELEM(s, kT0, el);
  EXPECT_EQ(el.i, 0.0);
  EXPECT_EQ(el.node, 0.0);
  StateVector again;
  ELEM2XV(el, kT0, 0, again);
  EXPECT_LT(position_gap(again, s), 1e-11);
  EXPECT_LT(velocity_gap(again, s), 1e-11);
}

TEST_F(Elements, CircularOrbits) {
  // r = 1, v = 1 gives 1 - h^2 alpha = 0 exactly; the others can leave it a
  // rounding below zero. e = sqrt(1 - h^2 alpha) resolves a circle only to
  // about 1e-8, so the state comes back to about that many AU.
  const double v3 = std::sqrt(1.0 / 3.0);
  const StateVector cases[] = {{1.0, 0.0, 0.0, 0.0, 1.0, 0.0},
                               {3.0, 0.0, 0.0, 0.0, v3, 0.0},
                               {0.0, 0.0, 3.0, v3, 0.0, 0.0},
                               {0.6, 0.0, 0.8, -0.8, 0.0, 0.6}};
  for (const StateVector& s : cases) {
    ElementSet el;
    XV2ELEM(s, kT0, el);
    EXPECT_GE(el.e, 0.0);
    EXPECT_LT(el.e, 1e-7);
    EXPECT_TRUE(std::isfinite(el.peri) && std::isfinite(el.tp));
    StateVector again;
    ELEM2XV(el, kT0, 0, again);
    EXPECT_LT(position_gap(again, s), 2e-7 * radius(s));
    EXPECT_LT(velocity_gap(again, s), 2e-7 * speed(s));
  }
}

TEST_F(Elements, HyperbolaAtPerihelion) {
  // C = 1 in exact arithmetic; a rounding below 1 must not spoil the time,
  // and one above it puts F at about 1e-8 (arccosh near 1), some 1e-6 days.
  // e = 1.25 with q = 0.1 gives the first.
  const struct { double e, q; } cases[] = {{1.25, 0.1}, {1.5, 0.9}, {4.0, 0.9}};
  for (const auto [e, q] : cases) {
    const ElementSet el{e, 0.7, 0.6, 0.5, q, kT0};
    OBJECT.ICOMET = 1;
    StateVector s;
    ELEM2XV(el, kT0, 1, s);
    EXPECT_TRUE(is_finite(s));
    ElementSet back;
    XV2ELEM(s, kT0, back);
    EXPECT_NEAR(back.tp, kT0, 1e-5) << "e " << e;
    EXPECT_NEAR(back.aq, q, 1e-12) << "e " << e;
  }
}

// In the band 0.9999999 < e < 1.0000001 the a form gets the osculating
// semimajor axis 1/alpha of the state, never a value left from an earlier
// call.
TEST_F(Elements, AFormInTheParabolicBand) {
  StateVector ellipse;
  ELEM2XV({0.2, 0.1, 0.1, 0.1, 2.0, kT0}, kT0, 0, ellipse);
  const double e = 1.00000005, q = 1.5;
  StateVector comet;
  ELEM2XV({e, 0.3, 0.4, 0.5, q, kT0 - 30.0}, kT0, 1, comet);

  OBJECT.ICOMET = 0;
  ElementSet el;
  XV2ELEM(ellipse, kT0, el);
  XV2ELEM(comet, kT0, el);
  ASSERT_GT(el.e, 0.9999999);
  ASSERT_LT(el.e, 1.0000001);
  // alpha is the difference of two numbers near 1.3 that agree to 3e-8, so
  // a comes back to some 1e-8 of itself.
  EXPECT_NEAR(el.aq, q / (1 - e), 1e-7 * std::fabs(q / (1 - e)));
  // The band times perihelion as a parabola would pass it.
  EXPECT_NEAR(el.tp, kT0 - 30.0, 1e-5);
}

// ------------------------------------------------------------ SEL_ORB

TEST_F(Elements, SelOrbChoosesThePropagator) {
  StateVector near_parabolic, ellipse;
  ELEM2XV({0.99, 0.5, 0.5, 0.5, 0.8, kT0}, kT0, 1, near_parabolic);
  ELEM2XV({0.5, 0.5, 0.5, 0.5, 0.8, kT0}, kT0, 1, ellipse);
  const JulianDate t = kT0 + 250.0;
  OBJECT.ICOMET = 1;

  StateVector got, want;
  // a form: the universal variables whatever the eccentricity.
  SEL_ORB(near_parabolic, kT0, got, t, 0);
  KEPLER(near_parabolic, kT0, want, t);
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.vy, want.vy);

  // q form inside 0.98 < e < 1.02: the near-parabolic method.
  ElementSet el;
  XV2ELEM(near_parabolic, kT0, el);
  SEL_ORB(near_parabolic, kT0, got, t, 1);
  PARABOLA(el, t, want);
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.vy, want.vy);

  // q form outside it: the universal variables.
  SEL_ORB(ellipse, kT0, got, t, 1);
  KEPLER(ellipse, kT0, want, t);
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.vy, want.vy);
}

TEST_F(Elements, SelOrbReadsQWhateverTheObjectRecordSays) {
  StateVector s0;
  ELEM2XV({0.99, 0.5, 0.5, 0.5, 0.8, kT0}, kT0, 1, s0);
  StateVector with_comet, with_minor_planet;
  OBJECT.ICOMET = 1;
  SEL_ORB(s0, kT0, with_comet, kT0 + 100.0, 1);
  OBJECT.ICOMET = 0;
  SEL_ORB(s0, kT0, with_minor_planet, kT0 + 100.0, 1);
  EXPECT_EQ(with_minor_planet.x, with_comet.x);
  EXPECT_EQ(with_minor_planet.vz, with_comet.vz);
}

TEST_F(Elements, SelOrbOutputMayBeTheInput) {
  for (std::int32_t iq : {0, 1}) {
    StateVector s0;
    ELEM2XV({0.995, 0.5, 0.5, 0.5, 0.8, kT0}, kT0, 1, s0);
    StateVector apart;
    SEL_ORB(s0, kT0, apart, kT0 + 77.0, iq);
    StateVector same = s0;
    SEL_ORB(same, kT0, same, kT0 + 77.0, iq);
    EXPECT_EQ(same.x, apart.x) << "iq " << iq;
    EXPECT_EQ(same.vz, apart.vz) << "iq " << iq;
  }
}

// A near-parabolic comet-form state far from perihelion, carried by SEL_ORB
// (as the listing positions and the Encke reference orbit carry it) and
// given by ELEM2XV, where the near-parabolic series gives up: against the
// classical anomalies (conic_solution.h). A Kreutz sungrazer eight years
// after perihelion over 30 days; an orbit of e = 0.99 and q = 0.1 AU five
// years before perihelion over ten days; a hyperbola of e = 1.01 and
// q = 0.1 AU from one year after perihelion to two. And orbits within 1e-7
// of e = 1, whose perihelion time and anomaly from a state, and whose
// places from elements, must keep e - 1 (as the parabola's formulas do
// not): an integrated comet's osculating e passes through such values.
TEST_F(Elements, NearParabolicFarFromPerihelion) {
  const double d = 1 / ASTCON::RADDEG;
  const struct {
    ElementSet el;
    double from, to;  // days from perihelion
  } cases[] = {{{0.99993, 144.5 * d, 359.5 * d, 80.5 * d, 0.0055, kT0}, 2922.0, 2952.0},
               {{0.99, 30 * d, 80 * d, 200 * d, 0.1, kT0}, -1826.0, -1816.0},
               {{1.01, 60 * d, 10 * d, 300 * d, 0.1, kT0}, 365.25, 730.5},
               {{1 + 5e-8, 50 * d, 40 * d, 30 * d, 0.005, kT0}, 120.0, 120.001},
               {{1 - 5e-8, 50 * d, 40 * d, 30 * d, 0.005, kT0}, -700.0, -699.5},
               {{1 + 5e-9, 50 * d, 40 * d, 30 * d, 0.005, kT0}, 300.0, 730.0},
               {{1 - 9e-9, 140 * d, 20 * d, 10 * d, 0.1, kT0}, 2000.0, 2900.0},
               {{1 + 9e-8, 140 * d, 20 * d, 10 * d, 1.0, kT0}, -1500.0, 1500.0}};
  OBJECT.ICOMET = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "e - 1 = " << c.el.e - 1 << ", q " << c.el.aq);
    const StateVector start = testing_support::conic_state(c.el, kT0 + c.from);
    const StateVector want = testing_support::conic_state(c.el, kT0 + c.to);
    StateVector carried, from_elements;
    const Captured run = capture([&] {
      SEL_ORB(start, kT0 + c.from, carried, kT0 + c.to, 1);
      ELEM2XV(c.el, kT0 + c.to, 1, from_elements);
    });
    ASSERT_FALSE(run.stopped) << run.out;
    EXPECT_LT(position_gap(carried, want), 1e-9);
    EXPECT_LT(velocity_gap(carried, want), 1e-10 * speed(want));
    EXPECT_LT(position_gap(from_elements, want), 1e-9);
    EXPECT_LT(velocity_gap(from_elements, want), 1e-10 * speed(want));
  }
}

// The time from perihelion of a state in the band near e = 1 on an
// ellipse, beyond the semimajor axis: r.v gives only the sine of the
// eccentric anomaly, and the root on the other side of 90 degrees put the
// perihelion time, and so every place carried from the state, far off.
// A comet of q 1e-8 AU and e 1 - 1e-7 + 1e-14 goes round in 11.55 days on
// an ellipse of a 0.1 AU (its eccentric anomaly is 90 degrees 1.05 days
// from perihelion): states from 79 to 179 degrees after perihelion and
// before it, carried half a day by SEL_ORB (as the listing carries them),
// against the classical anomalies (conic_solution.h). They come within
// 9e-10 AU and a relative 9e-8 in the velocity (so small an orbit keeps no
// more of the velocity's digits); the wrong root put them 0.004 to 0.13 AU
// off.
TEST_F(Elements, NearParabolicTimeBeyondTheSemimajorAxis) {
  const double d = 1 / ASTCON::RADDEG;
  const ElementSet el{1 - 1e-7 + 1e-14, 77.6 * d, 322.8 * d, 130.7 * d, 1e-8, kT0};
  OBJECT.ICOMET = 1;
  for (double from : {0.7, 1.0, 1.049, 1.1, 2.0, 5.7, -0.7, -1.049, -3.0, -5.7, -9.0}) {
    SCOPED_TRACE(::testing::Message() << from << " days from perihelion");
    const StateVector start = testing_support::conic_state(el, kT0 + from);
    const StateVector want = testing_support::conic_state(el, kT0 + from + 0.5);
    StateVector carried;
    const Captured run = capture([&] { SEL_ORB(start, kT0 + from, carried, kT0 + from + 0.5, 1); });
    ASSERT_FALSE(run.stopped) << run.out;
    EXPECT_LT(position_gap(carried, want), 1e-8);
    EXPECT_LT(velocity_gap(carried, want), 1e-6 * speed(want));
  }
}

// ------------------------------------------------------------ real orbits

// The first minor planets of an MPCORB file (epoch K232P = JD 2460000.5):
// from the published elements to a state and back, at the epoch and after
// ten years of two-body motion. The perihelion times that come back lie
// whole published periods apart, which ties the velocity units (AU per 1/k
// day) and the time argument to the published mean motion.
TEST_F(Elements, PublishedMinorPlanetOrbits) {
  const auto path = testing_support::data_dir() / "mpc" / "observeplan_MPCORB.excerpt_K232P.DAT";
  std::ifstream in(path);
  if (!in) GTEST_SKIP() << "no MPCORB excerpt at " << path;
  const JulianDate epoch = 2460000.5;
  const auto field = [](const std::string& line, int first, int last) {
    return std::stod(line.substr(first - 1, last - first + 1));
  };
  int orbits = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 103) continue;
    ASSERT_EQ(line.substr(20, 5), "K232P");
    const double M = field(line, 27, 35), n = field(line, 81, 91);
    ElementSet el;
    el.peri = field(line, 38, 46) / ASTCON::RADDEG;
    el.node = field(line, 49, 57) / ASTCON::RADDEG;
    el.i = field(line, 60, 68) / ASTCON::RADDEG;
    el.e = field(line, 71, 79);
    el.aq = field(line, 93, 103);
    el.tp = epoch - std::remainder(M, 360.0) / n;
    for (double years : {0.0, 10.0}) {
      const JulianDate t = epoch + 365.25 * years;
      StateVector s;
      ELEM2XV(el, t, 0, s);
      ElementSet back;
      XV2ELEM(s, t, back);
      EXPECT_NEAR(back.e, el.e, 1e-12) << line.substr(166);
      EXPECT_NEAR(back.i, el.i, 1e-12) << line.substr(166);
      EXPECT_NEAR(angle_gap(back.node, el.node), 0.0, 1e-11) << line.substr(166);
      EXPECT_NEAR(angle_gap(back.peri, el.peri), 0.0, 1e-10) << line.substr(166);
      EXPECT_NEAR(back.aq, el.aq, 1e-11) << line.substr(166);
      // The perihelion time is the passage nearest to t: whole published
      // periods (360 / n days) from the first.
      const double periods = (back.tp - el.tp) / (360.0 / n);
      EXPECT_NEAR(periods, std::round(periods), 1e-6) << line.substr(166);
      EXPECT_LE(std::fabs(back.tp - t), 180.0 / n + 1e-6) << line.substr(166);
    }
    ++orbits;
  }
  EXPECT_EQ(orbits, 12);
}

}  // namespace
