// What the measurement tools of this folder share: vectors, and a state
// carried by RKD steps among the bodies of the force model.
#pragma once

#include <array>
#include <cmath>

#include "rkd.h"
#include "types.h"

namespace tool_support {

using Vec3 = std::array<double, 3>;

inline Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline Vec3 unit(const Vec3& a) {
  const double n = std::hypot(a[0], a[1], a[2]);
  return {a[0] / n, a[1] / n, a[2] / n};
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

}  // namespace tool_support
