#include "approaches.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "astcon.h"
#include "celem.h"
#include "elements.h"
#include "force.h"
#include "plephx.h"
#include "records.h"
#include "rkd.h"

namespace {

using Vec3 = std::array<double, 3>;

// The first step: this fraction of the time the object takes to cross its
// distance from the Sun at its speed, taken again, shorter, while its own
// proposal is shorter (as RKD's first step in a listing).
constexpr double kFirstStepFraction = 0.01;
constexpr double kRetakeBelow = 0.9;

// One perturbing body: heliocentric position (AU), velocity (AU/day), mass.
struct Body {
  Vec3 r{}, v{};
  double mass = 0;
  std::int32_t index = 0;  // PlanetIndex
};

struct Bodies {
  std::array<Body, 10> body{};
  std::int32_t count = 0;
};

// The bodies `first` to NPLANET at T (velocities only with `rates`) from
// the JPL file, the run's source; where the file does not cover T, or with
// mean planets, the eight mean planets at T (bodies `first` to 8).
void bodies_at(JulianDate T, std::int32_t first, Bodies& out, bool rates = true) {
  const std::int32_t nplanet = std::min<std::int32_t>(PERTRB.NPLANET, 10);
  out.count = 0;
  if (first > nplanet) return;
  if (PLNSRC.IMEAN == 0) {
    std::array<BodyState, 10> b;
    if (perturbers_if_covered(T, first, nplanet, rates, b) == 0) {
      for (std::int32_t j = first; j <= nplanet; ++j) {
        const BodyState& p = b[static_cast<std::size_t>(j - 1)];
        out.body[static_cast<std::size_t>(out.count++)] = {
            {p[0], p[1], p[2]}, {p[3], p[4], p[5]}, PERTRB.MASS(j), j};
      }
      return;
    }
  }
  std::array<ElementSet, 8> el;
  mean_planet_elements(T, el);
  for (std::int32_t j = first; j <= std::min<std::int32_t>(nplanet, 8); ++j) {
    StateVector p;
    ELEM2XV(el[static_cast<std::size_t>(j - 1)], T, 0, p);
    const double k = ASTCON::GAUSSK;
    out.body.at(static_cast<std::size_t>(out.count++)) = {
        {p.x, p.y, p.z}, {p.vx * k, p.vy * k, p.vz * k}, PERTRB.MASS(j), j};
  }
}

// The acceleration among the bodies of bodies_at, for RKD.
AccelerationFn force_among(std::int32_t first) {
  return [first](double x, double y, double z, double S, double& ax, double& ay, double& az,
                 JulianDate T) {
    Bodies b;
    bodies_at(T, first, b, false);
    Perturbers p;
    p.count = b.count;
    for (std::int32_t i = 0; i < b.count; ++i) {
      const Body& q = b.body[static_cast<std::size_t>(i)];
      p.body[static_cast<std::size_t>(i)] = {q.r[0], q.r[1], q.r[2], q.mass, q.index};
    }
    acceleration_among(p, x, y, z, S, ax, ay, az, T);
  };
}

// The object relative to one body: position (AU) and velocity (AU/day).
struct Relative {
  Vec3 r{}, v{};
  double distance() const { return std::hypot(r[0], r[1], r[2]); }
  double speed() const { return std::hypot(v[0], v[1], v[2]); }
  // Half the rate of change of the squared distance: negative while the
  // distance falls.
  double closing() const { return r[0] * v[0] + r[1] * v[1] + r[2] * v[2]; }
};

Relative relative(const StateVector& s, const Body& b) {
  const double k = ASTCON::GAUSSK;
  return {{s.x - b.r[0], s.y - b.r[1], s.z - b.r[2]},
          {s.vx * k - b.v[0], s.vy * k - b.v[1], s.vz * k - b.v[2]}};
}

class Scan {
 public:
  Scan(JulianDate from, JulianDate to, std::int32_t first,
       const std::function<bool(const Passage&)>& keep, std::vector<Passage>& out)
      : from_(from), to_(to), first_(first), force_(force_among(first)), keep_(keep), out_(out) {}

