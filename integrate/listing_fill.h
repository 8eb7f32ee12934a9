// How an integration hands its steps to the listing: the window rule that
// decides which listed times a step serves, how each of them is carried
// from the step to its own date, and what the integrators do when the
// listing's fill ends before its last line.
#pragma once

#include <cstdint>
#include <functional>

#include "astcon.h"
#include "force.h"
#include "listing_sink.h"
#include "types.h"

// COUNT advanced past the listing entries from COUNT on whose dates
// POSNS.TJD lie strictly within `del` days of t, as the window mode of the
// listing advances it; never past entry 500 (COUNT is then 501), nothing
// for a COUNT below 1.
std::int32_t window_count(JulianDate t, double del, std::int32_t COUNT);

// The listing's fill carries the state of a step to each listed time within
// the window by two-body motion about the Sun, which leaves out the planets'
// pull over that interval dt: about a_p dt^2 / 2, a_p the planets' part of
// the acceleration at the step. Close to a planet that is far more than the
// step's own error (a passage of the Earth at 3e-4 AU: up to 7.6" in a line
// listed by ENCKE within a step of 9 minutes of it), so an integrator says
// how it would carry a state itself:
struct ListingCarry {
  // The method's acceleration (force.h; the Sun's part is taken off to get
  // a_p). Empty: every entry is left to two-body motion.
  AccelerationFn force;
  // The state s at date t carried by the integration to the date `to`
  // (within the step's window, so one step of the method's own kind).
  std::function<StateVector(const StateVector& s, JulianDate t, JulianDate to)> integrate;
};

// The state at the far end of the step that serves a window, where the
// integrator has it when it hands the step over (RKD takes each step before
// it hands over the state before it): the planets' pull there counts too,
// for a passage that the step approaches.
struct StepEnd {
  StateVector s;
  JulianDate t = 0;
};

// The largest displacement a_p dt^2 / 2 that two-body motion may leave out
// of a listed place, as an angle across the line of sight from the observer
// (radians; 0.25 second of arc). What the step of an ordinary run leaves
// out stays below it: up to 0.13" for RKD (Ceres, Vesta, the comets near
// the Sun: at most 0.06"), 0.04" for Apophis before 2029, 0.22" for
// COWELL with the 20 days that Ceres allows (0.30" for Vesta over ten
// years of weekly lines, where such a line now comes from the integration).
inline constexpr double kTwoBodyCarryLimit = 0.25 / (ASTCON::RADDEG * 3600);

// True when two-body motion from the state s at the step date t would leave
// out more than kTwoBodyCarryLimit of the place of one of the listing
// entries COUNT to window - 1, seen from where sink.observer says (entries
// whose observer it cannot give are not judged): a_p dt^2 / 2 with a_p
// taken at s, and at `end` when given, the larger. The displacement is taken
// across the line of sight from the observer to the two-body place
// (SEL_ORB, OBJECT.ICOMET): along it, as the Earth's pull is for a
// geocentric listing of an Earth passage, it moves nothing.
// Records read: POSNS.TJD, OBJECT.ICOMET.
bool two_body_carry_too_far(ListingSink& sink, const StateVector& s, JulianDate t,
                            std::int32_t COUNT, std::int32_t window, const ListingCarry& carry,
                            const StepEnd* end = nullptr);

// The hand-over of the state s at the step date t (del: the window's
// half-width, days). While `filling`, sink.fill fills the entries of the
// window and advances COUNT: from s by two-body motion, or, when that would
// leave out too much of the planets' pull for one of them
// (two_body_carry_too_far, with `end`), each entry of the window from the
// state carry.integrate gives at its own date. A fill that ends early sets
// COUNT past every entry (the listing positions do so when they cannot give
// the Sun as seen from the centre body); then, when `go_on` (an end element
// file is to be saved), `filling` becomes false, COUNT is put back where
// the window rule leaves it, and from then on it is advanced by the window
// rule alone: the integration goes on, without filling, to where a complete
// listing ends, and its end element file is saved there as after a complete
// listing. With `go_on` false COUNT stays past every entry and the run ends
// at its next test of COUNT, as it always has.
// Records read: POSNS.TJD, OBJECT.ICOMET.
void hand_over_step(ListingSink& sink, const StateVector& s, JulianDate t, double del,
                    std::int32_t& COUNT, bool& filling, bool go_on, const ListingCarry& carry = {},
                    const StepEnd* end = nullptr);
