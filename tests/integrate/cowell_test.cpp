// The run of the two multistep integrators, COWLS and ENCKE, under the Sun
// alone: agreement with two-body motion, the output steps, the element
// files, and the runs that cannot go on.
#include "cowell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "console_script.h"
#include "encke.h"
#include "integration_fixture.h"
#include "kepler.h"
#include "multistep.h"
#include "stop.h"
#include "stop_checks.h"

namespace {

struct Method {
  const char* name;
  MultistepMethod run;
};

const Method kCowell{
    "COWELL", [](const StateVector& s0, JulianDate T0, StateVector& s, double H, std::int32_t NPOS,
                 JulianDate& TOUT, ListingSink& sink) { COWLS(s0, T0, s, H, NPOS, TOUT, sink); }};
const Method kEncke{
    "ENCKE", [](const StateVector& s0, JulianDate T0, StateVector& s, double H, std::int32_t NPOS,
                JulianDate& TOUT, ListingSink& sink) { ENCKE(s0, T0, s, H, NPOS, TOUT, sink); }};

class SunAlone : public ::testing::Test {
 protected:
  void SetUp() override { sun_alone(); }
};

// Ceres's orbit under the Sun alone, 40 years forwards through a yearly
// listing and 40 years backwards: the integrated states against KEPLER
// (errors measured: COWELL 2e-12 AU at most; ENCKE, whose deviation from
// that very orbit stays zero up to the rounding of its start-up, 2e-13 AU).
TEST_F(SunAlone, MultistepRunsReproduceKeplerOver40Years) {
  struct Case {
    const Method* method;
    double H;
    double tolerance;  // AU
  };
  const Case cases[] = {
      {&kCowell, 1, 1e-11}, {&kCowell, 2, 1e-11}, {&kCowell, -2, 1e-11},
      {&kEncke, 1, 1e-12},  {&kEncke, 2, 1e-12},  {&kEncke, -2, 1e-12},
  };
  const StateVector s0 = ceres_state();
  const JulianDate T0 = kCeresEpoch;
  const int NPOS = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method->name) + " H " + std::to_string(c.H));
    WindowSink sink;
    StateVector s;
    if (c.H > 0) {
      set_grid(T0 + 0.5, 365.25, NPOS + 1);
      JulianDate tout = POSNS.TJD(1);
      c.method->run(s0, T0, s, c.H, NPOS, tout, sink);
      ASSERT_EQ(sink.entries.size(), static_cast<std::size_t>(NPOS + 1));
      double worst = 0;
      for (const auto& [i, e] : sink.entries) {
        StateVector k;
        KEPLER(s0, T0, k, POSNS.TJD(i));
        worst = std::max(worst, distance(e, k));
      }
      EXPECT_LT(worst, c.tolerance);
    } else {
      JulianDate tout = T0 - 14610;
      c.method->run(s0, T0, s, c.H, NPOS, tout, sink);
      EXPECT_EQ(tout, T0 - 14610);
      StateVector k;
      KEPLER(s0, T0, k, tout);
      EXPECT_LT(distance(s, k), c.tolerance);
      EXPECT_LT(speed_difference(s, k), c.tolerance);
      EXPECT_TRUE(sink.steps.empty());
    }
  }
}

