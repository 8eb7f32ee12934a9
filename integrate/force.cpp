#include "force.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "astcon.h"
#include "bodies.h"
#include "calendar.h"
#include "elements.h"
#include "plephx.h"
#include "records.h"
#include "stop.h"
#include "textio.h"

namespace {

constexpr BodyNumber kSun = 11, kEarthMoonBarycentre = 13;

// The positions that perturbers_at keeps while a PerturberPositionCache
// lives: for each PlanetIndex the last date asked for and the position then,
// from the JPL file or from the mean elements `pel`.
struct KeptPosition {
  bool valid = false;
  bool mean = false;
  JulianDate T = 0;
  ElementSet pel{};
  double x = 0, y = 0, z = 0;
};

bool same_elements(const ElementSet& a, const ElementSet& b) {
  return a.e == b.e && a.i == b.i && a.node == b.node && a.peri == b.peri && a.aq == b.aq &&
         a.tp == b.tp;
}
struct KeptPositions {
  int guards = 0;            // PerturberPositionCache objects alive
  std::int32_t nplanet = 0;  // the NPLANET the positions were taken with
  std::array<KeptPosition, 10> body{};
};
KeptPositions kept;

void forget_kept_positions() {
  kept.body.fill(KeptPosition{});
  kept.nplanet = PERTRB.NPLANET;
}

// The Sun's term: -S^2 SUNMU r / |r|^3, the cube formed from the root.
void sun_term(double x, double y, double z, double s2, double& ax, double& ay, double& az,
              JulianDate T) {
  const double R = std::sqrt(x * x + y * y + z * z);
  const double R3 = R * R * R;
  if (R3 == 0.0) zero_distance_stop(T);
  ax = -(ASTCON::SUNMU * x / R3 * s2);
  ay = -(ASTCON::SUNMU * y / R3 * s2);
  az = -(ASTCON::SUNMU * z / R3 * s2);
}

// FORCE and FORCE1 differ only in the first body of the loop.
void acceleration(std::int32_t first, double x, double y, double z, double S, double& ax,
                  double& ay, double& az, JulianDate T) {
  // Switched to mean planets on the first request of this date: ask again,
  // now from the mean path with the new NPLANET.
  Perturbers bodies;
  if (!perturbers_at(first, T, bodies)) perturbers_at(first, T, bodies);
  acceleration_among(bodies, x, y, z, S, ax, ay, az, T);
}

}  // namespace

void acceleration_among(const Perturbers& bodies, double x, double y, double z, double S,
                        double& ax, double& ay, double& az, JulianDate T) {
  const double s2 = S * S;
  sun_term(x, y, z, s2, ax, ay, az, T);

  // The perturbations are summed apart and added to the Sun term at the end.
  // Each body adds its direct and indirect terms together (contrast RHS in
  // encke.cpp).
  double sx = 0, sy = 0, sz = 0;
  for (std::int32_t k = 0; k < bodies.count; ++k) {
    const Perturber& b = bodies.body[static_cast<std::size_t>(k)];
    const double px = b.x, py = b.y, pz = b.z;
    const double dx = px - x, dy = py - y, dz = pz - z;
    const double D2 = dx * dx + dy * dy + dz * dz;
    const double D3 = std::sqrt(D2 * D2 * D2);
    const double P2 = px * px + py * py + pz * pz;
    const double P3 = std::sqrt(P2 * P2 * P2);
    if (within_body(b.index, D2)) impact_stop(b.index, T);
    if (D3 == 0.0 || P3 == 0.0) zero_distance_stop(T);
    const double c1 = s2 * b.mass / D3;
    const double c2 = s2 * b.mass / P3;
    sx += dx * c1 - c2 * px;
    sy += dy * c1 - c2 * py;
    sz += dz * c1 - c2 * pz;
  }
  ax += sx;
  ay += sy;
  az += sz;
}