  // From the state s0 at the epoch to the date `end`.
  void run(const StateVector& s0, JulianDate epoch, JulianDate end) {
    if (end == epoch) return;
    const double dir = end > epoch ? 1.0 : -1.0;
    StateVector s = s0;
    JulianDate t = epoch;
    Bodies bodies;
    bodies_at(t, first_, bodies);
    std::array<double, 10> closing{};
    look(s, t, bodies, closing);

    const double r = std::hypot(s.x, s.y, s.z), v = std::hypot(s.vx, s.vy, s.vz);
    double h = dir * kFirstStepFraction * r / (ASTCON::GAUSSK * std::max(v, 1e-3));
    bool first_step = true;
    while (t != end) {
      if (++steps_ > kApproachScanSteps) return;
      const JulianDate tb = dir * (end - (t + h)) <= 0 ? end : t + h;
      StateVector n = s;
      double proposal = 0;
      RKD(n, t, tb, proposal, force_);
      if (!is_finite(n) || !std::isfinite(proposal)) return;
      if (first_step && std::fabs(proposal) < kRetakeBelow * std::fabs(tb - t)) {
        h = proposal;
        continue;
      }
      first_step = false;
      if (std::fabs(proposal) < kRkdMinStep && tb != end) return;

      Bodies next;
      bodies_at(tb, first_, next);
      std::array<double, 10> now{};
      for (std::int32_t i = 0; i < next.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        now[k] = relative(n, next.body[k]).closing();
        // Falling towards the body before the step and rising after it, in
        // the direction of integration: the least distance lies within.
        if (i < bodies.count && dir * closing[k] < 0 && dir * now[k] >= 0)
          least_distance(s, t, tb, next.body[k].index);
      }
      look(n, tb, next, now);
      s = n;
      t = tb;
      bodies = next;
      closing = now;
      h = proposal;
    }
  }

 private:
  // The passage at every body at the step date t; `closing` receives each
  // body's closing rate.
  void look(const StateVector& s, JulianDate t, const Bodies& b, std::array<double, 10>& closing) {
    for (std::int32_t i = 0; i < b.count; ++i) {
      const Body& body = b.body[static_cast<std::size_t>(i)];
      const Relative rel = relative(s, body);
      closing[static_cast<std::size_t>(i)] = rel.closing();
      add({body.index, t, rel.distance(), rel.speed(), body.mass});
    }
  }

  // The least distance to body `index` between the step dates ta (state sa)
  // and tb: the date where the relative motion, taken as straight, comes
  // nearest, found twice, each time by a step from ta.
  void least_distance(const StateVector& sa, JulianDate ta, JulianDate tb, std::int32_t index) {
    const JulianDate lo = std::min(ta, tb), hi = std::max(ta, tb);
    JulianDate t = ta;
    StateVector s = sa;
    Relative rel;
    for (int pass = 0; pass < 2; ++pass) {
      Bodies b;
      bodies_at(t, first_, b);
      const Body* body = find(b, index);
      if (body == nullptr) return;
      rel = relative(s, *body);
      const double v2 = rel.speed() * rel.speed();
      if (!(v2 > 0)) break;
      const JulianDate next = std::clamp(t - rel.closing() / v2, lo, hi);
      s = sa;
      double proposal = 0;
      if (next != ta) RKD(s, ta, next, proposal, force_);
      if (!is_finite(s)) return;
      t = next;
    }
    Bodies b;
    bodies_at(t, first_, b);
    if (const Body* body = find(b, index)) {
      rel = relative(s, *body);
      add({index, t, rel.distance(), rel.speed(), body->mass});
    }
  }

  static const Body* find(const Bodies& b, std::int32_t index) {
    for (std::int32_t i = 0; i < b.count; ++i)
      if (b.body[static_cast<std::size_t>(i)].index == index)
        return &b.body[static_cast<std::size_t>(i)];
    return nullptr;
  }

  void add(const Passage& p) {
    if (p.t >= from_ && p.t <= to_ && keep_(p)) out_.push_back(p);
  }

  JulianDate from_, to_;
  std::int32_t first_;
  AccelerationFn force_;
  const std::function<bool(const Passage&)>& keep_;
  std::vector<Passage>& out_;
  std::int64_t steps_ = 0;
};

}  // namespace

std::vector<Passage> close_passages(const StateVector& s0, JulianDate epoch, JulianDate from,
                                    JulianDate to, std::int32_t first,
                                    const std::function<bool(const Passage&)>& keep) {
  std::vector<Passage> out;
  if (!is_finite(s0) || !(from <= to) || first > PERTRB.NPLANET) return out;
  Scan scan(from, to, first, keep, out);
  if (from < epoch) scan.run(s0, epoch, from);
  if (to > epoch) scan.run(s0, epoch, to);
  std::sort(out.begin(), out.end(), [](const Passage& a, const Passage& b) { return a.t < b.t; });
  return out;
}
