// What the measurement tools of this folder share: the records of a run
// with ten bodies from a DE405 file, vectors, a state
// carried by RKD steps among the bodies of the force model, the listed
// places of COWELL or ENCKE as the listing fills them, and angles seen from
// the Earth.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "../closest_point.h"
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
#include "types.h"

namespace tool_support {

using closest_point::cross;
using closest_point::unit;
using closest_point::Vec3;

// The records as at program start, the ten bodies of the DE405 masses from
// the JPL file `de405` (a path), and no element files to write.
inline void ten_bodies_from(const char* de405) {
  reset_records();
  reset_mean_elements();
  reset_ephemeris_reader();
  load_de405_masses(10);
  JPLNAM.JPLFILE = de405;
  PLNSRC.IMEAN = 0;
  FILES.STFILE = "";
  FILES.ENDFIL = "";
}

// The state s carried by RKD steps (FORCE1) from t0 to t1.
inline void carry(StateVector& s, JulianDate t0, JulianDate t1) {
  if (t0 == t1) return;
  double h = 0;
  START_RKD(s.x, s.y, s.z, t0, t1 > t0 ? 1.0 : -1.0, h);
  for (JulianDate t = t0; t != t1;) {
    if (std::fabs(h) > std::fabs(t1 - t)) h = t1 - t;
    double next = 0;
    RKD(s, t, t + h, next);
    t += h;
    h = next;
  }
}

// The listed places, each carried by two-body motion from the step within
// one step of it, as the listing fills them.
struct Places : ListingSink {
  std::map<int, StateVector> entries;
  void fill(const StateVector& s, JulianDate t, double del, std::int32_t& COUNT) override {
    while (COUNT <= kGridSize && std::abs(t - POSNS.TJD(COUNT)) < del) {
      KEPLER(s, t, entries[COUNT], POSNS.TJD(COUNT));
      ++COUNT;
    }
  }
  void save(const StateVector&, JulianDate, const Text<30>&) override {}
};

// The places listed at POSNS.TJD(1 to RUNPAR.NPOS + 1) by `method` (COWELL
// or ENCKE) with the step RUNPAR.DEL from s0 at the epoch, the first output
// time JD0 as the ephemeris program takes it (two_leg_run).
inline std::map<int, StateVector> listed_places(const std::string& method, const StateVector& s0,
                                                JulianDate epoch, JulianDate JD0) {
  Places places;
  const FixedStepMethod run =
      method == "COWELL" ? FixedStepMethod([](const StateVector& a, JulianDate ta, StateVector& z,
                                              double h, std::int32_t np, JulianDate& tb,
                                              ListingSink& l) { COWLS(a, ta, z, h, np, tb, l); })
                         : FixedStepMethod([](const StateVector& a, JulianDate ta, StateVector& z,
                                              double h, std::int32_t np, JulianDate& tb,
                                              ListingSink& l) { ENCKE(a, ta, z, h, np, tb, l); });
  two_leg_run(method, run, s0, epoch, JD0, places);
  return places.entries;
}

// Seconds of arc between two places as seen from the Earth at t.
inline double arcsec_from_earth(const StateVector& a, const StateVector& b, JulianDate t) {
  BodyState e{};
  PLEPHX(t, 3, 11, e);
  const Vec3 u = {a.x - e[0], a.y - e[1], a.z - e[2]}, w = {b.x - e[0], b.y - e[1], b.z - e[2]};
  const Vec3 c = cross(u, w);
  return std::atan2(std::hypot(c[0], c[1], c[2]), u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) *
         ASTCON::RADDEG * 3600;
}

}  // namespace tool_support
