// Orbits built to pass a perturbing body at a given distance and speed, for
// the tests of close passages: the state at the closest point, the orbit
// carried from there by the tests' own reference orbit (reference_orbit.h,
// ten bodies of the DE405 file, Mercury and the Moon included), with steps
// fine near the passage, and a sink that lists the places as the listing
// does, seen from the Earth.
//
// The state at the closest point (the construction of
// tools/passage_steps.cpp): `d` AU from the body, moving at `v` km/s
// relative to it, perpendicular to the line between them. The direction of
// the relative motion is the body's own heliocentric motion turned by
// `theta` degrees, out of the body's orbital plane by `phi`, and the offset
// turned by `psi` about it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "astcon.h"
#include "closest_point.h"
#include "integration_checks.h"
#include "kepler.h"
#include "listing_sink.h"
#include "plephx.h"
#include "records.h"
#include "reference_orbit.h"
#include "types.h"

namespace encounter {

struct Encounter {
  int body;                // PlanetIndex (ten bodies: 3 the Earth, 10 the Moon)
  JulianDate t;            // date of the closest point
  double d;                // AU
  double v;                // km/s
  double theta, phi, psi;  // degrees
};

using closest_point::Vec3;

// The heliocentric state at the closest point (AU, AU per 1/k day).
inline StateVector at_closest(const Encounter& e) {
  BodyState b{};
  PLEPHX(e.t, e.body, 11, b);
  const double R = ASTCON::RADDEG;
  const closest_point::Frame f = closest_point::frame(b, e.theta / R, e.phi / R);
  const Vec3 r = closest_point::offset(f, e.d, e.psi / R);
  const double v = e.v * 86400 / 149597870.691;  // AU/day
  const double k = ASTCON::GAUSSK;
  return {b[0] + r[0],
          b[1] + r[1],
          b[2] + r[2],
          (b[3] + v * f.u[0]) / k,
          (b[4] + v * f.u[1]) / k,
          (b[5] + v * f.u[2]) / k};
}

// The reference orbit's step (days) at `days` from the closest point: 1e-4
// within half a day of it (a passage at 1e-4 AU and 40 km/s turns by a
// radian in 0.004 day), 0.002 within 3 days, 0.02 beyond. Halving every step
// moves the places of the tests by less than 0.001" (measured).
inline double step_near(double days) {
  const double a = std::fabs(days);
  return a < 0.5 ? 1e-4 : a < 3 ? 2e-3 : 0.02;
}

// The state s at t0 carried by the reference orbit to t1, piece by piece
// between the edges of the zones above, each piece with its zone's step (tc:
// the closest point).
inline StateVector carry(reference_orbit::Orbit& orbit, StateVector s, JulianDate t0, JulianDate t1,
                         JulianDate tc) {
  std::vector<JulianDate> cuts;
  for (const JulianDate b : {tc - 3, tc - 0.5, tc + 0.5, tc + 3})
    if ((b - t0) * (t1 - b) > 0) cuts.push_back(b);
  if (t1 < t0) std::reverse(cuts.begin(), cuts.end());
  cuts.push_back(t1);
  JulianDate t = t0;
  for (const JulianDate b : cuts) {
    s = orbit.carry(s, t, b, step_near((t + b) / 2 - tc));
    t = b;
  }
  return s;
}

// The reference states at the increasing dates `dates`, from the state sc at
// the closest point tc (the dates before it carried backwards from there);
// without Mercury, the bodies of COWELL.
inline std::vector<StateVector> reference_at(const StateVector& sc, JulianDate tc,
                                             const std::vector<JulianDate>& dates,
                                             bool mercury = true) {
  reference_orbit::Orbit orbit(reference_orbit::Bodies{mercury, 10});
  std::vector<StateVector> out(dates.size());
  StateVector s = sc;
  JulianDate t = tc;
  for (std::size_t i = dates.size(); i-- > 0;) {
    if (dates[i] > tc) continue;
    s = carry(orbit, s, t, dates[i], tc);
    t = dates[i];
    out[i] = s;
  }
  s = sc;
  t = tc;
  for (std::size_t i = 0; i < dates.size(); ++i) {
    if (dates[i] <= tc) continue;
    s = carry(orbit, s, t, dates[i], tc);
    t = dates[i];
    out[i] = s;
  }
  return out;
}

// Fills each entry as the listing does, by two-body motion from the state
// handed over, seen from the centre of the Earth moved by `offset` (AU; an
// observer on its surface); keeps the place and counts the entries that
// came with a state at their own date (the integration's carry near a
// planet).
class ListedPlaces : public ListingSink {
 public:
  explicit ListedPlaces(const Vec3& offset = {0, 0, 0}) : offset_(offset) {}
  void fill(const StateVector& s, JulianDate t, double del, std::int32_t& COUNT) override {
    while (COUNT <= kGridSize && std::fabs(t - POSNS.TJD(COUNT)) < del) {
      KEPLER(s, t, places[COUNT], POSNS.TJD(COUNT));
      if (t == POSNS.TJD(COUNT)) ++own_date;
      ++COUNT;
    }
  }
  bool observer(JulianDate t, std::array<double, 3>& at) override {
    at = seen_from(t);
    return true;
  }
  void save(const StateVector&, JulianDate, const Text<30>&) override {}

  Vec3 seen_from(JulianDate t) const {
    const Vec3 e = integration_checks::earth(t);
    return {e[0] + offset_[0], e[1] + offset_[1], e[2] + offset_[2]};
  }

  std::map<std::int32_t, StateVector> places;
  int own_date = 0;

 private:
  Vec3 offset_;
};

}  // namespace encounter
