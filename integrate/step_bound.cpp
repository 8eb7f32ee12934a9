#include "step_bound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "astcon.h"
#include "kepler.h"

namespace {

constexpr double kStartupSteps = 8;  // RK7 steps of each start-up
constexpr double kTwoYears = 730.5;  // days
constexpr double kSpanPower = -0.2;  // how the bounds shrink with the span
// Steps per tau at the closest passage to the Sun, both methods (header).
constexpr double kStepsPerTau = 19;
// The longest step over two years for the pull of Mercury (ENCKE) and of
// Venus (COWELL), days.
constexpr double kMercuryStep = 12;
constexpr double kVenusStep = 45;

// A passage: steps per tau (header) and the power of the pull's strength.
constexpr double kPassageStepsPerTau = 25;
constexpr double kPassagePullPower = 0.1;

double dot(const StateVector& a) {
  return a.x * a.vx + a.y * a.vy + a.z * a.vz;
}

double radius(const StateVector& s) {
  return std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
}

// The two-body orbit through a state, Gaussian units.
struct Conic {
  double alpha;  // 1/a (0 for a parabola, negative for a hyperbola)
  double e;      // eccentricity
  double q;      // perihelion distance, AU
};

Conic conic_of(const StateVector& s) {
  const double r = radius(s);
  const double v2 = s.vx * s.vx + s.vy * s.vy + s.vz * s.vz;
  const double rv = dot(s);
  const double hx = s.y * s.vz - s.z * s.vy, hy = s.z * s.vx - s.x * s.vz,
               hz = s.x * s.vy - s.y * s.vx;
  const double p = hx * hx + hy * hy + hz * hz;  // h^2, the semi-latus rectum
  const double c = v2 - 1 / r;
  const double ex = c * s.x - rv * s.vx, ey = c * s.y - rv * s.vy, ez = c * s.z - rv * s.vz;
  const double e = std::sqrt(ex * ex + ey * ey + ez * ez);
  return {2 / r - v2, e, p / (1 + e)};
}

// An ellipse: alpha > 0 and e < 1.
bool is_ellipse(const Conic& c) {
  return c.alpha > 0 && c.e < 1;
}

// Period of an ellipse, days.
double period(const Conic& c) {
  return 2 * ASTCON::PI / (ASTCON::GAUSSK * std::pow(c.alpha, 1.5));
}

// Whether a perihelion passage falls between the state a at ta and the
// state b at tb (ta < tb).
bool perihelion_within(const Conic& c, const StateVector& a, JulianDate ta, const StateVector& b,
                       JulianDate tb) {
  if (dot(a) <= 0 && dot(b) >= 0) return true;  // falling, then rising
  if (!is_ellipse(c)) return false;
  const double P = period(c);
  if (tb - ta >= P) return true;
  // The mean anomaly at ta, from e cos E = 1 - r / a and e sin E =
  // (r . v) / sqrt(a), and the days to the next perihelion.
  const double ecosE = 1 - radius(a) * c.alpha, esinE = dot(a) * std::sqrt(c.alpha);
  const double M = std::atan2(esinE, ecosE) - esinE;
  const double to_next = (M < 0 ? -M : 2 * ASTCON::PI - M) / (2 * ASTCON::PI) * P;
  return ta + to_next <= tb;
}

// The longest step that the innermost body's pull allows over a span of
// `days` (infinite where the method feels none).
double inner_body_step(FixedStepKind method, std::int32_t nplanet, double days) {
  const double span_factor = std::pow(std::max(days, 1.0) / kTwoYears, kSpanPower);
  if (method == FixedStepKind::Encke) return kMercuryStep * span_factor;
  if (nplanet >= 2) return kVenusStep * span_factor;
  return std::numeric_limits<double>::infinity();
}

struct Limit {
  double step;  // days
  StepLimit by;
  double closest;  // AU
  Passage passage{};
  Impact impact{};
};

// Days to turn by one radian at the distance r (AU) from the Sun with the
// speed v (AU/day): 2 r / v.
double sun_tau(double r, double v) {
  return 2 * r / v;
}

// The revolutions of the two-body orbit made within `days`, as they count
// in the Sun's share (header): g = 1 + (days / P) (1 + e) / (1 - e) for an
// ellipse, 1 for a parabola or a hyperbola.
double revolutions(const Conic& c, double days) {
  return is_ellipse(c) ? 1 + days / period(c) * (1 + c.e) / (1 - c.e) : 1;
}

// The Sun's share of the step (days): tau / (19 g^0.2).
double sun_step(double tau, double g) {
  return tau / (kStepsPerTau * std::pow(g, 0.2));
}

// The two-body orbit's closest to the Sun between the dates ta < tb (AU),
// and its speed there (AU/day): v^2 = 2 / r - 1 / a.
struct Nearest {
  double r, v;
};
Nearest conic_nearest(const StateVector& s0, const Conic& c, JulianDate epoch, JulianDate ta,
                      JulianDate tb) {
  StateVector a, b;
  KEPLER(s0, epoch, a, ta);
  KEPLER(s0, epoch, b, tb);
  const double r = perihelion_within(c, a, ta, b, tb) ? c.q : std::min(radius(a), radius(b));
  return {r, ASTCON::GAUSSK * std::sqrt(2 / r - c.alpha)};
}

// The object's closest to the Sun within the span, by the time to turn a
// radian there: the integrated orbit over the dates that the look ahead
// covered, the two-body orbit through s0 over the rest.
Nearest nearest_the_sun(const StateVector& s0, const Conic& c, JulianDate epoch,
                        const FixedStepSpan& span, const LookAhead& ahead) {
  if (!(ahead.from <= ahead.to)) return conic_nearest(s0, c, epoch, span.from, span.to);
  Nearest best{0, 0};
  double tau = std::numeric_limits<double>::infinity();
  const auto take = [&](const Nearest& n) {
    if (const double t = sun_tau(n.r, n.v); t < tau) {
      tau = t;
      best = n;
    }
  };
  for (const Passage& p : ahead.sun)
    if (p.t >= span.from && p.t <= span.to && p.speed > 0)
      take({nearest_within(p, span.from, span.to).distance, p.speed});
  if (span.from < ahead.from)
    take(conic_nearest(s0, c, epoch, span.from, std::min(span.to, ahead.from)));
  if (span.to > ahead.to) take(conic_nearest(s0, c, epoch, std::max(span.from, ahead.to), span.to));
  // No date of the look ahead within the span (none of its own): the
  // two-body orbit.
  if (!(best.v > 0)) return conic_nearest(s0, c, epoch, span.from, span.to);
  return best;
}

// The days in which the Sun's pull turns the path through a radian at the
// distance r (AU) with the speed v (AU/day): r^2 v / k^2.
double sun_turn(double r, double v) {
  return r * r * v / (ASTCON::GAUSSK * ASTCON::GAUSSK);
}

// A unit in the last place of the Julian date t, days.
double date_unit(JulianDate t) {
  const double a = std::fabs(t);
  return std::nextafter(a, std::numeric_limits<double>::infinity()) - a;
}

// Where the legs of an integration with a step up to D start, their
// start-up steps included (header).
StepBound::Start leg_starts(const StateVector& s0, const Conic& c, JulianDate epoch,
                            JulianDate first, double D, const LookAhead& ahead) {
  const double startup = kStartupSteps * D;
  std::vector<FixedStepSpan> starts;
  if (first > epoch) {
    starts.push_back({epoch - startup, epoch});
  } else {
    starts.push_back({epoch, epoch + startup});
    starts.push_back({first - 2 * D - startup, first});
  }
  StepBound::Start worst;
  double worst_share = std::numeric_limits<double>::infinity();
  for (const FixedStepSpan& at : starts) {
    const Nearest n = nearest_the_sun(s0, c, epoch, at, ahead);
    const double turn = sun_turn(n.r, n.v);
    const double shortest = kShortestStartTurn * std::max(date_unit(at.from), date_unit(at.to));
    if (turn / shortest < worst_share) {
      worst_share = turn / shortest;
      worst = {n.r, turn, shortest};
    }
  }
  return worst;
}

// The longest step that the bound allows for an integration made with the
// step D.
Limit bound_for(FixedStepKind method, std::int32_t nplanet, const StateVector& s0, const Conic& c,
                JulianDate epoch, JulianDate first, JulianDate last, double D,
                const LookAhead& ahead) {
  const FixedStepSpan span = fixed_step_span(epoch, first, last, D);
  const auto within = [&span](JulianDate t) { return t >= span.from && t <= span.to; };
  const Nearest sun = nearest_the_sun(s0, c, epoch, span, ahead);
  const double r = sun.r;
  const double tau = sun_tau(sun.r, sun.v);
  const double days = span.to - span.from;
  Limit limit{sun_step(tau, revolutions(c, days)), StepLimit::Sun, r};

  const double inner = inner_body_step(method, nplanet, days);
  if (inner < limit.step)
    limit = {inner, method == FixedStepKind::Encke ? StepLimit::Mercury : StepLimit::Venus, r};

  for (const Passage& p : ahead.passages) {
    if (!within(p.t)) continue;
    const Passage q = nearest_within(p, span.from, span.to);
    const double step = passage_step(q);
    if (step < limit.step) limit = {step, StepLimit::Passage, r, q};
  }
  for (const Impact& i : ahead.impacts)
    if (within(i.t)) limit = {0, StepLimit::Impact, r, {}, i};
  return limit;
}

bool finite_state(const StateVector& s) {
  return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && std::isfinite(s.vx) &&
         std::isfinite(s.vy) && std::isfinite(s.vz);
}

}  // namespace

