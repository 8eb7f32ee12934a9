// Where an object passes close to the perturbing bodies within a span of
// dates: a look ahead for the step bound of COWELL and ENCKE (step_bound.h),
// made before the run. The orbit is integrated once by RKD steps among the
// bodies that the method feels, and the distance to each body is watched
// at every step: where it stops falling and starts to rise, the least
// distance is found by stepping again to the date of the turn. The look
// ahead writes nothing to the console and leaves the records as it found
// them: dates that the JPL file does not cover, like every date with mean
// planets, take the eight mean planets at the date itself, as the run would
// once switched to them, without the switch.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "types.h"

// The object near one body at one date.
struct Passage {
  std::int32_t body = 0;  // PlanetIndex (3 the Earth-Moon barycentre unless
                          // ten bodies are taken)
  JulianDate t = 0;       // Julian date
  double distance = 0;    // AU
  double speed = 0;       // AU/day, relative to the body
  double mass = 0;        // solar masses (the body's GM in Gaussian units)
};

// Given:   s0, epoch  the heliocentric state (AU, AU per 1/k day) at its date
//          from, to   the dates to cover (from <= to); the epoch may lie
//                     anywhere, the orbit is integrated from it
//          first      the first perturbing body: 1 (ENCKE, Mercury
//                     included) or 2 (COWELL); the last is PERTRB.NPLANET
//          keep       a passage is kept only when keep(passage) is true
// Returned            the passages kept, by date: the least distance of
//                     each approach to a body within the span, and the
//                     object at every step within the span
// Records read: PERTRB.NPLANET, PERTRB.MASS, PLNSRC.IMEAN; the JPL file
//          (perturbers_if_covered)
// The integration ends early, with what it has found, where its step
// collapses, its state is no longer a number, or after kApproachScanSteps
// steps: the run itself meets the same orbit and stops there on its own.
std::vector<Passage> close_passages(const StateVector& s0, JulianDate epoch, JulianDate from,
                                    JulianDate to, std::int32_t first,
                                    const std::function<bool(const Passage&)>& keep);

// The steps that one look ahead takes at most.
inline constexpr std::int64_t kApproachScanSteps = 2'000'000;
