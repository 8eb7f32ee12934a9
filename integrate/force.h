// The force model: the heliocentric acceleration of a massless object under
// the Sun and the perturbing bodies 1 to PERTRB.NPLANET, Newtonian point
// masses, with each body's direct term and its indirect term (its pull on
// the Sun). The only code that reads the perturber records (PERTRB, and
// PLNSRC.IMEAN for the source of the bodies): Encke's deviation
// acceleration takes its bodies from perturbers_at below.
//
// Gaussian units: positions in AU, the time variable k t (k = GAUSSK), the
// Sun's GM = SUNMU = 1, a body's GM = its MASS in solar masses. The bodies
// are taken at T, a Julian date: from the JPL file through PLEPHX, or with
// IMEAN = 1 from the mean elements PEL through ELEM2XV.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "types.h"

// The signature of an acceleration: S^2 times the acceleration in Gaussian
// units at the heliocentric position (x, y, z) AU, equatorial J2000, with
// the bodies at date T. S = 1 gives the acceleration itself; S = HK, the step
// in the Gaussian time variable, the position change per step squared.
using Acceleration = void(double x, double y, double z, double S, double& ax, double& ay,
                          double& az, JulianDate T);

// What the integrators take: the force model by default, the Sun alone or any
// other field in tests.
using AccelerationFn = std::function<Acceleration>;

// Bodies 2 to NPLANET (Mercury is left out). Serves the Cowell integrator,
// every RK7 step (through DERIV) and the first-step estimate of RKD.
void FORCE(double x, double y, double z, double S, double& ax, double& ay, double& az,
           JulianDate T);

// Bodies 1 to NPLANET (Mercury included). Serves the RKD steps.
void FORCE1(double x, double y, double z, double S, double& ax, double& ay, double& az,
            JulianDate T);

// The first-order form: DY = (velocity of Y, acceleration of `force` at the
// position of Y, S = 1, date T). Y and DY are x, y, z, vx, vy, vz.
void DERIV(const std::array<double, 6>& Y, std::array<double, 6>& DY, JulianDate T,
           const AccelerationFn& force = FORCE);

// One perturbing body at a date: heliocentric position (AU, equatorial
// J2000), mass (solar masses, its GM in Gaussian units) and PlanetIndex.
struct Perturber {
  double x = 0, y = 0, z = 0;
  double mass = 0;
  std::int32_t index = 0;  // 1 to 10; 0 for a body without a size
};

// The perturbing bodies of PlanetIndex `first` to PERTRB.NPLANET at T, in
// that order: from PEL through ELEM2XV when PLNSRC.IMEAN is 1, else from
// PLEPHX (index 3 the Earth-Moon barycentre unless NPLANET is 10), each
// with its MASS. Returns false, with `count` 0, when PLEPHX has just
// switched the run to mean planets (on the first request of the date): the
// caller asks again, now served by the mean path with NPLANET at most 8, or
// leaves the bodies out, as its method says.
struct Perturbers {
  std::array<Perturber, 10> body{};
  std::int32_t count = 0;
};
bool perturbers_at(std::int32_t first, JulianDate T, Perturbers& out);

// True when the bodies come from the JPL file (PLNSRC.IMEAN 0) and the
// file's span (JPLHDR.SPAN, read when the file is opened) holds every date
// from `from` to `to` with a day to spare: there a request of the bodies is
// served from the file and cannot switch the run to mean planets.
bool served_from_file(JulianDate from, JulianDate to);

// While one of these lives (for the length of an integration), perturbers_at
// keeps the position of each body at the last date asked for it, and
// answers a second request of that date from there: the same numbers
// without the file or Kepler's equation. The stages of a step share dates
// (RKD's last two stages and the next step's first; the predictor and the
// corrector of a multistep step), and so do the checks that look at the
// bodies after a step (rkd.cpp, listing_fill.cpp). A position serves only
// the source it came from: the JPL file, or the mean elements of the body in
// PERTRB.PEL as they were (CELEM moves them every 100 days); a change of
// PERTRB.NPLANET (which body the third is) forgets them all, and so do the
// first guard made and the last one ended, so that nothing outlives the
// integration (the JPL file may change between ephemerides). The masses are
// read from PERTRB.MASS at every request.
class PerturberPositionCache {
 public:
  PerturberPositionCache();
  ~PerturberPositionCache();
  PerturberPositionCache(const PerturberPositionCache&) = delete;
  PerturberPositionCache& operator=(const PerturberPositionCache&) = delete;
};

// The acceleration of FORCE and FORCE1 among the given bodies: the Sun's
// pull and each body's direct and indirect terms, S^2 times the acceleration
// in Gaussian units at (x, y, z) AU. A zero distance to the Sun stops the
// run as zero_distance_stop says, a position within a body's radius as
// impact_stop says.
void acceleration_among(const Perturbers& bodies, double x, double y, double z, double S,
                        double& ax, double& ay, double& az, JulianDate T);

// Writes that the object is at the centre of the Sun or of a perturbing body
// on JD T and that the integration cannot go on (two lines), and throws
// ProgramStop, the program's own stop (exit status 5): a zero distance
// would give not-a-number places.
[[noreturn]] void zero_distance_stop(JulianDate T);

// True when the squared distance d2 (AU^2) from the centre of the perturbing
// body `index` (PlanetIndex; 0 never) lies within the body's mean radius
// (planets/bodies.h): there the object strikes the body, whose pull the
// point mass of the force model no longer gives.
bool within_body(std::int32_t index, double d2);

// Writes that the object strikes the perturbing body `index` (PlanetIndex)
// on JD T, naming the body and the day, and that the integration cannot go
// on (two lines), and throws ProgramStop, the program's own stop (exit
// status 5). The third body is named the Earth also where it stands for the
// Earth-Moon barycentre: its radius is the Earth's.
[[noreturn]] void impact_stop(std::int32_t index, JulianDate T);

// The Sun alone (no perturbing body): -S^2 r / |r|^3. For tests and for
// callers that want the two-body field through the integrators' interface.
void sun_only(double x, double y, double z, double S, double& ax, double& ay, double& az,
              JulianDate T);