FixedStepSpan fixed_step_span(JulianDate epoch, JulianDate first, JulianDate last, double D) {
  const double startup = kStartupSteps * D;
  if (first > epoch) return {epoch - startup, last + D};
  // The backward leg ends at the first step at or before first - D; the
  // forward leg starts up from there.
  return {first - 2 * D - startup, std::max(epoch + startup, last + D)};
}

double passage_step(const Passage& p) {
  if (!(p.distance > 0 && p.speed > 0)) return 0;
  const double k2 = ASTCON::GAUSSK * ASTCON::GAUSSK;
  const double tau = 2 * p.distance / p.speed;
  const double eps = k2 * p.mass / (p.distance * p.speed * p.speed);
  return tau / (kPassageStepsPerTau * std::pow(2 * eps, kPassagePullPower));
}

namespace {

// The longest step D whose bound limit(D) (a Limit, shrinking as D grows)
// is not below D, and the Limit of the steps just longer, which refuses
// them: found by halving an interval of the logarithm of the step, between
// one far below the bound of a step of 0 days and that bound itself. A
// bound of 0 days at a step of 0 gives 0.
template <typename LimitOf>
std::pair<double, Limit> longest_serving(const LimitOf& limit) {
  const Limit at_zero = limit(0.0);
  if (!(at_zero.step > 0)) return {0, at_zero};
  double good = at_zero.step * 1e-12, bad = at_zero.step;
  Limit refusing = limit(bad);
  if (refusing.step >= bad) return {bad, refusing};
  for (int i = 0; i < 60; ++i) {
    const double mid = std::sqrt(good * bad);
    const Limit l = limit(mid);
    if (l.step >= mid) {
      good = mid;
    } else {
      bad = mid;
      refusing = l;
    }
  }
  return {good, refusing};
}

}  // namespace

