// The multistep methods under the real planets of DE405: the two-leg run of
// a listing that begins before the epoch, the switch to mean planets in the
// middle of an integration, and the agreement of the methods with each other
// and with a reference integration over 40 years.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console_script.h"
#include "cowell.h"
#include "elefile.h"
#include "encke.h"
#include "force.h"
#include "integration_fixture.h"
#include "plephx.h"
#include "reference_orbit.h"
#include "rk.h"
#include "rkd.h"
#include "stop.h"

namespace {

namespace fs = std::filesystem;

#define USE_DE405(name)                                                   \
  do {                                                                    \
    if (!use_de405(name)) GTEST_SKIP() << "test data absent: " << (name); \
  } while (false)

using integration_checks::earth;

// The angle between two positions of the object as seen from the point o,
// in seconds of arc.
double arcsec_between(const StateVector& a, const StateVector& b, const std::array<double, 3>& o) {
  const double u[3] = {a.x - o[0], a.y - o[1], a.z - o[2]};
  const double v[3] = {b.x - o[0], b.y - o[1], b.z - o[2]};
  const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
  const double sin_part = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  const double cos_part = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  return std::atan2(sin_part, cos_part) * ASTCON::RADDEG * 3600;
}

// Works in a fresh folder of its own (element files are written by name).
class InFolder {
 public:
  InFolder() : old_(fs::current_path()) {
    dir_ = fs::temp_directory_path() / ("methods_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  ~InFolder() {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

 private:
  fs::path old_, dir_;
};

class Planets : public CeresAmongPlanets {};

// A listing that begins a year before the epoch, run as the ephemeris
// program runs it (backward leg to one step before the first listed time,
// DEL negated and restored, forward leg through the listing), against a
// one-leg run from an element file written at an earlier date. That file
// holds the state carried back from the epoch by fine RK7 steps under the
// method's own bodies: FORCE (no Mercury) for COWELL, FORCE1 for ENCKE.
TEST_F(Planets, TwoLegRunAgreesWithOneLegFromAnEarlierElementFile) {
  USE_DE405("de405_1960-2060_le.bin");
  InFolder folder;
  const StateVector at_epoch = ceres_state();
  const JulianDate JD0 = kCeresEpoch - 365, earlier = JD0 - 20;
  const int NPOS = 12;

  const auto from_element_file = [&](const AccelerationFn& force) {
    StateVector back = at_epoch;
    for (JulianDate t = kCeresEpoch; t > earlier; t -= 0.25) RK7(back, t, t - 0.25, force);
    {
      ConsoleScript con;
      SAVE_ELE(back, earlier, Text<30>("earlier.ele"));
    }
    ElementSet el;
    ConsoleScript con("earlier.ele\n");
    GET_TAV_ELEMENTS(el, OBJECT.H, OBJECT.G);
    EXPECT_EQ(OBJECT.EPOCH, earlier);
    StateVector s;
    ELEM2XV(el, OBJECT.EPOCH, OBJECT.ICOMET, s);
    return s;
  };
  const StateVector without_mercury = from_element_file(FORCE);
  const StateVector with_mercury = from_element_file(FORCE1);

  struct Case {
    const char* name;
    const MultistepMethod* method;
    double DEL;
    const StateVector* earlier_state;
  };
  const Case cases[] = {
      {"COWELL", &kCowlsRun, 1, &without_mercury},
      {"COWELL", &kCowlsRun, 2, &without_mercury},
      {"ENCKE", &kEnckeRun, 1, &with_mercury},
      {"ENCKE", &kEnckeRun, 2, &with_mercury},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " DEL " + std::to_string(c.DEL));
    set_grid(JD0, 30, NPOS + 1);
    RUNPAR.DEL = c.DEL;
    WindowSink two_legs, one_leg;
    run_like_ephem(*c.method, at_epoch, kCeresEpoch, JD0, NPOS, two_legs);
    EXPECT_EQ(RUNPAR.DEL, c.DEL);
    run_like_ephem(*c.method, *c.earlier_state, earlier, JD0, NPOS, one_leg);
    ASSERT_EQ(two_legs.entries.size(), static_cast<std::size_t>(NPOS + 1));
    ASSERT_EQ(one_leg.entries.size(), two_legs.entries.size());
    // The forward leg starts at the date the backward leg reached, a whole
    // number of steps from the epoch, one step or less before JD0 - DEL.
    EXPECT_GE(two_legs.steps.front().t, JD0);
    EXPECT_LT(two_legs.steps.front().t, JD0 + c.DEL);
    double worst = 0;
    for (const auto& [i, e] : two_legs.entries) {
      const double d = arcsec_between(e, one_leg.entries.at(i), earth(POSNS.TJD(i)));
      worst = std::max(worst, d);
    }
    std::printf("two legs against one leg, %s DEL %g: %.2e arcsec\n", c.name, c.DEL, worst);
    EXPECT_LT(worst, 0.001);
  }
}

// The JPL file ends during the integration: the run switches to mean
// planets once, with the planet requests' message, and completes its
// listing, close to the same run on a file that covers it.
TEST_F(Planets, FileEndingDuringTheIntegrationSwitchesToMeanPlanets) {
  const JulianDate T0 = 2466100.5, JD0 = T0 + 5;  // the short file ends on 2466160.5
  const int NPOS = 20;
  StateVector s0;
  KEPLER(ceres_state(), kCeresEpoch, s0, T0);
  for (const char* name : {"COWELL", "ENCKE"}) {
    SCOPED_TRACE(name);
    const MultistepMethod& m = std::string(name) == "COWELL" ? kCowlsRun : kEnckeRun;
    WindowSink covered, switched;
    for (const char* file : {"de405_1960-2060_le.bin", "de405_2000-2040_le.bin"}) {
      USE_DE405(file);
      set_grid(JD0, 10, NPOS + 1);
      RUNPAR.DEL = 2;
      ConsoleScript con;
      WindowSink& sink = std::string(file).find("1960") != std::string::npos ? covered : switched;
      run_like_ephem(m, s0, T0, JD0, NPOS, sink);
      const std::string out = con.output();
      const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t p = out.find(what); p != std::string::npos; p = out.find(what, p + 1)) ++n;
        return n;
      };
      const bool short_file = &sink == &switched;
      EXPECT_EQ(count("0 ERROR RETURN FROM CALL TO STATE. EPOCH OUT OF RANGE."),
                short_file ? 1u : 0u);
      EXPECT_EQ(count(" Error return from plephx"),
                short_file && std::string(name) == "ENCKE" ? 1u : 0u);
      EXPECT_EQ(PLNSRC.IMEAN, short_file ? 1 : 0);
      EXPECT_EQ(PERTRB.NPLANET, short_file ? 8 : 10);
      EXPECT_EQ(sink.entries.size(), static_cast<std::size_t>(NPOS + 1));
    }
    double worst = 0;
    for (const auto& [i, e] : switched.entries) {
      ASSERT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
      worst = std::max(worst, distance(e, covered.entries.at(i)));
    }
    std::printf("mean planets after the file's end, %s: %.2e AU\n", name, worst);
    EXPECT_LT(worst, 1e-6);
  }
}