// Which step is the first output step (0.001 day counts as reaching TOUT,
// or half the step when that is shorter), the element files of a forward
// run and the state and TOUT handed back. The first listed time is TOUT:
// the start file is saved at the first step at or after it, which is the
// first output step or the step after it.
TEST_F(SunAlone, OutputStepsElementFilesAndTheStateHandedBack) {
  struct Case {
    double H;
    double tout;          // days from T0
    double first_output;  // days from T0
    double start_file;    // days from T0
    std::string_view start_name;
    std::string_view end_name;
  };
  const Case cases[] = {
      {2, 1.0, 2, 2, "start.ele", "end.ele"},  // first step already an output step
      {2, 4.0009, 4, 6, "start.ele", "end.ele"},
      {2, 4.0011, 6, 6, "start.ele", ""},
      {2, 4.0011, 6, 6, "", "end.ele"},
      {2, 4.0011, 6, 6, std::string_view("\0", 1), ""},  // a NUL makes a name
      {-2, -1.0, -2, 0, "start.ele", "end.ele"},
      {-2, -4.0009, -4, 0, "start.ele", "end.ele"},
      {-2, -4.0011, -6, 0, "start.ele", "end.ele"},
      // Steps of 0.001 day or less: half a step counts.
      {0.0005, 1.00024, 1.0, 1.0005, "start.ele", "end.ele"},
      {0.0005, 1.00026, 1.0005, 1.0005, "start.ele", "end.ele"},
      {-0.0005, -1.00024, -1.0, 0, "", ""},
      {-0.0005, -1.00026, -1.0005, 0, "", ""},
      {0.001, 1.0004, 1.0, 1.001, "start.ele", ""},
      {0.001, 1.0006, 1.001, 1.001, "start.ele", ""},
  };
  const StateVector s0 = ceres_state();
  const JulianDate T0 = 2460000.5;
  const int NPOS = 6;
  for (const Method* m : {&kCowell, &kEncke}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m->name) + " H " + std::to_string(c.H) + " TOUT " +
                   std::to_string(c.tout));
      FILES.STFILE = c.start_name;
      FILES.ENDFIL = c.end_name;
      set_grid(T0 + c.tout, std::fabs(c.H) < 1 ? 0.003 : 1.5, NPOS + 1);
      WindowSink sink;
      StateVector s;
      JulianDate tout = T0 + c.tout;
      m->run(s0, T0, s, c.H, NPOS, tout, sink);
      StateVector k;
      KEPLER(s0, T0, k, tout);
      EXPECT_LT(distance(s, k), 1e-9);
      if (c.H < 0) {
        // The backward leg returns at its first output step, silently.
        EXPECT_NEAR(tout, T0 + c.first_output, 1e-9);
        EXPECT_TRUE(sink.steps.empty());
        EXPECT_TRUE(sink.saves.empty());
        continue;
      }
      ASSERT_FALSE(sink.steps.empty());
      EXPECT_NEAR(sink.steps.front().t, T0 + c.first_output, 1e-9);
      EXPECT_EQ(sink.entries.size(), static_cast<std::size_t>(NPOS + 1));
      // Every step from the first output step on goes to the listing; the run
      // ends with the step whose fill passes NPOS + 1.
      for (std::size_t i = 1; i < sink.steps.size(); ++i)
        EXPECT_NEAR(sink.steps[i].t, sink.steps[i - 1].t + c.H, 1e-9);
      EXPECT_LE(sink.steps.back().count_before, NPOS + 1);
      EXPECT_EQ(tout, sink.steps.back().t);
      std::size_t n = 0;
      if (!FILES.STFILE.blank()) {
        ASSERT_GT(sink.saves.size(), n);
        EXPECT_EQ(sink.saves[n].name, std::string(FILES.STFILE.trimmed()));
        EXPECT_NEAR(sink.saves[n].t, T0 + c.start_file, 1e-9);
        const auto at = std::find_if(sink.steps.begin(), sink.steps.end(),
                                     [&](const auto& k) { return k.t == sink.saves[n].t; });
        ASSERT_NE(at, sink.steps.end());
        EXPECT_EQ(distance(sink.saves[n].s, at->s), 0.0);
        ++n;
      }
      if (!FILES.ENDFIL.blank()) {
        ASSERT_GT(sink.saves.size(), n);
        EXPECT_EQ(sink.saves[n].name, "end.ele");
        EXPECT_EQ(sink.saves[n].t, tout);
        EXPECT_EQ(distance(sink.saves[n].s, s), 0.0);
        ++n;
      }
      EXPECT_EQ(sink.saves.size(), n);
    }
  }
}

// The start file is saved once, at the first step at or after the first
// listed time POSNS.TJD(1), also where the output steps begin before it: for
// ASTRM and MPC they begin at the first time as printed, delta-T (here
// 0.0011 day, 95 s) before the first listed time on the dynamical scale.
// There the file was saved at every output step while the first entry
// waited to be filled (twice with DEL 0.001), or at the first output step
// alone, before the first listed time. A step date a few units in the last
// place short of the first listed time counts as at it. A run whose listed
// times all lie within the step before the first (NPOS 0; lines closer than
// a step) ends at that step and saves its start file there, before the end
// file. One-leg and two-leg runs (the listing before the epoch).
TEST_F(SunAlone, StartFileOnceAtTheFirstStepAtOrAfterTheFirstListedTime) {
  struct Case {
    const char* what;
    double H;
    double printed;  // first time as printed (TOUT of the run), days from T0
    double delta_t;  // first listed time after it, days
    int ulps;        // or that many units in the last place after step 1000
    std::int32_t NPOS;
    double spacing;     // days between listed times
    double start_file;  // days from T0
    double end_file;    // days from T0
  };
  const Case cases[] = {
      {"DEL 0.001, delta-T", 0.001, 1.0, 0.0011, 0, 2, 1, 1.002, 3.001},
      {"DEL 0.002, delta-T", 0.002, 1.0, 0.0011, 0, 2, 1, 1.002, 3.0},
      {"DEL 2, delta-T", 2, 4.0, 0.0011, 0, 2, 1, 6, 6},
      {"DEL 2, on a step", 2, 4.0, 0, 0, 2, 1, 4, 6},
      {"DEL 0.001, rounding", 0.001, 1.0, 0, 2, 2, 0.50025, 1.0, 2.0},
      {"NPOS 0", 2, 3.9995, 0.0011, 0, 0, 1, 4, 4},
      {"lines closer than a step", 2, 4.0, 0.0011, 0, 3, 0.01, 4, 4},
      {"two legs, DEL 2, delta-T", 2, -10.0, 0.0011, 0, 2, 1, -8, -8},
      {"two legs, DEL 0.001", 0.001, -0.3, 0, 0, 2, 0.10025, -0.3, -0.1},
  };
  const StateVector s0 = ceres_state();
  const JulianDate T0 = 2460000.5;
  FILES.STFILE = "start.ele";
  FILES.ENDFIL = "end.ele";
  for (const Method* m : {&kCowell, &kEncke}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m->name) + ", " + c.what);
      JulianDate first = T0 + c.printed + c.delta_t;
      if (c.ulps > 0) {
        first = step_time(T0, 1000, c.H);
        for (int i = 0; i < c.ulps; ++i) first = std::nextafter(first, 1e300);
      }
      set_grid(first, c.spacing, c.NPOS + 1);
      RUNPAR.DEL = c.H;
      WindowSink sink;
      run_like_ephem(m->run, s0, T0, T0 + c.printed, c.NPOS, sink);
      for (std::int32_t i = 1; i <= c.NPOS + 1; ++i) EXPECT_EQ(sink.entries.count(i), 1u) << i;
      ASSERT_EQ(sink.saves.size(), 2u);
      EXPECT_EQ(sink.saves[0].name, "start.ele");
      EXPECT_NEAR(sink.saves[0].t, T0 + c.start_file, 1e-9);
      EXPECT_EQ(sink.saves[1].name, "end.ele");
      EXPECT_NEAR(sink.saves[1].t, T0 + c.end_file, 1e-9);
      for (const auto& save : sink.saves) {
        const auto at = std::find_if(sink.steps.begin(), sink.steps.end(),
                                     [&](const auto& k) { return k.t == save.t; });
        ASSERT_NE(at, sink.steps.end()) << save.name;
        EXPECT_EQ(distance(save.s, at->s), 0.0) << save.name;
      }
    }
  }
}

