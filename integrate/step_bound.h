// The longest step DEL that the fixed-step methods COWELL and ENCKE can take
// for an orbit and a listing, so that the listed places stay within about
// one second of arc of the same integration with a far shorter step. A
// plain computation on what the look ahead (approaches.h) saw of the
// integrated orbit, and on the two-body orbit through the starting state
// where it saw nothing: no console, no records.
//
// What limits the step (measured with the integrators themselves: under
// the Sun alone against the exact conic; with the planets against ENCKE at
// a step so short that halving it moves nothing beyond 0.01"):
// - the Sun. At its closest to the Sun within the integrated span (of the
//   integrated orbit, which a passage close to a planet may bring nearer
//   the Sun or take farther from it), at a
//   distance r with the speed v, the object turns by one radian in about
//   tau = 2 r / (k v) days: sqrt(2) q^1.5 / k at the perihelion of a
//   parabola, P / pi on a circular orbit of period P. The error grows with
//   about the tenth power of DEL / tau, and with the revolutions made
//   within the span, each of which adds a drift along the orbit. The step
//   is held to tau / (19 g^0.2), g = 1 + (span / P) (1 + e) / (1 - e) for
//   an ellipse and 1 for a parabola or a hyperbola (of the two-body orbit
//   through the starting state), for both methods: ENCKE
//   passes a lone perihelion with steps some three times as long as
//   COWELL's, but over revolutions among the inner planets both err alike,
//   by the planets' part. The 8 RK7 steps of each start-up, of the same
//   length, count within the span;
// - the innermost perturbing body that the method feels, whose pull on the
//   Sun (the same for every object) turns with the body's period: Mercury
//   (88 days) for ENCKE, which always includes it, the step at most
//   12 days; Venus (225 days) for COWELL with NPLANET 2 or more, at most
//   45 days; each times (span / 2 years)^-0.2.
// - a passage close to a perturbing body that the method feels (found by
//   the look ahead of approaches.h): there the body's pull turns the motion
//   as the Sun's does at a perihelion, by a radian in about tau = 2 d / v,
//   with d and v the distance and the speed relative to the body, and the
//   step is held to tau / (kPassageStepsPerTau (2 eps)^kPassagePullPower),
//   eps = k^2 m / (d v^2) the strength of the pull (1/2 for a passage at
//   the body's escape speed, as at the perihelion of a parabola; a weak pull,
//   from afar or at speed, lets the step grow beyond tau's share);
// - an impact: an orbit that strikes a body within the span integrated
//   with a step cannot be integrated with that step.
//
// Apart from the bound: where a leg of COWELL or ENCKE starts, its 8 RK7
// start-up steps run from one step date to the next as the Julian dates
// hold them, to a unit in their last place (2^-31 day, 4.7e-10, in the
// years 1030 to 6771): each ends a little off the date that the multistep
// formulas take it at, and the difference table built from them carries
// that error into the whole leg. Where the Sun's pull turns the path fast
// there, this outweighs the step itself. Comets at perihelion at their
// epoch (e = 0.5, 1, 1.5), listed daily for 20 days by COWELL and ENCKE
// under the Sun alone at steps from 0.3 to 1 times the bound, against the
// exact conic (tests/integrate/tools/step_dates.cpp), the worst line of
// either method: with the path turning by a radian in 2.6e-3 day at the start
// (q = 1e-3 AU, e = 1; 5.6 million units of the date) up to 0.48"; 1.5e-3
// (q = 7e-4) 0.45"; 1.2e-3 (6e-4) 0.89"; 9.2e-4 (5e-4) 1.1"; 4.3e-4 (3e-4)
// 2.4"; 8.2e-5 (1e-4) 59" (ENCKE); the same steps as powers of two, whose
// dates are exact, 0.12" at most down to q = 2e-4. A start away from the
// perihelion is safe however close the perihelion: from 10 days before a
// perihelion of 1e-4 AU, 0.000"; from 0.05 day before one of 1e-6 AU
// (0.12 day of listing), 0.001". So a start needs a turning time of
// kShortestStartTurn units of its dates (StepBound::Start), where the
// ephemeris program ends a run that has none.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "approaches.h"
#include "types.h"

// The two fixed-step methods.
enum class FixedStepKind { Cowell, Encke };

// What limits the step.
enum class StepLimit {
  Sun,      // the passage nearest the Sun
  Mercury,  // Mercury's pull (ENCKE)
  Venus,    // Venus's pull (COWELL)
  Passage,  // a passage close to a perturbing body
  Impact,   // an impact on a perturbing body, which the span must not reach
};

