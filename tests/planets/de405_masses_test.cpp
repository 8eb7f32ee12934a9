// The masses of the DE405 solution against the ratios that DE405 publishes
// with it (its header constants; Standish, JPL IOM 312.F-98-048, 1998):
// the Sun's mass over that of the Earth-Moon barycentre 328900.56, over the
// Earth's 332946.050895.
#include "de405_masses.h"

#include <gtest/gtest.h>

namespace {

// The Earth alone, the third mass of a run with the Moon among the bodies,
// is the barycentre less the Moon of the same table (to the rounding of the
// last of its ten digits) and DE405's own value; a digit dropped from it
// (3.00349617e-06) makes the Earth 2.2e-6 of its mass too heavy. The table's
// ten digits come from the masses in km^3/s^2 and lie within 1e-8 of the
// ratios.
TEST(De405Masses, EarthIsTheBarycentreLessTheMoon) {
  const double barycentre = kDe405Mass[2], moon = kDe405Mass[9];
  EXPECT_NEAR(barycentre, 1.0 / 328900.56, 1e-8 * barycentre);
  EXPECT_NEAR(kDe405EarthMass + moon, barycentre, 1e-10 * barycentre);
  EXPECT_NEAR(kDe405EarthMass, 1.0 / 332946.050895, 1e-8 * kDe405EarthMass);
  EXPECT_EQ(de405_third_mass(10), kDe405EarthMass);
  EXPECT_EQ(de405_third_mass(9), barycentre);
}

}  // namespace
