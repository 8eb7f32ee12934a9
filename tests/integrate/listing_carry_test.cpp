// The listed places near a close passage: COWELL and ENCKE at the DEL that
// the program names for the passage, lines two minutes apart through the
// closest point, against the same method at DEL/8; and ordinary runs, whose
// places keep coming from two-body motion alone.
//
// Before, each listed place was carried from the step before it by
// two-body motion about the Sun, which leaves out the body being passed:
// within one step of DEL of the closest point that reached 6.3" here.
// Angles in seconds of arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>

#include "elements.h"
#include "encounter.h"
#include "integration_fixture.h"
#include "reference_orbit.h"
#include "rkd.h"

namespace {

using encounter::ListedPlaces;
using integration_checks::kDe405;

constexpr double R = ASTCON::RADDEG;

class ListingCarry : public integration_checks::TenBodiesFromDe405 {};

// A minor planet passing the Earth at 3e-4 AU and 7.3 km/s at 2024 Mar 31
// 0h TT, its elements as typed into kestle (epoch 2024 Jan 31.0: M
// 73.01874144272766, peri 186.56376874713325, node 191.00586013819762, i
// 1.7053587308519682 deg, e 0.35626506340503317, a 0.7394466407532777 AU);
// the mean motion k / a^1.5.
StateVector e05h_at_epoch() {
  const double a = 0.7394466407532777;
  const double n = ASTCON::GAUSSK / std::pow(a, 1.5);  // rad/day
  const ElementSet el{0.35626506340503317,
                      1.7053587308519682 / R,
                      191.00586013819762 / R,
                      186.56376874713325 / R,
                      a,
                      2460340.5 - 73.01874144272766 / R / n};
  StateVector s;
  ELEM2XV(el, 2460340.5, 0, s);
  return s;
}

struct PassageListing {
  const char* name;
  bool cowell;
  double DEL;  // days: the longest that the program's notice names
  bool topocentric;
};

void PrintTo(const PassageListing& c, std::ostream* os) {
  *os << c.name;
}

class CloseListing : public ListingCarry, public testing::WithParamInterface<PassageListing> {
 protected:
  // The places of the listing laid in POSNS.TJD from s0 at the epoch with
  // the step DEL.
  std::map<std::int32_t, StateVector> places(const StateVector& s0, JulianDate epoch,
                                             std::int32_t NPOS, double DEL,
                                             const encounter::Vec3& offset) {
    ListedPlaces sink(offset);
    RUNPAR.DEL = DEL;
    run_like_ephem(GetParam().cowell ? kCowlsRun : kEnckeRun, s0, epoch, POSNS.TJD(1), NPOS, sink);
    EXPECT_EQ(sink.places.size(), static_cast<std::size_t>(NPOS + 1));
    return sink.places;
  }
};

// Lines two minutes apart from an hour before the closest point to an hour
// and 20 minutes after it, within 1" of the same method at DEL/8: before,
// up to 6.3" (ENCKE and COWELL alike; seen from the surface of the Earth,
// where the Earth's pull is no longer along the line of sight, 16"); now
// 0.013", 0.012" and 0.23". The orbit passes the Earth at 2024 Mar 31 0h TT.
TEST_P(CloseListing, LinesThroughTheClosestPointMatchAShorterStep) {
  if (!have_file()) GTEST_SKIP() << "no planetary file " << kDe405;
  const PassageListing& c = GetParam();
  constexpr JulianDate kClosest = 2460400.5;
  const std::int32_t NPOS = 70;
  for (std::int32_t i = 1; i <= NPOS + 1; ++i)
    POSNS.TJD(i) = kClosest - 1.0 / 24 + (i - 1) * 2.0 / 1440;
  // An observer on the Earth's surface, at 50 degrees of declination.
  const double rE = 4.26356e-5;
  const encounter::Vec3 offset =
      c.topocentric ? encounter::Vec3{rE * 0.64, 0, rE * 0.77} : encounter::Vec3{0, 0, 0};
  const StateVector s0 = e05h_at_epoch();
  const auto got = places(s0, 2460340.5, NPOS, c.DEL, offset);
  const auto want = places(s0, 2460340.5, NPOS, c.DEL / 8, offset);
  const ListedPlaces from(offset);
  double worst = 0;
  for (const auto& [i, s] : got) {
    const double d = reference_orbit::arcsec_between(reference_orbit::position(s),
                                                     reference_orbit::position(want.at(i)),
                                                     from.seen_from(POSNS.TJD(i)));
    EXPECT_LT(d, 1.0) << "line " << i << ", " << (POSNS.TJD(i) - kClosest) * 1440
                      << " minutes from the closest point";
    worst = std::max(worst, d);
  }
  std::printf("%s: worst line %.4f\" from DEL/8\n", c.name, worst);
  RecordProperty("worst_arcsec", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, CloseListing,
    testing::Values(PassageListing{"Encke", false, 0.0063, false},
                    PassageListing{"Cowell", true, 0.0063, false},
                    PassageListing{"EnckeFromTheSurface", false, 0.0063, true}),
    [](const testing::TestParamInfo<PassageListing>& i) { return std::string(i.param.name); });

// The Earth at 1e-4 AU and 12.4 km/s (built at its closest point, 2024 Mar
// 31 0h TT), from two days before, at the 0.0011 day that the notice names
// for both methods: before, up to 4.6" from DEL/8; now 0.15".
TEST_F(ListingCarry, FasterPassageMatchesAShorterStep) {
  if (!have_file()) GTEST_SKIP() << "no planetary file " << kDe405;
  const encounter::Encounter e{3, 2460400.5, 1e-4, 12.4, 100, 20, 0};
  const StateVector s0 = encounter::reference_at(encounter::at_closest(e), e.t, {e.t - 2}).front();
  const std::int32_t NPOS = 70;
  for (std::int32_t i = 1; i <= NPOS + 1; ++i) POSNS.TJD(i) = e.t - 1.0 / 24 + (i - 1) * 2.0 / 1440;
  for (const MultistepMethod* m : {&kCowlsRun, &kEnckeRun}) {
    ListedPlaces got, want;
    RUNPAR.DEL = 0.0011;
    run_like_ephem(*m, s0, e.t - 2, POSNS.TJD(1), NPOS, got);
    RUNPAR.DEL = 0.0011 / 8;
    run_like_ephem(*m, s0, e.t - 2, POSNS.TJD(1), NPOS, want);
    ASSERT_EQ(got.places.size(), static_cast<std::size_t>(NPOS + 1));
    double worst = 0;
    for (const auto& [i, s] : got.places)
      worst = std::max(worst,
                       reference_orbit::arcsec_between(reference_orbit::position(s),
                                                       reference_orbit::position(want.places.at(i)),
                                                       got.seen_from(POSNS.TJD(i))));
    const char* name = m == &kCowlsRun ? "COWELL" : "ENCKE";
    EXPECT_LT(worst, 1.0) << name;
    std::printf("%s: worst line %.4f\" from DEL/8\n", name, worst);
  }
}

// (99942) Apophis, MPCORB elements of epoch 2019 July 2.0 TT (K1972): M
// 236.64021, peri 126.67983, node 204.05444, i 3.33690 (deg), e 0.1914724,
// n 1.11235295 deg/day, a 0.9225169 AU.
StateVector apophis_at_epoch() {
  const ElementSet el{0.1914724,     3.33690 / R, 204.05444 / R,
                      126.67983 / R, 0.9225169,   2458666.5 - 236.64021 / 1.11235295};
  StateVector s;
  ELEM2XV(el, 2458666.5, 0, s);
  return s;
}

struct OrdinaryListing {
  const char* name;
  const MultistepMethod* method;  // null: RKD
  double DEL;
  StateVector (*at_epoch)();
  JulianDate epoch, first;
  double spacing;
  std::int32_t NPOS;
};

void PrintTo(const OrdinaryListing& c, std::ostream* os) {
  *os << c.name;
}

class OrdinaryListings : public ListingCarry,
                         public testing::WithParamInterface<OrdinaryListing> {};

// What two-body motion leaves out of these places stays below the limit
// (at most 0.22" for Ceres with COWELL's 20 days, 0.09" with RKD, 0.04"
// for Apophis before 2029), so every place comes from two-body motion, as
// it always did: their listings stay the same to the bit.
TEST_P(OrdinaryListings, TakeNoCarryOfTheIntegration) {
  if (!have_file()) GTEST_SKIP() << "no planetary file " << kDe405;
  const OrdinaryListing& c = GetParam();
  set_grid(c.first, c.spacing, c.NPOS + 1);
  ListedPlaces sink;
  const StateVector s0 = c.at_epoch();
  if (c.method == nullptr) {
    double H = 0;
    START_RKD(s0.x, s0.y, s0.z, c.epoch, c.first >= c.epoch ? 3.0 : -3.0, H);
    RKDINT(s0, c.epoch, c.NPOS, H, sink);
  } else {
    RUNPAR.DEL = c.DEL;
    run_like_ephem(*c.method, s0, c.epoch, c.first, c.NPOS, sink);
  }
  EXPECT_EQ(sink.places.size(), static_cast<std::size_t>(c.NPOS + 1));
  EXPECT_EQ(sink.own_date, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrdinaryListings,
    testing::Values(
        // Ceres from 2025 January 1, 25 lines 30 days apart.
        OrdinaryListing{"CeresCowell20Days", &kCowlsRun, 20, ceres_state, kCeresEpoch, 2460676.5,
                        30, 24},
        OrdinaryListing{"CeresEncke10Days", &kEnckeRun, 10, ceres_state, kCeresEpoch, 2460676.5, 30,
                        24},
        OrdinaryListing{"CeresRkd", nullptr, 0, ceres_state, kCeresEpoch, 2460676.5, 30, 24},
        // Apophis monthly from 2019 August to 2029 March, 12 days before
        // its approach to the Earth.
        OrdinaryListing{"ApophisRkdTo2029March", nullptr, 0, apophis_at_epoch, 2458666.5, 2458696.5,
                        30, 115},
        OrdinaryListing{"ApophisEncke18Days", &kEnckeRun, 1.8, apophis_at_epoch, 2458666.5,
                        2458696.5, 30, 115}),
    [](const testing::TestParamInfo<OrdinaryListing>& i) { return std::string(i.param.name); });

}  // namespace