std::function<bool(const Passage&)> passages_that_count(const StateVector& s0, JulianDate epoch,
                                                        JulianDate first, JulianDate last,
                                                        double widest) {
  last = std::max(last, first);
  const FixedStepSpan always = fixed_step_span(epoch, first, last, 0);
  const Conic c = conic_of(s0);
  // The revolutions' share over that span, the least of any step's.
  const double g = revolutions(c, always.to - always.from);
  double ceiling = widest;
  return [=](const Passage& p) mutable {
    if (p.body == 0) {
      if (p.t >= always.from && p.t <= always.to && p.speed > 0)
        ceiling = std::min(ceiling, sun_step(sun_tau(p.distance, p.speed), g));
      return true;
    }
    return passage_step(p) < ceiling;
  };
}

double widest_fixed_step(FixedStepKind method, std::int32_t nplanet, JulianDate epoch,
                         JulianDate first, JulianDate last) {
  if (inner_body_step(method, nplanet, 0) == std::numeric_limits<double>::infinity())
    return std::numeric_limits<double>::infinity();
  last = std::max(last, first);
  return longest_serving([&](double D) {
           const FixedStepSpan span = fixed_step_span(epoch, first, last, D);
           return Limit{inner_body_step(method, nplanet, span.to - span.from), StepLimit::Mercury,
                        0};
         })
      .first;
}

StepBound longest_fixed_step(FixedStepKind method, std::int32_t nplanet, const StateVector& s0,
                             JulianDate epoch, JulianDate first, JulianDate last,
                             const LookAhead& ahead) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  if (!finite_state(s0) || !std::isfinite(epoch) || !std::isfinite(first) || !std::isfinite(last) ||
      radius(s0) == 0)
    return {kNone, StepLimit::Sun, 0, {}, {}, {}};
  last = std::max(last, first);
  const Conic c = conic_of(s0);
  // The bound shrinks as the step grows: the span and its start-ups grow
  // with it, and take in more of the orbit.
  const auto [longest, l] = longest_serving(
      [&](double D) { return bound_for(method, nplanet, s0, c, epoch, first, last, D, ahead); });
  if (longest == 0 && l.by != StepLimit::Impact) return {kNone, StepLimit::Sun, 0, {}, {}, {}};
  return {longest,   l.by,     l.closest,
          l.passage, l.impact, leg_starts(s0, c, epoch, first, longest, ahead)};
}

StepBound longest_fixed_step(FixedStepKind method, std::int32_t nplanet, const StateVector& s0,
                             JulianDate epoch, JulianDate first, JulianDate last,
                             const std::vector<Passage>& passages) {
  LookAhead ahead;
  ahead.passages = passages;
  return longest_fixed_step(method, nplanet, s0, epoch, first, last, ahead);
}

StepBound fixed_step_bound(FixedStepKind method, std::int32_t nplanet, const StateVector& s0,
                           JulianDate epoch, JulianDate first, JulianDate last) {
  const std::int32_t first_body = method == FixedStepKind::Cowell ? 2 : 1;
  const double widest = widest_fixed_step(method, nplanet, epoch, first, last);
  LookAhead ahead;
  if (first_body <= nplanet && std::isfinite(widest)) {
    const FixedStepSpan span = fixed_step_span(epoch, first, std::max(last, first), widest);
    ahead = look_ahead(s0, epoch, span.from, span.to, first_body,
                       passages_that_count(s0, epoch, first, last, widest));
  }
  return longest_fixed_step(method, nplanet, s0, epoch, first, last, ahead);
}
