#include "rkd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "astcon.h"
#include "bodies.h"
#include "celem.h"
#include "listing_fill.h"
#include "records.h"
#include "rk.h"
#include "step_bound.h"
#include "stop.h"
#include "textio.h"

namespace {

using Vec3 = std::array<double, 3>;

constexpr double kTolRkd = 1e-16;   // error tolerance of RKD
constexpr double kTolRkdx = 1e-16;  // RKDX holds its own
constexpr double kSafety = 0.9;
constexpr double kExponent = 0.14285714285714285;  // 1/7 as held
constexpr double kErrWeight = 0.05;

// START_RKD: scale of positions and accelerations, thresholds and limits.
constexpr double kSK = 1e-5;
constexpr double kSmallNorm = 1e-10;
constexpr double kFallbackStep = 1e-6;
constexpr double kFraction = 0.01;
constexpr double kSmallDerivative = 1e-15;
constexpr double kFallbackFraction = 0.001;
constexpr double kGrowthLimit = 100;

// Numerators of the Lobatto nodes (7 -/+ sqrt 21)/14 as held; the second
// lies one unit in the last place below the double nearest to 7 + sqrt 21.
constexpr double kNode6 = 2.41742430504416;
constexpr double kNode7 = 11.582575694955839;

// Coupling coefficients of stages 6 to 8 as held.
constexpr double a61 = 0.005148362693071982, a62 = 0.011536353484009276,
                 a63 = -0.002205603110364904, a64 = 0.0005511400022442294,
                 a65 = -0.00012224217452627505;
constexpr double a71 = 0.13362015346264514, a72 = -0.2343490628395866, a73 = 1.258674740070163,
                 a74 = -0.4229500390438942, a75 = 0.28260903907028684, a76 = -0.6753699844711915;
constexpr double a81 = -0.37897426697125, a82 = 0.876391080902251, a83 = -7.105326676886944,
                 a84 = 2.1355458417119304, a85 = -0.649094783099141, a86 = 5.540292967251234,
                 a87 = 0.08116583709192003;
// Position weights 6 and 7, (49 +/- 7 sqrt 21)/360 as held (the first one
// unit in the last place below the nearest double).
constexpr double b6 = 0.22521674962414132, b7 = 0.04700547259808089;

// The nine-stage Runge-Kutta-Nystrom step shared by RKD and RKDX.
void rkn_step(StateVector& s, JulianDate T0, JulianDate T1, double& HNEXT,
              const AccelerationFn& force, double tol) {
  const Vec3 X0 = {s.x, s.y, s.z};
  OBJECT.VRKD = {s.vx, s.vy, s.vz};
  const std::array<double, 3>& V0 = OBJECT.VRKD;
  const double h = T1 - T0;
  const double HK = h * ASTCON::GAUSSK;
  const double HK2 = HK * HK;

  std::array<Vec3, 9> F{};
  Vec3 p{};
  const auto eval = [&](std::size_t k, JulianDate t) {
    force(p[0], p[1], p[2], 1.0, F[k][0], F[k][1], F[k][2], t);
  };

  p = X0;
  eval(0, T0);
  for (int i = 0; i < 3; ++i) p[i] = X0[i] + HK / 10 * V0[i] + (HK * HK) / 200 * F[0][i];
  eval(1, T0 + h / 10);
  for (int i = 0; i < 3; ++i) p[i] = X0[i] + HK / 5 * V0[i] + HK2 * (F[0][i] / 150 + F[1][i] / 75);
  eval(2, T0 + h / 5);
  for (int i = 0; i < 3; ++i)
    p[i] = X0[i] + (HK * 3) / 8 * V0[i] +
           HK2 * (171 * F[0][i] / 8192 + 45 * F[1][i] / 4096 + 315 * F[2][i] / 8192);
  eval(3, T0 + (h * 3) / 8);
  for (int i = 0; i < 3; ++i)
    p[i] = X0[i] + HK / 2 * V0[i] +
           HK2 * (5 * F[0][i] / 288 + 25 * F[1][i] / 528 + 25 * F[2][i] / 672 + 16 * F[3][i] / 693);
  eval(4, T0 + h / 2);
  for (int i = 0; i < 3; ++i)
    p[i] = X0[i] + (HK * kNode6) / 14 * V0[i] +
           HK2 * (a61 * F[0][i] + a62 * F[1][i] + a63 * F[2][i] + a64 * F[3][i] + a65 * F[4][i]);
  eval(5, T0 + (h * kNode6) / 14);
  for (int i = 0; i < 3; ++i)
    p[i] = X0[i] + (HK * kNode7) / 14 * V0[i] +
           HK2 * (a71 * F[0][i] + a72 * F[1][i] + a73 * F[2][i] + a74 * F[3][i] + a75 * F[4][i] +
                  a76 * F[5][i]);
  eval(6, T0 + (h * kNode7) / 14);
  for (int i = 0; i < 3; ++i)
    p[i] = X0[i] + HK * V0[i] +
           HK2 * (a81 * F[0][i] + a82 * F[1][i] + a83 * F[2][i] + a84 * F[3][i] + a85 * F[4][i] +
                  a86 * F[5][i] + a87 * F[6][i]);
  eval(7, T0 + h);
  // Stage 9 is taken at the new position itself.
  for (int i = 0; i < 3; ++i)
    p[i] =
        X0[i] + HK * V0[i] + HK2 * (F[0][i] / 20 + 8 * F[4][i] / 45 + b6 * F[5][i] + b7 * F[6][i]);
  eval(8, T0 + h);

  const Vec3 XN = p;
  Vec3 VN{}, XL{};
  double ERR = 0, D = 0;
  for (int i = 0; i < 3; ++i) {
    VN[i] = V0[i] + HK * (F[0][i] / 20 + 16 * F[4][i] / 45 + 49 * F[5][i] / 180 +
                          49 * F[6][i] / 180 + F[7][i] / 20);
    XL[i] = XN[i] + HK2 * (F[8][i] - F[7][i]) / 20;
    // XN - XL already holds HK^2 / 20: the error is HK^4 |F9 - F8| / 400,
    // the form that the tolerance was set for.
    ERR = std::max(ERR, kErrWeight * std::fabs(HK2 * (XN[i] - XL[i])));
    D = std::max(D, std::fabs(XN[i] - XL[i]));
  }
  s = {XN[0], XN[1], XN[2], VN[0], VN[1], VN[2]};
  // ERR is 0 when F9 = F8, or, far more often, when HK^2 (F9 - F8) / 20 is
  // below half a unit in the last place of XN, so that XL rounds to XN: the
  // two positions agree to their rounding and the estimate cannot say how
  // much longer the step could be. Proposing the same step again would keep
  // that length for good (a comet started at a perihelion of 0.01 AU, whose
  // first step is some 6e-5 day, would need ten million steps to a listing
  // two years on), so such a step proposes kRkdZeroErrorGrowth = 2 times
  // itself (a step of zero length still 0).
  // Why 2 is safe: F9 - F8 falls as h^5, so XN - XL as h^7 and ERR as h^9
  // (measured on comet and main-belt steps). The doubled step has XN - XL
  // below 2^7 times half a unit in the last place, under 64 units of the
  // position (1e-14 of it), and ERR below 2^9 times the floor 0.05 HK^2
  // ulp(XN) / 2: far below TOL for the short steps near the Sun, about
  // 2 TOL at most for 10-day steps at 3 AU. That step is kept like every
  // other, and its non-zero estimate sizes the next one as always. The
  // first non-zero estimates propose 4 to 125 times their step (measured),
  // so doubling is the cautious side of what follows; a larger factor, with
  // no step ever rejected, could keep an error of many times TOL, and a
  // smaller one only takes more steps to leave the zero estimates behind
  // (six doublings from the first step at a perihelion of 0.0055 AU).
  HNEXT = ERR == 0 ? kRkdZeroErrorGrowth * h
                   : kSafety * HK * std::pow(tol / ERR, kExponent) / ASTCON::GAUSSK;
  // ERR carries HK^2 beside the position difference D = max |XN - XL| (AU),
  // so TOL lets D grow as 1/h^2: 4e-14 AU (1.5e-14 of the distance) on a
  // 13-day main-belt step, 2e-8 AU on a step of 0.02 day, and near the Sun
  // or a planet every step is that short (a comet through a perihelion of
  // 0.01 AU came out 1e5 arcseconds off a year later). So D is also held to
  // kRkdShortStepTol = 5e-14 of the distance r from the Sun, the shorter
  // proposal taken. That bound is the tighter one only where 2e-15 / (HK^2 r)
  // exceeds 5e-14, on steps shorter than any of a main-belt run, the
  // shortest of which, START_RKD's first (7.6 days for Ceres at perihelion),
  // TOL holds to 4.6e-14: main-belt runs keep every step bit for bit. 1.3e-14
  // (a 13-day step's) would reach those first steps and move Ceres listings
  // by up to 0.25 arcsecond, of the size of the method's own error there.
  // Comets of q 0.005 to 0.3 AU, e 0.9 to 1.05 then keep within 0.23
  // arcsecond of the conic a year or two on, seen from the Sun, for 2.9
  // times the steps (1.3e-14: 0.03 arcsecond, 3.5 times). D falls as h^7:
  // the exponent 1/7 sizes the step in one go, and a D at the rounding floor
  // of the position (1e-16 of it) proposes some 2.3 times the step, where
  // ERR's floor proposed up to 125.
  if (D > 0) {
    const double r = std::hypot(XN[0], XN[1], XN[2]);
    const double bounded =
        kSafety * HK * std::pow(kRkdShortStepTol * r / D, kExponent) / ASTCON::GAUSSK;
    if (std::fabs(bounded) < std::fabs(HNEXT)) HNEXT = bounded;
  }
}

// How much longer than the bound of a close passage (step_bound.h,
// passage_step) an RKD step may be: RKD's nine stages follow a passage that
// takes some steps of that bound, and its error estimate then sizes the
// steps; a passage far shorter than the step can fall between the stages,
// where nothing of it reaches the estimate (a comet passing the Earth at
// 1e-4 AU and 40 km/s within a step of days came out 31,000" off). The
// steps of ordinary runs stay below kPassageStepFactor / 4 times the bound
// of every body they pass (measured: Ceres, Vesta, Apophis before 2029, the
// comets near the Sun).
constexpr double kPassageStepFactor = 4;

using Vec3d = std::array<double, 3>;

double dot3(const Vec3d& a, const Vec3d& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The longest part (days, positive) of the step from s0 at T to s1 at Tb
// that the passages within it allow: |Tb - T| when they allow all of it.
// The motion relative to each perturbing body (a at T, b at Tb) is taken as
// the straight chord between the two ends: its least distance d and its
// speed v make a passage whose bound (passage_step, with d at least the
// body's mean radius) times kPassageStepFactor the step may take; a longer
// step is cut to where the chord's least distance so far allows its length.
// A step within that bound whose chord runs within the body's radius
// (within_body) strikes it: impact_stop at the date of the chord's least
// distance.
double passage_limited_length(const StateVector& s0, JulianDate T, const Perturbers& a,
                              const StateVector& s1, JulianDate Tb, const Perturbers& b) {
  const double h = std::fabs(Tb - T);
  double longest = h;
  if (!(h > 0) || a.count != b.count) return longest;
  for (std::int32_t k = 0; k < a.count; ++k) {
    const Perturber& p0 = a.body[static_cast<std::size_t>(k)];
    const Perturber& p1 = b.body[static_cast<std::size_t>(k)];
    const Vec3d r0 = {s0.x - p0.x, s0.y - p0.y, s0.z - p0.z};
    const Vec3d r1 = {s1.x - p1.x, s1.y - p1.y, s1.z - p1.z};
    // The relative motion per day of the step, in its direction.
    const Vec3d w = {(r1[0] - r0[0]) / h, (r1[1] - r0[1]) / h, (r1[2] - r0[2]) / h};
    const double w2 = dot3(w, w);
    if (!(w2 > 0)) continue;
    const double floor = p0.index >= 1 && p0.index <= 10 ? perturber_radius(p0.index) : 0;
    const double nearest = -dot3(r0, w) / w2;  // days into the step
    // The chord's least distance over the first x days of the step, and
    // whether a step of x days is short enough for it.
    const auto least = [&](double x) {
      const double u = std::clamp(nearest, 0.0, x);
      return std::hypot(r0[0] + w[0] * u, r0[1] + w[1] * u, r0[2] + w[2] * u);
    };
    const auto allows = [&](double x) {
      const Passage p{p0.index, T, std::max(least(x), floor), std::sqrt(w2), p0.mass};
      return x <= kPassageStepFactor * passage_step(p);
    };
    if (allows(h)) {
      const double d = least(h);
      if (within_body(p0.index, d * d))
        impact_stop(p0.index, T + (Tb > T ? 1 : -1) * std::clamp(nearest, 0.0, h));
      continue;
    }
    double lo = 0, hi = h;
    for (int i = 0; i < 60; ++i) {
      const double mid = (lo + hi) / 2;
      (allows(mid) ? lo : hi) = mid;
    }
    longest = std::min(longest, lo);
  }
  return longest;
}

// Ends the run when the step from `start` at T to `end` at Tb cannot have
// kept its accuracy: when it bends the path, away from the straight line of
// the start velocity, by more than kRkdBendLimit times the distance r from
// the Sun at its start. The bend is HK^2 times the stage accelerations that
// the step summed, about (h / t)^2 / 2 of r for a step of h days where the
// Sun turns the path in t = r^1.5 / k days. Steps held to their estimate bend
// by 0.003 of r or less (0.0041 at most, measured on every kept step of
// comets of q 0.001 to 1 AU and e 0.5 to 1.5 from epochs at, before and
// after the perihelion, and of Ceres, Pallas, Juno, Vesta, Eros and Apophis
// through its approach of 2029); a step that bends by 0.1 of r is some 0.45
// t long, where the seventh-order position is off by far more than the
// tolerance of 5e-14 of r. Such a step comes where the estimate, which
// compares two positions at the end of the step, cannot see what happened
// at its start: a comet started at a perihelion of 1e-10 AU or less takes
// START_RKD's fall-back first step (0.0011 day at 1e-10 AU, some 1e10 times
// t), which ends 1e9 AU out, bent 2e19 times r, where the two positions
// agree to their rounding. Kept with its zero estimate, that step listed a
// path that never returns (distances of asterisks, status 0). A step that
// the first step takes again (first_step) is held only when it is kept.
void hold_accuracy(const StateVector& start, const StateVector& end, JulianDate T, JulianDate Tb) {
  const double HK = (Tb - T) * ASTCON::GAUSSK;
  const double bend = std::hypot(end.x - start.x - HK * start.vx, end.y - start.y - HK * start.vy,
                                 end.z - start.z - HK * start.vz);
  if (bend > kRkdBendLimit * std::hypot(start.x, start.y, start.z)) {
    say({"RKD integration stopped: accuracy is lost at JD", T});
    say({"The orbit comes too close to the Sun or to a perturbing body."});
    throw ProgramStop(StopKind::Integration);
  }
}

// The steps of one RKDINT run, with the guards that keep it from running
// without end.
class Stepper {
 public:
  explicit Stepper(const AccelerationFn& force) : force_(force) {}

  // One RKD step from T to Tb. A step cut short to land on a date may
  // propose a step as short as itself; only full steps are held to the
  // shortest step.
  void step(StateVector& s, JulianDate T, JulianDate Tb, double& HNEXT, bool cut_short = false) {
    if (++steps_ > kRkdMaxSteps) {
      say({"RKD integration stopped after 10000000 steps at JD", T});
      say({"The listed times lie too far from the epoch for this orbit."});
      throw ProgramStop(StopKind::Integration);
    }
    CELEM(T);
    RKD(s, T, Tb, HNEXT, force_);
    if (!is_finite(s) || !std::isfinite(HNEXT)) {
      say({"RKD integration stopped: the state is not a number after JD", T});
      throw ProgramStop(StopKind::Integration);
    }
    if (!cut_short && std::fabs(HNEXT) < kRkdMinStep) {
      say({"RKD integration stopped: the step has collapsed at JD", Tb});
      say({"The orbit comes too close to the Sun or to a perturbing body."});
      throw ProgramStop(StopKind::Integration);
    }
  }

  // One step from T towards Tb as the run keeps it: taken again from T,
  // shorter, while it is too long for a passage within it
  // (passage_limited_length, to the length that allows). Tb becomes the date reached, and a step so
  // cut is a full step (held to the shortest step), not one cut short. The step kept is held to its
  // accuracy (hold_accuracy), unless it is a `trial` that first_step may
  // take again, which first_step holds once it keeps it.
  void checked_step(StateVector& s, JulianDate T, JulianDate& Tb, double& HNEXT,
                    bool cut_short = false, bool trial = false) {
    for (;;) {
      StateVector next = s;
      step(next, T, Tb, HNEXT, cut_short);
      const double h = std::fabs(Tb - T);
      double shorter = h;
      if (PERTRB.NPLANET >= 1) {
        const Perturbers& a = bodies_at(T, start_);
        shorter = passage_limited_length(s, T, a, next, Tb, bodies_at(Tb, end_));
      }
      // A step within a tenth of its bound is kept: the bound of the step
      // taken again is that of this one give or take a little, and a step
      // cut to it would be cut again, by a little, for good.
      if (!(shorter < kSafety * h)) {
        if (!trial) hold_accuracy(s, next, T, Tb);
        s = next;
        // The bodies of Tb serve the next step's start.
        std::swap(start_, end_);
        return;
      }
      Tb = Tb > T ? T + shorter : T - shorter;
      cut_short = false;
    }
  }

  // The first step of a run, from T towards Tb, whose length (START_RKD's)
  // comes from no error estimate: taken again from T with its own proposal
  // HNEXT for as long as that proposal is shorter than kSafety times the
  // step, that is while the step's estimate lies above the tolerance; Tb
  // becomes the date reached. A comet 3 days before a perihelion of 0.01 AU
  // has a first step of 0.57 day with a position difference 175 times the
  // bound (30 days before: 5 days, 15 times), which, kept, put it 4.6
  // arcseconds off at its return a year later (0.46); main-belt first steps
  // propose longer ones and are kept as they always were.
  void first_step(StateVector& s, JulianDate T, JulianDate& Tb, double& HNEXT) {
    for (;;) {
      StateVector trial = s;
      JulianDate reached = Tb;
      checked_step(trial, T, reached, HNEXT, /*cut_short=*/false, /*trial=*/true);
      if (std::fabs(HNEXT) >= kSafety * std::fabs(reached - T)) {
        hold_accuracy(s, trial, T, reached);
        s = trial;
        Tb = reached;
        return;
      }
      Tb = T + HNEXT;
    }
  }

  // Carries s from T to the date `target` exactly, by steps of at most the
  // current proposal |HNEXT| (the last one cut short to land there);
  // HNEXT becomes the magnitude of the last full step's proposal.
  void carry_to(StateVector& s, JulianDate& T, JulianDate target, double& HNEXT) {
    double h = std::fabs(HNEXT);
    while (T != target) {
      const bool last = std::fabs(target - T) <= h;
      JulianDate Tb = last ? target : (target < T ? T - h : T + h);
      double proposal = 0;
      checked_step(s, T, Tb, proposal, last);
      if (!last || Tb != target) h = std::fabs(proposal);
      T = Tb;
    }
    HNEXT = h;
  }

  // A copy of the state s at T carried to the date `to` for an element
  // file; the integrated state is not touched. Within one step proposal h
  // of T, by one RK7 step under `force`. Farther (the end file of lines a
  // month or a year apart lies up to a line interval and two steps behind
  // the last step), by the integration's own steps of at most the current
  // proposal, Mercury included as in every RKD step: RK7 goes through
  // FORCE, which leaves Mercury out, and over a year that alone would move
  // the orbit by a tenth of an arcsecond.
  StateVector carried_copy(const StateVector& s, JulianDate T, JulianDate to, double h,
                           const AccelerationFn& force) {
    StateVector c = s;
    if (std::fabs(to - T) <= std::fabs(h)) {
      RK7(c, T, to, force);
    } else {
      JulianDate t = T;
      carry_to(c, t, to, h);
    }
    return c;
  }

 private:
  // The perturbing bodies at one date for the passage checks, kept from the
  // end of one step for the start of the next.
  struct DatedBodies {
    bool valid = false;
    JulianDate t = 0;
    Perturbers bodies;
  };

  // The bodies 1 to NPLANET at T, from `kept` when it holds that date (and
  // into it otherwise): those of the force model (perturbers_at), which
  // has them from the step's own stages at the step's end. A request that
  // switches the run to mean planets is made again by the mean path, as
  // the force model does.
  const Perturbers& bodies_at(JulianDate T, DatedBodies& kept) {
    if (!kept.valid || kept.t != T || kept.bodies.count != PERTRB.NPLANET) {
      if (!perturbers_at(1, T, kept.bodies)) perturbers_at(1, T, kept.bodies);
      kept.valid = true;
      kept.t = T;
    }
    return kept.bodies;
  }

  const AccelerationFn& force_;
  std::int64_t steps_ = 0;
  DatedBodies start_, end_;
};

}  // namespace

void START_RKD(double x, double y, double z, JulianDate T0, double HDIR, double& HOUT,
               const AccelerationFn& force) {
  if (HDIR == 0.0 || std::isnan(HDIR))
    throw std::invalid_argument("START_RKD: the direction must not be 0");
  CELEM(T0);
  const double sgn = HDIR / std::fabs(HDIR);
  const Vec3 r = {x, y, z};
  Vec3 F0{}, F1{};
  force(x, y, z, 1.0, F0[0], F0[1], F0[2], T0);
  double d0 = 0, d1 = 0;
  for (int i = 0; i < 3; ++i) {
    d0 += (r[i] / kSK) * (r[i] / kSK);
    d1 += (F0[i] / kSK) * (F0[i] / kSK);
  }
  double h0 =
      (d0 <= kSmallNorm || d1 <= kSmallNorm) ? kFallbackStep : kFraction * std::sqrt(d0 / d1);
  h0 *= sgn;
  // The trial position moves by the acceleration (not a velocity) times h0.
  Vec3 x1{};
  for (int i = 0; i < 3; ++i) x1[i] = r[i] + h0 * F0[i];
  force(x1[0], x1[1], x1[2], 1.0, F1[0], F1[1], F1[2], T0 + h0);
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += ((F1[i] - F0[i]) / kSK) * ((F1[i] - F0[i]) / kSK);
  const double d2 = std::sqrt(sum) / h0;
  const double der = std::max(std::fabs(d2), std::sqrt(d1));
  const double h1 = der <= kSmallDerivative
                        ? std::max(kFallbackStep, std::fabs(h0) * kFallbackFraction)
                        : std::pow(kFraction / der, kExponent);
  const double h = std::min(kGrowthLimit * std::fabs(h0), h1);
  HOUT = sgn * h / ASTCON::GAUSSK;
}

void RKD(StateVector& s, JulianDate T0, JulianDate T1, double& HNEXT, const AccelerationFn& force) {
  rkn_step(s, T0, T1, HNEXT, force, kTolRkd);
}

void RKDX(StateVector& s, JulianDate T0, JulianDate T1, double& HNEXT,
          const AccelerationFn& force) {
  rkn_step(s, T0, T1, HNEXT, force, kTolRkdx);
}

void RKDINT(const StateVector& s0, JulianDate T0, std::int32_t NPOS, double H, ListingSink& sink,
            const AccelerationFn& step_force, const AccelerationFn& carry_force) {
  // A listing of no lines has no listed time to integrate to: nothing is
  // integrated, filled or saved.
  if (H == 0.0 || NPOS < 0) return;
  if (!std::isfinite(H) || !is_finite(s0)) {
    say({"RKD integration stopped: the state is not a number at JD", T0});
    throw ProgramStop(StopKind::Integration);
  }
  // The bodies of a date are asked for once: RKD's last two stages and the
  // next step's first share it, and so do the passage checks of the step.
  const PerturberPositionCache kept_positions;
  Stepper stepper(step_force);
  StateVector s = s0;
  JulianDate T = T0, TNEW = T0 + H;
  double HNEXT = 0, HLAST = 0;
  std::int32_t COUNT = 1;
  const JulianDate first = POSNS.TJD(1);

  // Phase 1: towards the first listed time, in the direction of H, until
  // the next step would pass it. The first step is always taken: of length
  // H, or shorter when H was too long for it (first_step).
  stepper.first_step(s, T, TNEW, HNEXT);
  HLAST = TNEW - T;
  T = TNEW;
  TNEW = T + HNEXT;
  while (H > 0 ? TNEW < first : first - HLAST < T) {
    stepper.checked_step(s, T, TNEW, HNEXT);
    HLAST = TNEW - T;
    T = TNEW;
    TNEW = T + HNEXT;
  }

  if (!FILES.STFILE.blank())
    sink.save(stepper.carried_copy(s, T, first, HNEXT, carry_force), first, FILES.STFILE);

  // Phase 2, forwards: the listing entries within each step are filled
  // from the state before it, once the step is taken (a step may be taken
  // again shorter, and its window is the step kept), by two-body motion or,
  // near a planet, by an RKD step of their own (hand_over_step). The test
  // comes before the fill, so one more step follows the fill of the last
  // entry. Should the fill end early with an end file to save, the steps go
  // on without filling to where a complete listing ends.
  HNEXT = std::fabs(HNEXT);
  TNEW = T + HNEXT;
  const std::int32_t last = std::min<std::int32_t>(NPOS + 1, kGridSize);
  const bool end_file = !FILES.ENDFIL.blank();
  bool filling = true;
  const ListingCarry carry = {step_force,
                              [&stepper](const StateVector& from, JulianDate t, JulianDate to) {
                                StateVector c = from;
                                double proposal = 0;
                                stepper.step(c, t, to, proposal, true);
                                return c;
                              }};
  while (COUNT <= last) {
    // An entry a whole step or more behind T would never come into the
    // window of a forward step: carry the state back to it.
    if (T - POSNS.TJD(COUNT) >= HNEXT) {
      stepper.carry_to(s, T, POSNS.TJD(COUNT), HNEXT);
      TNEW = T + HNEXT;
    }
    if (!served_from_file(T, TNEW) && PLNSRC.IMEAN != 1) {
      // A step that may leave the planetary file, and switch the run to
      // mean planets on the way, comes after the fill, as it always did:
      // the entries that the file covers are listed with the file.
      hand_over_step(sink, s, T, HNEXT, COUNT, filling, end_file, carry);
      stepper.checked_step(s, T, TNEW, HNEXT);
    } else {
      const double proposed = HNEXT;
      StepEnd next{s, TNEW};
      stepper.checked_step(next.s, T, next.t, HNEXT);
      hand_over_step(sink, s, T, next.t == TNEW ? proposed : next.t - T, COUNT, filling, end_file,
                     carry, &next);
      s = next.s;
      TNEW = next.t;
    }
    T = TNEW;
    TNEW = T + HNEXT;
  }

  // The end file belongs to the last listed line; with NPOS 0, to the first
  // listed time, the only one.
  if (end_file) {
    const JulianDate end = POSNS.TJD(std::clamp<std::int32_t>(NPOS, 1, kGridSize));
    sink.save(stepper.carried_copy(s, T, end, HNEXT, carry_force), end, FILES.ENDFIL);
  }
}
