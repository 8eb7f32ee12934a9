// The measurements behind the step bound of a close passage
// (step_bound_test.cpp, PassageBoundSitsBelowTheStepOfOneArcsecond): an
// orbit built to pass a body at a given distance and speed is listed by
// COWELL or ENCKE at a row of steps and compared, line by line as seen
// from the Earth, with the same method at a short reference step. Prints
// the bound of the program for the listing and the worst line of each step;
// the step at which the worst line reaches 1" is interpolated from them.
//
// The orbit: at the date `enc` the object is `d` AU from the body (a
// PlanetIndex, ten bodies of DE405), moving at `v` km/s relative to it,
// perpendicular to the line between them, so that this is its least
// distance. The direction of the relative motion is the body's own
// heliocentric motion turned by `theta` degrees, out of the body's orbital
// plane by `phi`, and the offset turned by `psi` about it. The state is
// carried by RKD to the epoch, `epoch` days from `enc`; the listing has
// npos + 1 lines `spacing` days apart from `first` days from `enc`.
//
// Not part of the build. From the project folder, after a build in build/,
// compile it with g++ -O2 -std=c++20, the include folders common, orbit,
// planets, integrate and tav, and the libraries build/tav/libtavlib.a,
// build/integrate/libintegrate.a, build/planets/libplanets.a,
// build/orbit/liborbit.a and build/common/libcommon.a, in that order. Then
//   passage_steps ../shared/data/de405/de405_1960-2060_le.bin 3 2462500.5
//   2.5e-4 7.4 150 20 0 -1100 -650 100 80 ENCKE 0.00195 0.0029 0.0059 0.0082
// (on one line) gives the first row of the test's table, for Apophis.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "astcon.h"
#include "celem.h"
#include "cowell.h"
#include "de405_masses.h"
#include "encke.h"
#include "jplread.h"
#include "kepler.h"
#include "listing_sink.h"
#include "plephx.h"
#include "records.h"
#include "rkd.h"
#include "source.h"
#include "step_bound.h"
#include "tool_support.h"

namespace {

using tool_support::arcsec_from_earth;
using tool_support::carry;
using tool_support::listed_places;
using tool_support::ten_bodies_from;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 16) {
    std::fprintf(stderr,
                 "usage: passage_steps de405-file body enc d v theta phi psi epoch first spacing "
                 "npos COWELL|ENCKE reference-step step...\n");
    return 2;
  }
  const int body = std::atoi(argv[2]);
  const JulianDate enc = std::atof(argv[3]);
  const double d = std::atof(argv[4]), v = std::atof(argv[5]) * 86400 / 149597870.691;
  const double theta = std::atof(argv[6]) / ASTCON::RADDEG,
               phi = std::atof(argv[7]) / ASTCON::RADDEG, psi = std::atof(argv[8]) / ASTCON::RADDEG;
  const JulianDate epoch = enc + std::atof(argv[9]), first = enc + std::atof(argv[10]);
  const double spacing = std::atof(argv[11]);
  const int npos = std::atoi(argv[12]);
  const std::string method = argv[13];
  const double reference = std::atof(argv[14]);

  ten_bodies_from(argv[1]);
  INTEG.METHOD = method;

  BodyState b{};
  PLEPHX(enc, body, 11, b);
  const closest_point::Frame f = closest_point::frame(b, theta, phi);
  const closest_point::Vec3 r = closest_point::offset(f, d, psi);
  const double k = ASTCON::GAUSSK;
  StateVector s{b[0] + r[0],
                b[1] + r[1],
                b[2] + r[2],
                (b[3] + v * f.u[0]) / k,
                (b[4] + v * f.u[1]) / k,
                (b[5] + v * f.u[2]) / k};
  carry(s, enc, epoch);

  RUNPAR.NPOS = npos;
  for (int i = 1; i <= npos + 1; ++i) POSNS.TJD(i) = first + spacing * (i - 1);
  const JulianDate last = POSNS.TJD(npos + 1);
  const bool cowell = method == "COWELL";
  const FixedStepKind kind = cowell ? FixedStepKind::Cowell : FixedStepKind::Encke;
  const StepBound sun = longest_fixed_step(kind, 10, s, epoch, first, last);
  const StepBound all = fixed_step_bound(kind, 10, s, epoch, first, last);
  std::printf("bound %.4g days (without passages %.4g)", all.longest, sun.longest);
  if (all.limit == StepLimit::Passage)
    std::printf(", set by body %d at %.5f AU", all.passage.body, all.passage.distance);
  std::printf("\n");

  const auto list = [&](double del) {
    RUNPAR.DEL = del;
    return listed_places(method, s, epoch, first);
  };
  const auto ref = list(reference);
  for (int i = 15; i < argc; ++i) {
    const double del = std::atof(argv[i]);
    auto got = list(del);
    double worst = 0;
    int at = 0;
    for (const auto& [line, place] : ref) {
      const double x = arcsec_from_earth(place, got[line], POSNS.TJD(line));
      if (x > worst) {
        worst = x;
        at = line;
      }
    }
    std::printf("step %-9g worst %10.3f\" (line %d)\n", del, worst, at);
    std::fflush(stdout);
  }
}