struct StepBound {
  double longest = 0;  // days: the longest DEL that serves
  // What refuses a step just longer than `longest`, and with it:
  StepLimit limit = StepLimit::Sun;
  double closest = 0;  // AU: the object's least distance from the Sun within
                       // the span integrated with that step
  Passage passage;     // the passage that sets the bound (StepLimit::Passage)
  Impact impact;       // the impact that sets it (StepLimit::Impact)
  // Where the legs of an integration with a step up to `longest` start,
  // over their start-up steps (the header): the least distance from the
  // Sun (AU), the days in which the Sun's pull turns the path through a
  // radian there (r^2 v / k^2 at the distance r with the speed v), and the
  // shortest such time that their step dates can follow. Where `turn` lies
  // below `shortest_turn`, no step serves: the run cannot keep its accuracy.
  struct Start {
    double distance = 0;                                    // AU
    double turn = std::numeric_limits<double>::infinity();  // days
    double shortest_turn = 0;                               // days
  } start;
};

// The shortest time in which the Sun's pull may turn the path through a
// radian where a leg of COWELL or ENCKE starts, in units of the last place
// of the Julian dates there: 3 million, 1.4e-3 day (2 minutes) in the years
// 1030 to 6771, the time of a parabola 6.6e-4 AU from the Sun.
inline constexpr double kShortestStartTurn = 3e6;

// The dates that an integration with the step D covers, its start-ups
// included (see longest_fixed_step).
struct FixedStepSpan {
  JulianDate from = 0, to = 0;
};
FixedStepSpan fixed_step_span(JulianDate epoch, JulianDate first, JulianDate last, double D);

// The longest step (days) that a passage allows, as the header says.
double passage_step(const Passage& p);

// The longest step (days) that the innermost body's pull alone allows over
// the span: no orbit's bound lies above it, so that a look ahead over the
// span of this step sees every passage that can count. Infinite where the
// method feels no body (COWELL with NPLANET below 2).
double widest_fixed_step(FixedStepKind method, std::int32_t nplanet, JulianDate epoch,
                         JulianDate first, JulianDate last);

// What a look ahead for the bound keeps (look_ahead's keep): the passages
// near a body whose step (passage_step) lies below `widest`
// (widest_fixed_step) and below the Sun's share at each date near the Sun
// that the look ahead has passed so far within the span that every step
// integrates (from the epoch to the listed times), which no longer step
// leaves out: no passage above those can set the bound. The predicate
// keeps that share as it goes.
std::function<bool(const Passage&)> passages_that_count(const StateVector& s0, JulianDate epoch,
                                                        JulianDate first, JulianDate last,
                                                        double widest);

// Given:   method     COWELL or ENCKE
//          nplanet    the perturbing bodies 1 to NPLANET
//          s0, epoch  the heliocentric state at the epoch (AU, AU per 1/k
//                     day) and its Julian date
//          first      the first listed time (Julian date), where the
//                     integration begins its listing; before the epoch, a
//                     backward leg goes there first
//          last       the last listed time (Julian date), not before first
//          ahead      what the look ahead saw of the orbit (approaches.h):
//                     its passages near the bodies that the method feels,
//                     those within the span integrated with a step counting
//                     for it; its distances from the Sun over the dates it
//                     covered, where the two-body orbit through s0 serves
//                     for the rest; an impact within the span, which
//                     refuses the step
// Returned            the longest DEL (days) for which the bound holds and
//                     what refuses a longer one; a step longer than
//                     `longest` is too long. A bound of 0 (StepLimit::Impact)
//                     where every span reaches an impact. And where the
//                     legs of those steps start (StepBound::Start)
// Called:  KEPLER (the states at the ends of the parts of the span that the
//          look ahead did not cover)
// The integrated span of a step D: with first after the epoch, one leg from
// the epoch (its start-up 8 D before it) to a step past `last`; otherwise
// a backward leg from the epoch (its start-up 8 D after it) to about 2 D
// before `first`, and a forward leg from there (its start-up 8 D before
// it) to a step past `last`. The starts of every step up to `longest` lie
// within 8 `longest` after or before the epoch and, for two legs, within
// 10 `longest` before `first`. The bound of a step only shrinks as the step
// grows, and the longest step does not depend on any step typed. A state
// that is not a finite number gives no bound (an infinite `longest`): the
// integrators stop on it themselves.
StepBound longest_fixed_step(FixedStepKind method, std::int32_t nplanet, const StateVector& s0,
                             JulianDate epoch, JulianDate first, JulianDate last,
                             const LookAhead& ahead = {});

// The same with passages alone (the two-body orbit for the Sun).
StepBound longest_fixed_step(FixedStepKind method, std::int32_t nplanet, const StateVector& s0,
                             JulianDate epoch, JulianDate first, JulianDate last,
                             const std::vector<Passage>& passages);

// The bound of the program for COWELL (Venus to NPLANET) or ENCKE
// (Mercury to NPLANET): one look ahead over the span of the widest step
// (widest_fixed_step), which sees all that counts for every shorter step,
// and longest_fixed_step on what it saw. The bound is one number for the
// orbit and the listing, whatever step is typed, and every step up to it
// serves. Where the method feels no body, the two-body orbit alone.
// Records read: as look_ahead (PERTRB, PLNSRC, the JPL file), which leaves
// them as they were.
StepBound fixed_step_bound(FixedStepKind method, std::int32_t nplanet, const StateVector& s0,
                           JulianDate epoch, JulianDate first, JulianDate last);
