// The geometry of an orbit built at its closest point to a body, which the
// tests of close passages (encounter.h) and the measurement tools (tools/)
// share: at the closest point the object lies `d` AU from the body and moves
// relative to it along u, perpendicular to the offset. u is the body's own
// heliocentric motion turned by `theta` radians, out of the body's orbital
// plane by `phi`; the offset is turned by `psi` about u.
#pragma once

#include <array>
#include <cmath>

#include "types.h"

namespace closest_point {

using Vec3 = std::array<double, 3>;

inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline Vec3 unit(const Vec3& a) {
  const double n = std::hypot(a[0], a[1], a[2]);
  return {a[0] / n, a[1] / n, a[2] / n};
}

// u, the direction of the relative motion, and n0, n1, two directions
// perpendicular to it, from the body's heliocentric state b (AU, AU/day).
struct Frame {
  Vec3 u, n0, n1;
};

inline Frame frame(const BodyState& b, double theta, double phi) {
  const Vec3 P = {b[0], b[1], b[2]}, V = {b[3], b[4], b[5]};
  const Vec3 e1 = unit(V), e2 = unit(cross(P, V)), e3 = cross(e2, e1);
  Vec3 u{};
  for (std::size_t i = 0; i < 3; ++i)
    u[i] =
        std::cos(theta) * e1[i] + std::sin(theta) * (std::cos(phi) * e3[i] + std::sin(phi) * e2[i]);
  const Vec3 n0 = unit(cross(u, e2));
  return {u, n0, cross(u, n0)};
}

// The object's offset from the body (AU): `d` AU along n0 turned by `psi`
// towards n1.
inline Vec3 offset(const Frame& f, double d, double psi) {
  Vec3 r{};
  for (std::size_t i = 0; i < 3; ++i)
    r[i] = d * (std::cos(psi) * f.n0[i] + std::sin(psi) * f.n1[i]);
  return r;
}

}  // namespace closest_point