[[noreturn]] void zero_distance_stop(JulianDate T) {
  say({"The object is at the Sun or at a perturbing body on JD", T});
  say({"The integration cannot go on."});
  throw ProgramStop(StopKind::Integration);
}

bool within_body(std::int32_t index, double d2) {
  if (index < 1 || index > 10) return false;
  const double r = perturber_radius(index);
  return d2 < r * r;
}

[[noreturn]] void impact_stop(std::int32_t index, JulianDate T) {
  const std::string body = perturber_name(index, 10);
  const long km = std::lround(perturber_radius(index) * kKmPerAu);
  say({"The object strikes " + body + " on " + day_text(T) + ", JD", T});
  say({"It is within its mean radius of " + std::to_string(km) +
       " km. The integration cannot go on."});
  throw ProgramStop(StopKind::Integration);
}

bool served_from_file(JulianDate from, JulianDate to) {
  return PLNSRC.IMEAN == 0 && std::min(from, to) >= JPLHDR.SPAN(1) + 1 &&
         std::max(from, to) <= JPLHDR.SPAN(2) - 1;
}

PerturberPositionCache::PerturberPositionCache() {
  if (kept.guards++ == 0) forget_kept_positions();
}

PerturberPositionCache::~PerturberPositionCache() {
  if (--kept.guards == 0) forget_kept_positions();
}

bool perturbers_at(std::int32_t first, JulianDate T, Perturbers& out) {
  out.count = 0;
  const bool keep = kept.guards > 0;
  if (keep && kept.nplanet != PERTRB.NPLANET) forget_kept_positions();
  const bool mean = PLNSRC.IMEAN == 1;
  for (std::int32_t j = first; j <= PERTRB.NPLANET; ++j) {
    Perturber& b = out.body.at(static_cast<std::size_t>(out.count));
    KeptPosition* k = keep ? &kept.body.at(static_cast<std::size_t>(j - 1)) : nullptr;
    if (k != nullptr && k->valid && k->T == T && k->mean == mean &&
        (!mean || same_elements(k->pel, PERTRB.PEL(j)))) {
      b = {k->x, k->y, k->z, PERTRB.MASS(j), j};
    } else if (mean) {
      StateVector p;
      ELEM2XV(PERTRB.PEL(j), T, 0, p);
      b = {p.x, p.y, p.z, PERTRB.MASS(j), j};
      if (k != nullptr) *k = {true, true, T, PERTRB.PEL(j), p.x, p.y, p.z};
    } else {
      // Index 3 is the Earth-Moon barycentre unless the Moon is a body of
      // its own.
      const BodyNumber target = (j == 3 && PERTRB.NPLANET < 10) ? kEarthMoonBarycentre : j;
      BodyState rrd{};
      if (PLEPHX(T, target, kSun, rrd) == 1) {
        out.count = 0;
        return false;
      }
      b = {rrd[0], rrd[1], rrd[2], PERTRB.MASS(j), j};
      if (k != nullptr) *k = {true, false, T, {}, rrd[0], rrd[1], rrd[2]};
    }
    ++out.count;
  }
  return true;
}

void FORCE(double x, double y, double z, double S, double& ax, double& ay, double& az,
           JulianDate T) {
  acceleration(2, x, y, z, S, ax, ay, az, T);
}

void FORCE1(double x, double y, double z, double S, double& ax, double& ay, double& az,
            JulianDate T) {
  acceleration(1, x, y, z, S, ax, ay, az, T);
}

void sun_only(double x, double y, double z, double S, double& ax, double& ay, double& az,
              JulianDate T) {
  sun_term(x, y, z, S * S, ax, ay, az, T);
}

void DERIV(const std::array<double, 6>& Y, std::array<double, 6>& DY, JulianDate T,
           const AccelerationFn& force) {
  DY[0] = Y[3];
  DY[1] = Y[4];
  DY[2] = Y[5];
  force(Y[0], Y[1], Y[2], 1.0, DY[3], DY[4], DY[5], T);
}
