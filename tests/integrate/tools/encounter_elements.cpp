// The orbits of the whole-program tests of the DEL bound that pass a body
// (tests/tav/orbit_runs_test.cpp, tests/integrate/approaches_test.cpp): an
// orbit built at its least distance from a body, written as the comet-form
// elements (degrees, the ecliptic of J2000) that kestle takes, at the epoch.
//
// At the date `enc` the object is `d` (in the body's mean radii for the
// Earth and the Moon, else AU) from the body (a PlanetIndex, ten bodies of
// DE405), moving perpendicular to the line between them at the speed of a
// hyperbola about the body whose speed far from it is `vinf` km/s. The
// direction of the motion is the body's own heliocentric motion turned by
// `theta` degrees, out of the body's orbital plane by `phi`, and the offset
// turned by `psi` about it (as tests/integrate/tools/passage_steps.cpp).
// The hyperbola about the body alone carries it `out` days towards the
// epoch (0: none; a passage within the body needs some), RKD among the ten
// bodies from there to the epoch.
//
// Not part of the build; compiled as passage_steps.cpp is. Then
//   encounter_elements ../shared/data/de405/de405_1960-2060_le.bin 5
//   2460999.5 0.03 10.98 160 0 180 2461060.5 0
// (on one line) gives the comet B02 of the tests, which a passage of
// Jupiter takes from q = 0.083 AU to 0.22; with 3 2462653.5 0.9 20 120 20 0
// 2462648.5 0.1, the orbit that strikes the Earth at 0.9 of its radius.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "astcon.h"
#include "bodies.h"
#include "celem.h"
#include "de405_masses.h"
#include "elements.h"
#include "jplread.h"
#include "kepler.h"
#include "plephx.h"
#include "records.h"
#include "rkd.h"
#include "tool_support.h"

namespace {

using tool_support::carry;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 11) {
    std::fprintf(stderr,
                 "usage: encounter_elements de405-file body enc d vinf theta phi psi epoch out\n");
    return 2;
  }
  reset_records();
  reset_mean_elements();
  reset_ephemeris_reader();
  load_de405_masses(10);
  PERTRB.NPLANET = 10;
  PERTRB.MASS(3) = de405_third_mass(10);
  JPLNAM.JPLFILE = argv[1];
  PLNSRC.IMEAN = 0;

  const int body = std::atoi(argv[2]);
  const JulianDate enc = std::atof(argv[3]);
  const double d = std::atof(argv[4]) * (body == 3 || body == 10 ? perturber_radius(body) : 1.0);
  const double km_s = 86400 / 149597870.691;  // AU/day
  const double theta = std::atof(argv[6]) / ASTCON::RADDEG,
               phi = std::atof(argv[7]) / ASTCON::RADDEG, psi = std::atof(argv[8]) / ASTCON::RADDEG;
  const JulianDate epoch = std::atof(argv[9]);
  const double out = std::atof(argv[10]) * (epoch < enc ? -1 : 1);
  const double k = ASTCON::GAUSSK, m = PERTRB.MASS(body);
  const double vinf = std::atof(argv[5]) * km_s;
  const double v = std::sqrt(vinf * vinf + 2 * k * k * m / d);  // at the least distance

  // The body's heliocentric state; PLEPHX names the Earth 3 and the Moon 10.
  BodyState b{};
  PLEPHX(enc, body, 11, b);
  const closest_point::Frame f = closest_point::frame(b, theta, phi);
  const closest_point::Vec3 r = closest_point::offset(f, d, psi);
  // Relative to the body, in the units of KEPLER with the body's GM made 1:
  // the time scaled by sqrt(m), the velocity (AU per 1/k day) by 1/sqrt(m).
  const double sm = std::sqrt(m);
  StateVector rel;
  rel.x = r[0];
  rel.y = r[1];
  rel.z = r[2];
  rel.vx = v * f.u[0] / k / sm;
  rel.vy = v * f.u[1] / k / sm;
  rel.vz = v * f.u[2] / k / sm;
  StateVector away;
  KEPLER(rel, 0, away, out * sm);
  PLEPHX(enc + out, body, 11, b);
  StateVector s{b[0] + away.x,           b[1] + away.y,           b[2] + away.z,
                b[3] / k + away.vx * sm, b[4] / k + away.vy * sm, b[5] / k + away.vz * sm};
  carry(s, enc + out, epoch);

  OBJECT.ICOMET = 1;
  ElementSet el;
  XV2ELEM(s, epoch, el);
  const double deg = ASTCON::RADDEG;
  std::printf("epoch %.17g\ntp %.17g\nperi %.17g\nnode %.17g\nincl %.17g\ne %.17g\nq %.17g\n",
              epoch, el.tp, el.peri * deg, el.node * deg, el.i * deg, el.e, el.aq);
}
