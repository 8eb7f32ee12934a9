#include "listing_fill.h"

#include <array>
#include <cmath>
#include <limits>

#include "astcon.h"
#include "elements.h"
#include "records.h"

namespace {

using Vec3 = std::array<double, 3>;

double dot(const Vec3& a, const Vec3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The window of a state carried to an entry's own date: that date alone
// (entries of the same date come with it).
constexpr double kOwnDate = std::numeric_limits<double>::min();

}  // namespace

std::int32_t window_count(JulianDate t, double del, std::int32_t COUNT) {
  while (COUNT >= 1 && COUNT <= kGridSize && std::fabs(t - POSNS.TJD(COUNT)) < del) ++COUNT;
  return COUNT;
}

bool two_body_carry_too_far(ListingSink& sink, const StateVector& s, JulianDate t,
                            std::int32_t COUNT, std::int32_t window, const ListingCarry& carry,
                            const StepEnd* end) {
  if (!carry.force || COUNT >= window) return false;
  // The planets' part of the acceleration (AU per day^2): the method's
  // acceleration less the Sun's, at the step and at its far end.
  const auto pull = [&carry](const StateVector& x, JulianDate at) {
    Vec3 all{}, sun{};
    carry.force(x.x, x.y, x.z, 1.0, all[0], all[1], all[2], at);
    sun_only(x.x, x.y, x.z, 1.0, sun[0], sun[1], sun[2], at);
    const double k2 = ASTCON::GAUSSK * ASTCON::GAUSSK;
    return Vec3{(all[0] - sun[0]) * k2, (all[1] - sun[1]) * k2, (all[2] - sun[2]) * k2};
  };
  std::array<Vec3, 2> a{};
  bool have_a = false;  // a is taken once an entry has an observer
  for (std::int32_t I = COUNT; I < window; ++I) {
    const JulianDate to = POSNS.TJD(I);
    Vec3 o{};
    if (!sink.observer(to, o)) continue;
    if (!have_a) {
      have_a = true;
      a[0] = pull(s, t);
      if (end != nullptr) a[1] = pull(end->s, end->t);
    }
    StateVector p;
    SEL_ORB(s, t, p, to, OBJECT.ICOMET);
    const Vec3 los = {p.x - o[0], p.y - o[1], p.z - o[2]};
    const double rho2 = dot(los, los);
    if (!(rho2 > 0)) continue;
    const double dt2 = (to - t) * (to - t) / 2;
    for (const Vec3& ap : a) {
      const Vec3 d = {ap[0] * dt2, ap[1] * dt2, ap[2] * dt2};
      const double along = dot(d, los);
      // |d|^2 - along^2 / rho^2 is the square of the part across the line.
      const double across2 = dot(d, d) - along * along / rho2;
      if (across2 > kTwoBodyCarryLimit * kTwoBodyCarryLimit * rho2) return true;
    }
  }
  return false;
}

void hand_over_step(ListingSink& sink, const StateVector& s, JulianDate t, double del,
                    std::int32_t& COUNT, bool& filling, bool go_on, const ListingCarry& carry,
                    const StepEnd* end) {
  const std::int32_t window = window_count(t, del, COUNT);
  if (!filling) {
    COUNT = window;
    return;
  }
  if (two_body_carry_too_far(sink, s, t, COUNT, window, carry, end)) {
    // Each entry from the integration's own state at its date. A fill that
    // ends early sets COUNT past every entry, which ends this loop too.
    while (COUNT < window) {
      const JulianDate to = POSNS.TJD(COUNT);
      const std::int32_t before = COUNT;
      sink.fill(carry.integrate(s, t, to), to, kOwnDate, COUNT);
      if (COUNT == before) break;  // not filled: the rest from s
    }
    if (COUNT < window) sink.fill(s, t, del, COUNT);
  } else {
    sink.fill(s, t, del, COUNT);
  }
  if (COUNT > window && go_on) {
    filling = false;
    COUNT = window;
  }
}
