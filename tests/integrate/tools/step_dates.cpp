// The measurements behind the shortest turning time that the step dates of
// COWELL and ENCKE can follow where a leg starts (step_bound.h,
// kShortestStartTurn): a comet listed by COWELL or ENCKE under the Sun
// alone, against its two-body orbit (KEPLER, exact here), seen from the
// Earth. Each DEL is run as typed and as the power of two just below it,
// whose step dates the Julian dates hold exactly: the difference between the
// two is what the rounding of the step dates costs.
//
// The comet: perihelion `q` AU, eccentricity `e`, perihelion time `tp` (a
// Julian date), argument of perihelion 130, node 40, inclination 30
// degrees, its state at the epoch `epoch`; npos + 1 lines `spacing` days
// apart from `first`.
//
// Not part of the build. Compile it as passage_steps.cpp is (its header
// says how). Then
//   step_dates ../shared/data/de405/de405_1960-2060_le.bin ENCKE 1e-4 1
//   2460685.5 2460685.5 2460676.5 1 20 4.3e-6
// (on one line) gives the row of ENCKE for q = 1e-4 AU and e = 1 from 2025
// January 1, daily lines, at the DEL that the bound names.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "astcon.h"
#include "celem.h"
#include "cowell.h"
#include "de405_masses.h"
#include "elements.h"
#include "encke.h"
#include "jplread.h"
#include "kepler.h"
#include "records.h"
#include "source.h"
#include "step_bound.h"
#include "tool_support.h"

using tool_support::arcsec_from_earth;
using tool_support::listed_places;
using tool_support::ten_bodies_from;

int main(int argc, char** argv) {
  if (argc < 10) {
    std::fprintf(stderr,
                 "usage: step_dates de405-file COWELL|ENCKE q e tp epoch first spacing npos "
                 "[step...]\n");
    return 2;
  }
  ten_bodies_from(argv[1]);
  const std::string method = argv[2];
  const double q = std::atof(argv[3]), e = std::atof(argv[4]);
  const JulianDate tp = std::atof(argv[5]), epoch = std::atof(argv[6]), first = std::atof(argv[7]);
  const double spacing = std::atof(argv[8]);
  const int npos = std::atoi(argv[9]);
  INTEG.METHOD = method;
  OBJECT.ICOMET = 1;

  const double d = 1 / ASTCON::RADDEG;
  StateVector s0;
  ELEM2XV({e, 30 * d, 40 * d, 130 * d, q, tp}, epoch, 1, s0);
  RUNPAR.NPOS = npos;
  for (int i = 1; i <= npos + 1; ++i) POSNS.TJD(i) = first + spacing * (i - 1);

  // The Sun alone: the two-body orbit is the exact answer.
  PERTRB.NPLANET = 0;
  const bool cowell = method == "COWELL";
  const StepBound b = longest_fixed_step(cowell ? FixedStepKind::Cowell : FixedStepKind::Encke, 0,
                                         s0, epoch, first, POSNS.TJD(npos + 1));
  // The days in which the Sun's pull turns the path through a radian, r^2 v /
  // k^2 (v in AU/day), at the perihelion and where the legs start, and in
  // units of the Julian date.
  const double vq = ASTCON::GAUSSK * std::sqrt((1 + e) / q);
  const double unit = std::nextafter(epoch, 1e300) - epoch;
  const double at_perihelion = q * q * vq / (ASTCON::GAUSSK * ASTCON::GAUSSK);
  std::printf(
      "bound %.3g days; turn at the perihelion %.3g days (%.3g units of the date), where the "
      "legs start %.3g days (%.3g units, %.3g AU from the Sun)\n",
      b.longest, at_perihelion, at_perihelion / unit, b.start.turn, b.start.turn / unit,
      b.start.distance);

  const auto list = [&](double del) {
    RUNPAR.DEL = del;
    return listed_places(method, s0, epoch, first);
  };
  const auto worst_of = [&](double del) {
    const auto got = list(del);
    double worst = 0, au = 0;
    for (const auto& [line, place] : got) {
      StateVector exact;
      KEPLER(s0, epoch, exact, POSNS.TJD(line));
      worst = std::max(worst, arcsec_from_earth(place, exact, POSNS.TJD(line)));
      au = std::max(au, std::hypot(place.x - exact.x, place.y - exact.y, place.z - exact.z));
    }
    std::printf("  step %-10.4g worst %10.3f\" %9.2e AU\n", del, worst, au);
    std::fflush(stdout);
  };
  for (int i = 10; i < argc; ++i) {
    // "bound": the DEL that the notice names, two digits rounded down.
    double del = std::atof(argv[i]);
    if (std::string(argv[i]) == "bound") {
      const double digit = std::pow(10.0, std::floor(std::log10(b.longest)) - 1);
      del = std::floor(b.longest / digit) * digit;
    }
    worst_of(del);
    worst_of(std::exp2(std::floor(std::log2(del))));
  }
}
