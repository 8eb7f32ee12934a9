// Where an object passes close to the perturbing bodies and to the Sun
// within a span of dates: a look ahead for the step bound of COWELL and
// ENCKE (step_bound.h), made before the run. The orbit is integrated once
// by RKD steps among the bodies that the method feels, and the distance to
// the Sun and to each body is watched at every step: where it stops falling
// and starts to rise, the least distance is found by stepping again to the
// date of the turn. The look ahead writes nothing to the console and leaves
// the records as it found them: dates that the JPL file does not cover,
// like every date with mean planets, take the eight mean planets at the
// date itself, as the run would once switched to them, without the switch.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "types.h"

// The object near one body (or the Sun) at one date.
struct Passage {
  std::int32_t body = 0;  // PlanetIndex (3 the Earth-Moon barycentre unless
                          // ten bodies are taken); 0 the Sun
  JulianDate t = 0;       // Julian date
  double distance = 0;    // AU
  double speed = 0;       // AU/day, relative to the body
  double mass = 0;        // solar masses (the body's GM in Gaussian units;
                          // 1 for the Sun)
  double closing = 0;     // AU^2/day: the relative position times the
                          // relative velocity, half the rate of change of
                          // the squared distance (negative while it falls)
  double reach = 0;       // days from t to the look ahead's next date of the
                          // same body in the direction of its integration
                          // (negative backwards); 0 for none
};

// The passage p carried along its relative motion, taken as straight, to
// its least distance over the dates from p.t to p.t + p.reach that lie
// within [from, to]: p itself where that is p.t alone (a reach of 0, or p.t
// at the edge). The stretch between two dates of the look ahead, so that a
// span that ends between them is measured at its end.
Passage nearest_within(const Passage& p, JulianDate from, JulianDate to);

// Where the look ahead met a body within its mean radius (force.h,
// within_body): at an evaluation of the force there, or where the least
// distance between two steps, taken as straight, falls within it.
struct Impact {
  std::int32_t body = 0;  // PlanetIndex
  JulianDate t = 0;       // Julian date
};

// What one look ahead saw. Each list is by date; a date of the look ahead
// is kept in `passages` when it passes `keep` or when the next date of the
// same body does (the stretch between them may matter).
struct LookAhead {
  std::vector<Passage> passages;  // near the bodies
  std::vector<Passage> sun;       // the object and the Sun: every step and
                                  // the least distance of each perihelion
  // The dates that the integration covered, from <= to; where they fall
  // short of those asked for, it ended early there (the default: none).
  JulianDate from = std::numeric_limits<double>::infinity();
  JulianDate to = -std::numeric_limits<double>::infinity();
  std::vector<Impact> impacts;  // at most one in each direction from the
                                // epoch, where that direction ended
};

// Given:   s0, epoch  the heliocentric state (AU, AU per 1/k day) at its date
//          from, to   the dates to cover (from <= to); the epoch may lie
//                     anywhere, the orbit is integrated from it
//          first      the first perturbing body: 1 (ENCKE, Mercury
//                     included) or 2 (COWELL); the last is PERTRB.NPLANET
//          keep       a date near a body is kept when keep(passage) is true
//                     for it or for the next date of that body; the dates
//                     near the Sun (body 0) are all kept, and passed to
//                     keep too, by date in the direction of integration
// Returned            the passages near the bodies and the Sun within the
//                     span, the dates covered and the impacts
// Records read: PERTRB.NPLANET, PERTRB.MASS, PLNSRC.IMEAN; the JPL file
//          (perturbers_if_covered)
// The integration ends early, with what it has found, where its step
// collapses, its state is no longer a number, it strikes a body (recorded
// in `impacts`), or after kApproachScanSteps steps: the run itself meets
// the same orbit and stops there on its own. Near a body the steps are held
// to a tenth of the time the object takes to cross its distance from it.
LookAhead look_ahead(const StateVector& s0, JulianDate epoch, JulianDate from, JulianDate to,
                     std::int32_t first, const std::function<bool(const Passage&)>& keep);

// The passages near the bodies of look_ahead alone.
std::vector<Passage> close_passages(const StateVector& s0, JulianDate epoch, JulianDate from,
                                    JulianDate to, std::int32_t first,
                                    const std::function<bool(const Passage&)>& keep);

// The steps that one look ahead takes at most in each direction from the
// epoch: some half a second with ten bodies from the JPL file, two with
// mean planets. An orbit
// that needs more (one that passes within a few thousandths of an AU of the
// Sun many times) is taken from its two-body orbit beyond (step_bound.h).
inline constexpr std::int64_t kApproachScanSteps = 50'000;
