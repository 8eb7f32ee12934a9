#include "approaches.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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

// The longest step near a body: this share of the time the object takes to
// cross its distance from the body at its speed relative to it. RKD sizes
// each step from the one before and never takes one again, so that a step
// sized far from a body may carry the object past it in one stride, bent
// wrongly; on the straight stretches that this share leaves, the least
// distance between two steps is found to a small part of itself.
constexpr double kCrossingShare = 0.1;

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

// An evaluation of the force within a body's radius, or a least distance
// within it: the look ahead ends in that direction.
struct Struck {
  Impact impact;
};

// The acceleration among the bodies of bodies_at, for RKD. A position
// within a body ends the look ahead in that direction (Struck), where the
// force model would stop the program: the run may never get there.
AccelerationFn force_among(std::int32_t first) {
  return [first](double x, double y, double z, double S, double& ax, double& ay, double& az,
                 JulianDate T) {
    Bodies b;
    bodies_at(T, first, b, false);
    Perturbers p;
    p.count = b.count;
    for (std::int32_t i = 0; i < b.count; ++i) {
      const Body& q = b.body[static_cast<std::size_t>(i)];
      const double dx = q.r[0] - x, dy = q.r[1] - y, dz = q.r[2] - z;
      if (within_body(q.index, dx * dx + dy * dy + dz * dz)) throw Struck{{q.index, T}};
      p.body[static_cast<std::size_t>(i)] = {q.r[0], q.r[1], q.r[2], q.mass, q.index};
    }
    acceleration_among(p, x, y, z, S, ax, ay, az, T);
  };
}

// The object relative to one body (or the Sun): position (AU) and velocity
// (AU/day).
struct Relative {
  Vec3 r{}, v{};
  double distance() const { return std::hypot(r[0], r[1], r[2]); }
  double speed() const { return std::hypot(v[0], v[1], v[2]); }
  // Half the rate of change of the squared distance: negative while the
  // distance falls.
  double closing() const { return r[0] * v[0] + r[1] * v[1] + r[2] * v[2]; }
};

// The Sun as a body: at the origin, at rest, of one solar mass.
constexpr Body kSun{{}, {}, 1, 0};

Relative relative(const StateVector& s, const Body& b) {
  const double k = ASTCON::GAUSSK;
  return {{s.x - b.r[0], s.y - b.r[1], s.z - b.r[2]},
          {s.vx * k - b.v[0], s.vy * k - b.v[1], s.vz * k - b.v[2]}};
}

Passage passage_of(const StateVector& s, JulianDate t, const Body& b) {
  const Relative rel = relative(s, b);
  return {b.index, t, rel.distance(), rel.speed(), b.mass, rel.closing(), 0};
}

// The days from a date, along the relative motion of a passage taken as
// straight, to its least distance; 0 where the speed is 0.
double days_to_least(const Passage& p) {
  return p.speed > 0 ? -p.closing / (p.speed * p.speed) : 0;
}

// The distance (AU) after `days` along the straight relative motion.
double distance_after(const Passage& p, double days) {
  const double d2 =
      p.distance * p.distance + 2 * p.closing * days + p.speed * p.speed * days * days;
  return std::sqrt(std::max(d2, 0.0));
}

class Scan {
 public:
  Scan(JulianDate from, JulianDate to, std::int32_t first,
       const std::function<bool(const Passage&)>& keep, LookAhead& out)
      : from_(from), to_(to), first_(first), force_(force_among(first)), keep_(keep), out_(out) {}

  // From the state s0 at the epoch to the date `end`; the dates covered
  // and an impact go into the look ahead.
  void run(const StateVector& s0, JulianDate epoch, JulianDate end) {
    JulianDate reached = epoch;
    steps_ = 0;
    try {
      integrate(s0, epoch, end, reached);
    } catch (const Struck& s) {
      out_.impacts.push_back(s.impact);
    }
    for (Pending& p : pending_) {
      if (p.held && p.in_span && p.kept) store(p.passage);
      p.held = false;
    }
    out_.from = std::min({out_.from, reached, epoch});
    out_.to = std::max({out_.to, reached, epoch});
  }

 private:
  void integrate(const StateVector& s0, JulianDate epoch, JulianDate end, JulianDate& reached) {
    if (end == epoch) return;
    const double dir = end > epoch ? 1.0 : -1.0;
    StateVector s = s0;
    JulianDate t = epoch;
    Bodies bodies;
    bodies_at(t, first_, bodies);
    // Each body's closing rate, the Sun's last.
    std::array<double, 11> closing{};
    look(s, t, bodies, closing);

    const double r = std::hypot(s.x, s.y, s.z), v = std::hypot(s.vx, s.vy, s.vz);
    double h = dir * kFirstStepFraction * r / (ASTCON::GAUSSK * std::max(v, 1e-3));
    bool first_step = true;
    while (t != end) {
      if (++steps_ > kApproachScanSteps) return;
      if (std::fabs(h) > kCrossingShare * crossing_) h = dir * kCrossingShare * crossing_;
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
      std::array<double, 11> now{};
      // Falling towards a body (or the Sun) before the step and rising after
      // it, in the direction of integration: the least distance lies within.
      const auto turns = [&](std::size_t k) { return dir * closing[k] < 0 && dir * now[k] >= 0; };
      for (std::int32_t i = 0; i < next.count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        now[k] = relative(n, next.body[k]).closing();
        if (i < bodies.count && turns(k)) least_distance(s, t, tb, next.body[k].index);
      }
      now[kSunSlot] = relative(n, kSun).closing();
      if (turns(kSunSlot)) least_distance(s, t, tb, 0);
      look(n, tb, next, now);
      s = n;
      t = tb;
      reached = t;
      bodies = next;
      closing = now;
      h = proposal;
    }
  }

