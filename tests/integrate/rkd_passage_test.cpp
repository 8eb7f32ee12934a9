// RKD through close passages of a planet or the Moon that last far less
// than its steps far from them, listed as the listing lists them (each place
// carried from a step, seen from the Earth), against the tests' own
// reference orbit built from the closest point (encounter.h); and a fast
// passage through the Earth itself, which strikes it.
//
// Before, every step was kept: a passage that fell between the nine stages
// of a step of days left no trace in its error estimate, and the orbit came
// out thousands of arcseconds off with nothing said; and a listed place was
// carried to its time by two-body motion over up to a step, which near
// Jupiter left out arcseconds of its pull. Angles in seconds of arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "console_script.h"
#include "encounter.h"
#include "force.h"
#include "integration_checks.h"
#include "kepler.h"
#include "listing_sink.h"
#include "records.h"
#include "reference_orbit.h"
#include "rkd.h"
#include "stop.h"
#include "stop_checks.h"

namespace {

using namespace integration_checks;
using encounter::Encounter;
using encounter::ListedPlaces;

// RKD as the ephemeris program starts it, through the listing in POSNS.TJD.
void run_rkd(const StateVector& s0, JulianDate epoch, std::int32_t NPOS, ListingSink& sink) {
  double H = 0;
  START_RKD(s0.x, s0.y, s0.z, epoch, POSNS.TJD(1) >= epoch ? 3.0 : -3.0, H);
  RKDINT(s0, epoch, NPOS, H, sink);
}

class RkdPassages : public TenBodiesFromDe405 {};

struct PassageCase {
  const char* name;
  Encounter e;
  double epoch;               // days from the closest point
  std::vector<double> lines;  // listed times, days from the closest point
};

void PrintTo(const PassageCase& c, std::ostream* os) {
  *os << c.name;
}

class RkdPassage : public RkdPassages, public testing::WithParamInterface<PassageCase> {};

// Every listed place within 1" of the reference, the lines through the
// passage (two hours apart) included.
TEST_P(RkdPassage, ListedPlacesFollowTheReference) {
  if (!have_file()) GTEST_SKIP() << "no planetary file " << kDe405;
  const PassageCase& c = GetParam();
  const StateVector sc = encounter::at_closest(c.e);
  std::vector<JulianDate> dates = {c.e.t + c.epoch};
  for (const double l : c.lines) dates.push_back(c.e.t + l);
  const std::vector<StateVector> ref = encounter::reference_at(sc, c.e.t, dates);
  const auto NPOS = static_cast<std::int32_t>(c.lines.size()) - 1;
  for (std::int32_t i = 1; i <= NPOS + 1; ++i) POSNS.TJD(i) = dates[static_cast<std::size_t>(i)];

  ListedPlaces sink;
  run_rkd(ref[0], dates[0], NPOS, sink);
  ASSERT_EQ(sink.places.size(), c.lines.size());
  double worst = 0;
  for (std::int32_t i = 1; i <= NPOS + 1; ++i) {
    const JulianDate t = POSNS.TJD(i);
    const double d = reference_orbit::arcsec_between(
        reference_orbit::position(sink.places.at(i)),
        reference_orbit::position(ref[static_cast<std::size_t>(i)]), earth(t));
    EXPECT_LT(d, 1.0) << "line " << i << ", " << t - c.e.t << " days from the closest point";
    worst = std::max(worst, d);
  }
  std::printf("%s: worst line %.4f\", %d from the integration's carry\n", c.name, worst,
              sink.own_date);
  RecordProperty("worst_arcsec", std::to_string(worst));
}

// Lines two hours apart from a day before the closest point to a day after
// it, then 10 to 40 days after it.
std::vector<double> through_the_passage() {
  std::vector<double> l;
  for (int k = 0; k <= 24; ++k) l.push_back(-1 + k / 12.0);
  for (const double d : {10.0, 20.0, 30.0, 40.0}) l.push_back(d);
  return l;
}

// The worst lines before, in the order of the table: 18,743", 205", 130",
// 1,696" and 3.4"; now 0.08", 0.03", 0.14", 0.006" and 0.22" (the reference
// with every step halved moves none of them by 0.0001").
INSTANTIATE_TEST_SUITE_P(
    Table, RkdPassage,
    testing::Values(
        // The Earth at 1e-4 AU and 40 km/s on 2021 Mar 27, a comet's speed.
        PassageCase{
            "Earth1e4Au40Kms", {3, 2459300.5, 1e-4, 40, 150, 30, 0}, -3, through_the_passage()},
        // Mars at 1e-4 AU and 10 km/s on 2020 Dec 17.
        PassageCase{
            "Mars1e4Au10Kms", {4, 2459200.5, 1e-4, 10, 60, 20, 45}, -3, through_the_passage()},
        // The Moon at 2e-4 AU and 10 km/s on 2025 Jun 14.
        PassageCase{
            "Moon2e4Au10Kms", {10, 2460841.5, 2e-4, 10, 60, -30, 45}, -3, through_the_passage()},
        // Mercury at 1e-4 AU and 20 km/s on 2026 Sep 17.
        PassageCase{
            "Mercury1e4Au20Kms", {1, 2461300.5, 1e-4, 20, 70, 40, 30}, -3, through_the_passage()},
        // Jupiter at 0.03 AU and 10 km/s on 2023 Dec 22, lines 90 days apart
        // from 100 days before: the steps follow this passage, but the lines
        // were carried to their times by two-body motion over up to a step.
        PassageCase{"Jupiter003Au10Kms",
                    {5, 2460300.5, 0.03, 10, 30, 10, 0},
                    -200,
                    {-100, -10, 80, 170, 260, 350}}),
    [](const testing::TestParamInfo<PassageCase>& i) { return std::string(i.param.name); });

// The Earth passage above moved to half an Earth radius from the centre: the
// steps there, far longer than the passage through the Earth, had no stage
// inside it and went on through the point mass; now the run stops, as an
// orbit that a stage puts within a body does.
TEST_F(RkdPassages, FastPassageThroughTheEarthStrikesIt) {
  if (!have_file()) GTEST_SKIP() << "no planetary file " << kDe405;
  const Encounter e{3, 2459300.0, 0.5 * 6371 / 149597870.691, 40, 150, 30, 0};
  const StateVector sc = encounter::at_closest(e);
  const std::vector<StateVector> ref = encounter::reference_at(sc, e.t, {e.t - 60});
  for (std::int32_t i = 1; i <= 16; ++i) POSNS.TJD(i) = e.t - 14 + (i - 1) * 30.0;
  ListedPlaces sink;
  ConsoleScript console;
  EXPECT_EQ(testing_support::stop_kind([&] { run_rkd(ref[0], e.t - 60, 15, sink); }),
            StopKind::Integration);
  EXPECT_NE(console.output().find(" The object strikes the Earth on 2021 Mar 26, JD"),
            std::string::npos)
      << console.output();
}

}  // namespace