// The step dates lie whole steps from the start, T0 + n H, for a step that
// binary fractions cannot hold: a running sum of 0.1 day leaves them after
// some 5,000 steps, and by 10,000 days most of them are off, with the
// planets taken at the drifted dates.
TEST_F(SunAlone, StepDatesAreWholeStepsFromTheStart) {
  const StateVector s0 = ceres_state();
  const JulianDate T0 = 2460000.5;
  for (const Method* m : {&kCowell, &kEncke}) {
    for (const double H : {0.1, 0.3}) {
      SCOPED_TRACE(std::string(m->name) + " H " + std::to_string(H));
      const int NPOS = 10;
      set_grid(T0 + H / 2, 1000, NPOS + 1);  // every step an output step
      WindowSink sink;
      StateVector s;
      JulianDate tout = POSNS.TJD(1);
      m->run(s0, T0, s, H, NPOS, tout, sink);
      ASSERT_GT(sink.steps.size(), 9999 / H);
      std::int64_t off = 0;
      for (std::size_t i = 0; i < sink.steps.size(); ++i)
        if (sink.steps[i].t != T0 + static_cast<double>(i + 1) * H) ++off;
      EXPECT_EQ(off, 0);
    }
  }
}

// Steps that cannot advance the run and listings it can never complete end
// with the program's own stop and two lines saying why, instead of running
// for ever or dividing by 0.
TEST_F(SunAlone, RunsThatCannotReachTheirListingStop) {
  struct Case {
    const char* what;
    double H;
    double first;  // first listed date, days from T0
    int NPOS;
    const char* message;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"zero step", 0.0, 10, 5, "method cannot advance with a step DEL of 0 days."},
      {"step not a number", nan, 10, 5, "method has no number for its step DEL."},
      {"step lost in GAUSSK H", 5e-324, 10, 5, "method cannot advance with a step DEL of 0 days."},
      {"step far too small", 1e-300, 10, 5, "integration would need more than 2147483647 steps."},
      {"steps beyond the bound", 1e-6, 3000, 5,
       "integration would need more than 2147483647 steps."},
      {"listing behind the start", 1.0, -10, 5, "integration cannot reach the listed time JD"},
      // The first step lies exactly one step from a listing that begins at T0.
      {"listing beginning at the start", 1.0, 0, 5, "integration cannot reach the listed time JD"},
      {"listing longer than the grid", 4.0, 2, kGridSize,
       "integration has run past the end of the listing grid"},
  };
  const StateVector s0 = ceres_state();
  const JulianDate T0 = 2460000.5;
  for (const Method* m : {&kCowell, &kEncke}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m->name) + ": " + c.what);
      set_grid(T0 + c.first, 1.0, std::min(c.NPOS + 1, kGridSize));
      ConsoleScript con;
      WindowSink sink;
      StateVector s;
      JulianDate tout = T0 + c.first;
      EXPECT_EQ(testing_support::stop_kind([&] { m->run(s0, T0, s, c.H, c.NPOS, tout, sink); }),
                StopKind::Integration);
      const std::string out = con.output();
      EXPECT_NE(out.find(std::string(m->name) + " " + c.message), std::string::npos) << out;
      EXPECT_NE(out.find("integration cannot go on."), std::string::npos) << out;
      EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
      if (std::string(c.message).find(" step") != std::string::npos) {
        EXPECT_TRUE(sink.steps.empty());
      }
    }
  }
}

}  // namespace