  // The passage at the Sun and at every body at the step date t; `closing`
  // receives each one's closing rate.
  void look(const StateVector& s, JulianDate t, const Bodies& b, std::array<double, 11>& closing) {
    crossing_ = std::numeric_limits<double>::infinity();
    for (std::int32_t i = 0; i < b.count; ++i) {
      const Passage p = passage_of(s, t, b.body[static_cast<std::size_t>(i)]);
      closing[static_cast<std::size_t>(i)] = p.closing;
      if (p.speed > 0) crossing_ = std::min(crossing_, p.distance / p.speed);
      add(p);
    }
    const Passage sun = passage_of(s, t, kSun);
    closing[kSunSlot] = sun.closing;
    add(sun);
  }

  // Body `index` (0 the Sun) at T, or nullptr.
  const Body* body_at(JulianDate T, std::int32_t index, Bodies& b) const {
    if (index == 0) return &kSun;
    bodies_at(T, first_, b);
    for (std::int32_t i = 0; i < b.count; ++i)
      if (b.body[static_cast<std::size_t>(i)].index == index)
        return &b.body[static_cast<std::size_t>(i)];
    return nullptr;
  }

  // The least distance to body `index` (0 the Sun) between the step dates
  // ta (state sa) and tb: the date where the relative motion, taken as
  // straight, comes nearest, found twice, each time by a step from ta. A
  // least distance within the body's radius, so taken, is an impact, even
  // where no evaluation of the force fell within it.
  void least_distance(const StateVector& sa, JulianDate ta, JulianDate tb, std::int32_t index) {
    const JulianDate lo = std::min(ta, tb), hi = std::max(ta, tb);
    JulianDate t = ta;
    StateVector s = sa;
    for (int pass = 0; pass < 2; ++pass) {
      Bodies b;
      const Body* body = body_at(t, index, b);
      if (body == nullptr) return;
      const Passage p = passage_of(s, t, *body);
      if (!(p.speed > 0)) break;
      const JulianDate next = std::clamp(t + days_to_least(p), lo, hi);
      s = sa;
      double proposal = 0;
      if (next != ta) RKD(s, ta, next, proposal, force_);
      if (!is_finite(s)) return;
      t = next;
    }
    Bodies b;
    if (const Body* body = body_at(t, index, b)) {
      const Passage p = passage_of(s, t, *body);
      const JulianDate least = std::clamp(t + days_to_least(p), lo, hi);
      const double d = distance_after(p, least - t);
      if (within_body(index, d * d)) throw Struck{{index, least}};
      add(p);
    }
  }

  // A date of one body, in the order of integration: the one before it,
  // now that its reach is known, is kept when it or this one passes keep
  // (the Sun's always).
  void add(const Passage& p) {
    Pending& slot = pending_.at(static_cast<std::size_t>(p.body));
    const bool in_span = p.t >= from_ && p.t <= to_;
    const bool kept = in_span && (keep_(p) || p.body == 0);
    if (slot.held) {
      slot.passage.reach = p.t - slot.passage.t;
      if (slot.in_span && (slot.kept || kept)) store(slot.passage);
    }
    slot = {p, in_span, kept, true};
  }

  void store(const Passage& p) { (p.body == 0 ? out_.sun : out_.passages).push_back(p); }

  struct Pending {
    Passage passage;
    bool in_span = false, kept = false, held = false;
  };

  static constexpr std::size_t kSunSlot = 10;
  JulianDate from_, to_;
  std::int32_t first_;
  AccelerationFn force_;
  const std::function<bool(const Passage&)>& keep_;
  LookAhead& out_;
  std::array<Pending, 11> pending_{};  // by PlanetIndex, 0 the Sun
  std::int64_t steps_ = 0;
  double crossing_ = 0;  // days: the least of distance / speed over the
                         // bodies at the last step date
};

}  // namespace

Passage nearest_within(const Passage& p, JulianDate from, JulianDate to) {
  const JulianDate end = std::clamp(p.t + p.reach, from, to);
  const double span = end - p.t;  // days, the sign of the reach
  // The least distance lies at the date of the straight motion's nearest
  // point, where that falls within the stretch, else at one of its ends.
  const double at = std::clamp(days_to_least(p), std::min(span, 0.0), std::max(span, 0.0));
  if (at == 0) return p;
  const double d = distance_after(p, at);
  if (!(d < p.distance)) return p;
  Passage q = p;
  q.t = p.t + at;
  q.distance = d;
  q.closing = p.closing + p.speed * p.speed * at;
  q.reach = p.reach - at;
  return q;
}

LookAhead look_ahead(const StateVector& s0, JulianDate epoch, JulianDate from, JulianDate to,
                     std::int32_t first, const std::function<bool(const Passage&)>& keep) {
  LookAhead out;
  if (!is_finite(s0) || !(from <= to) || first > PERTRB.NPLANET) return out;
  Scan scan(from, to, first, keep, out);
  if (from < epoch) scan.run(s0, epoch, from);
  if (to > epoch) scan.run(s0, epoch, to);
  const auto by_date = [](const Passage& a, const Passage& b) { return a.t < b.t; };
  std::stable_sort(out.passages.begin(), out.passages.end(), by_date);
  std::stable_sort(out.sun.begin(), out.sun.end(), by_date);
  return out;
}

std::vector<Passage> close_passages(const StateVector& s0, JulianDate epoch, JulianDate from,
                                    JulianDate to, std::int32_t first,
                                    const std::function<bool(const Passage&)>& keep) {
  return look_ahead(s0, epoch, from, to, first, keep).passages;
}