// Ceres 40 years before its epoch: a five-line listing at 30-day intervals
// from JD0 = epoch - 14610, and the states of the independent reference
// orbit (reference_orbit.h: its own fourth-order Runge-Kutta in days, the
// bodies summed from PLEPHX; 0.5-day steps) at its dates, with and without
// Mercury.
struct FortyYears {
  static constexpr int NPOS = 4;
  static constexpr JulianDate JD0 = kCeresEpoch - 14610;
  std::map<std::int32_t, StateVector> with_mercury, without_mercury;
};

const FortyYears& forty_years() {
  static const FortyYears f = [] {
    FortyYears r;
    std::vector<JulianDate> dates;
    for (int i = FortyYears::NPOS + 1; i >= 1; --i)
      dates.push_back(FortyYears::JD0 + (i - 1) * 30.0);
    for (const bool mercury : {true, false}) {
      reference_orbit::Orbit orbit({mercury, 10});
      const std::vector<StateVector> states =
          orbit.at_dates(ceres_state(), kCeresEpoch, dates, 0.5);
      for (std::size_t k = 0; k < states.size(); ++k)
        (mercury ? r.with_mercury : r.without_mercury)[FortyYears::NPOS + 1 - static_cast<int>(k)] =
            states[k];
    }
    return r;
  }();
  return f;
}

// The largest angle between two listings, seen from the Earth and from the
// Sun (arcsec).
std::pair<double, double> largest_angles(const std::map<std::int32_t, StateVector>& a,
                                         const std::map<std::int32_t, StateVector>& b) {
  double geo = 0, helio = 0;
  for (const auto& [i, e] : a) {
    geo = std::max(geo, arcsec_between(e, b.at(i), earth(POSNS.TJD(i))));
    helio = std::max(helio, arcsec_between(e, b.at(i), {0, 0, 0}));
  }
  return {geo, helio};
}

// COWELL with DEL 1 and 2, ENCKE with DEL 1 and 2, and RKD, 40 years from
// the epoch with ten perturbers. COWELL leaves Mercury out throughout
// (FORCE); ENCKE's steps take it in (its start-up leaves it out, which the
// result does not show), and so does RKD (FORCE1). So COWELL must agree to
// 1 arcsec with the reference without Mercury, ENCKE and RKD with the
// reference with Mercury, and COWELL differs from the other two by
// Mercury's part of the reference (2.2 arcsec seen from the Earth), within
// 0.05 arcsec.
TEST_F(Planets, MethodsAgreeWithEachOtherAndTheReferenceOver40Years) {
  USE_DE405("de405_1960-2060_le.bin");
  const FortyYears& ref = forty_years();
  struct Case {
    const char* name;
    const MultistepMethod* method;
    double DEL;
    bool mercury;
  };
  const Case cases[] = {{"COWELL", &kCowlsRun, 1, false},
                        {"COWELL", &kCowlsRun, 2, false},
                        {"ENCKE", &kEnckeRun, 1, true},
                        {"ENCKE", &kEnckeRun, 2, true}};
  set_grid(FortyYears::JD0, 30, FortyYears::NPOS + 1);
  const double mercury_part = largest_angles(ref.with_mercury, ref.without_mercury).first;
  std::map<std::string, std::pair<std::map<std::int32_t, StateVector>, bool>> listings;
  for (const Case& c : cases) {
    const std::string label = std::string(c.name) + " DEL " + std::to_string(int(c.DEL));
    SCOPED_TRACE(label);
    RUNPAR.DEL = c.DEL;
    WindowSink sink;
    run_like_ephem(*c.method, ceres_state(), kCeresEpoch, FortyYears::JD0, FortyYears::NPOS, sink);
    ASSERT_EQ(sink.entries.size(), static_cast<std::size_t>(FortyYears::NPOS + 1));
    const auto [geo1, helio1] = largest_angles(sink.entries, ref.with_mercury);
    const auto [geo2, helio2] = largest_angles(sink.entries, ref.without_mercury);
    std::printf(
        "%-12s against the reference with Mercury: %.2e\" geocentric, %.2e\" "
        "heliocentric; without: %.2e\", %.2e\"\n",
        label.c_str(), geo1, helio1, geo2, helio2);
    EXPECT_LT(c.mercury ? geo1 : geo2, 1.0);
    listings[label] = {sink.entries, c.mercury};
  }
  {
    // RKD (FORCE1, Mercury included) as the ephemeris program starts it.
    const StateVector s0 = ceres_state();
    WindowSink sink;
    double H = 0;
    START_RKD(s0.x, s0.y, s0.z, kCeresEpoch, -3.0, H);
    RKDINT(s0, kCeresEpoch, FortyYears::NPOS, H, sink);
    ASSERT_EQ(sink.entries.size(), static_cast<std::size_t>(FortyYears::NPOS + 1));
    const auto [geo, helio] = largest_angles(sink.entries, ref.with_mercury);
    std::printf(
        "%-12s against the reference with Mercury: %.2e\" geocentric, %.2e\" "
        "heliocentric\n",
        "RKD", geo, helio);
    EXPECT_LT(geo, 1.0);
    listings["RKD"] = {sink.entries, true};
  }
  for (auto a = listings.begin(); a != listings.end(); ++a)
    for (auto b = std::next(a); b != listings.end(); ++b) {
      const auto [geo, helio] = largest_angles(a->second.first, b->second.first);
      std::printf("%-12s against %-12s: %.2e\" geocentric, %.2e\" heliocentric\n", a->first.c_str(),
                  b->first.c_str(), geo, helio);
      if (a->second.second == b->second.second) {
        EXPECT_LT(geo, 1.0) << a->first << " against " << b->first;
      } else {
        EXPECT_NEAR(geo, mercury_part, 0.05) << a->first << " against " << b->first;
      }
    }
  const auto [geo, helio] = largest_angles(ref.with_mercury, ref.without_mercury);
  std::printf("Mercury's part of the reference: %.4f\" geocentric, %.4f\" heliocentric\n", geo,
              helio);
  EXPECT_GT(geo, 1.0);         // why COWELL and ENCKE are compared by it
  EXPECT_EQ(PLNSRC.IMEAN, 0);  // every evaluation from the file
}

}  // namespace
