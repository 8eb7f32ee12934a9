// The fixed-step multistep machinery that the Cowell and Encke integrators
// share: a Stormer predictor and a Cowell corrector for the position, an
// Adams-Moulton formula for the velocity, all in summed form with 8 backward
// differences, and the tests that keep a run from going on without end.
// Each test that fails writes two console lines and throws ProgramStop, the
// program's own stop (exit status 5), like a Kepler equation that does not
// converge (status 4): these are the limits of the method, not failures of
// input or output.
//
// Every quantity is per axis. Accelerations are scaled: HK^2 times the
// acceleration in Gaussian units (HK = GAUSSK times the step in days), so
// the position formulas give AU and the velocity formula HK times the
// velocity in AU per 1/k day.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "coeff.h"
#include "listing_fill.h"
#include "listing_sink.h"
#include "types.h"

using Vec3 = std::array<double, 3>;

class SummedMultistep {
 public:
  static constexpr int ND = 8;  // backward differences kept

  // Set-up at the start time T0. acc[i] is the scaled acceleration at
  // T0 - i H (i = 0 to 8); x0 and v0 the start position (AU) and velocity
  // (AU per 1/k day); HK the step in the Gaussian time variable. Builds the
  // difference table at T0, the coefficients and the start sums.
  void start(double HK, const std::array<Vec3, ND + 1>& acc, const Vec3& x0, const Vec3& v0);

  // The Stormer prediction of the position at the next step.
  Vec3 predict() const;

  // Takes the scaled acceleration FP at the predicted position into the
  // first sum and the differences, and returns the Cowell-corrected position.
  Vec3 correct(const Vec3& FP);

  // Takes the scaled acceleration A at the corrected position in place of
  // FP: the step is complete.
  void accept(const Vec3& FP, const Vec3& A);

  // The velocity at the current step (AU per 1/k day).
  Vec3 velocity() const;

  // The corrector formula applied at the current step itself, before the
  // next step: the current position. For tests of the start sums.
  Vec3 position() const;

 private:
  double HK_ = 0;
  CoeffTable SC_{}, AD_{};
  Vec3 ACC0_{};                      // scaled acceleration at the current step
  std::array<Vec3, ND + 3> DIFF_{};  // DIFF(1..8): backward differences
  Vec3 SUM1_{}, SUM2_{};             // first and second sums
};

// The date of step n of a run from T0 with the step H (days): T0 + n H. The
// multistep formulas take every step as exactly H long; a running sum of a
// step that binary fractions cannot hold (0.0025 day, say) drifts from
// n H by some 0.006 second over ten years, and at a close approach to a
// planet, whose position is taken at the drifted dates, that moves the
// places of the following years by arcseconds (Apophis after 2029: up to
// 9"). For a step that they hold exactly (2, 1, 0.5 days) the two are the
// same.
JulianDate step_time(JulianDate T0, std::int64_t n, double H);

// The output test: whether the step time T has reached TOUT in the
// direction of the step H (days), taking a step time that falls short of
// TOUT by no more than 0.001 day, or half the step when that is shorter, as
// reaching it. The margin has to stay below a step: the backward leg of a
// two-leg run aims one step before the first listed time, and a margin of a
// step or more could end it at or after that time, which the forward leg
// would then never fill (a DEL of 0.001 day or less with a fixed margin).
bool reaches_output(JulianDate T, double H, JulianDate TOUT);

// Ends the run with a message and ProgramStop when the step H (days)
// cannot advance an integration (0, not a number, infinite, or so small
// that GAUSSK H is 0), or when T0 or TOUT is not a number. `method` names
// the method in the message.
void check_multistep_start(std::string_view method, JulianDate T0, double H, JulianDate TOUT);

// The most steps one call of an integrator may take: some 70 minutes of
// force evaluations with ten bodies from the JPL file. A step of 0.0001 day
// over 98 years takes 360 million.
inline constexpr double kMaxMultistepSteps = 2147483647.0;

// Whether the steps of H from T0 to TOUT, and for H > 0 to the last listed
// date POSNS.TJD(NPOS + 1), are kMaxMultistepSteps at most.
bool step_count_fits(JulianDate T0, double H, std::int32_t NPOS, JulianDate TOUT);

// Ends the run with a message and ProgramStop when they are more
// (step_count_fits): a step so small beside the span that the run would not
// end in any useful time.
void check_step_count(std::string_view method, JulianDate T0, double H, std::int32_t NPOS,
                      JulianDate TOUT);

// Whether both legs of a run in two legs keep within the step count
// (step_count_fits), each leg on its own, as when it is counted at its
// start: the backward leg from T0 with the step -H (H > 0, days) to the
// turning date TM, and the forward leg with the step H from the date where
// the backward leg ends (its first step that reaches TM, reaches_output) to
// TOUT and the last listed date.
bool two_leg_step_counts_fit(JulianDate T0, double H, std::int32_t NPOS, JulianDate TM,
                             JulianDate TOUT);

// Ends the run as check_step_count does before the first leg of a run in
// two legs when they do not (two_leg_step_counts_fit): so a forward leg
// that would need too many steps stops the run before a backward leg of up
// to kMaxMultistepSteps steps, an hour and more, is taken for nothing. The
// checks of check_multistep_start on the backward leg come first, as they
// do at its start.
void check_two_leg_step_count(std::string_view method, JulianDate T0, double H, std::int32_t NPOS,
                              JulianDate TM, JulianDate TOUT);

// Ends the run with a message and ProgramStop when the state s at the
// step time T holds something that is not a finite number.
void check_finite_state(std::string_view method, const StateVector& s, JulianDate T);

// After an output step at T of a forward run (H > 0) that has not finished
// its listing (COUNT <= NPOS + 1): ends the run with a message and
// ProgramStop when the listing entry COUNT can never be filled, because
// it lies beyond the listing grid or its date POSNS.TJD(COUNT) lies one step
// or more behind T (every later step lies further from it).
void check_listing_reachable(std::string_view method, JulianDate T, double H, std::int32_t COUNT);

// Whether the step time T of a forward run with the step H (days) lies at
// or after the first listed time `first`: a step date, T0 + n H, may lie a
// few 1e-10 day off a date it stands for (the sum rounds to a unit in the
// last place of the Julian date, 4.7e-10 day in 2025, and the forward leg of
// a two-leg run starts from a turning date that rounded too), so a step
// within kStepDateRounding (or a quarter of the step, when that is shorter)
// before `first` counts as at it.
bool at_or_after(JulianDate T, double H, JulianDate first);
inline constexpr double kStepDateRounding = 1e-8;  // days, 0.9 millisecond

// The hand-over at an output step: s is the state at the step time T, which
// becomes TOUT. Stops on a state that is not finite. A backward leg (H < 0)
// ends here. A forward run saves the start element file (FILES.STFILE) once,
// at the first output step at or after the first listed time POSNS.TJD(1)
// (at_or_after; `start_saved` starts false and becomes true), fills the
// listing entries within one step of T (hand_over_step, listing_fill.h;
// `filling` starts true), and ends once COUNT exceeds NPOS + 1, saving the
// end element file (FILES.ENDFIL); otherwise it stops when the next entry
// can never be reached. A run that ends before any step reaches the first
// listed time (every listed time lies within the step before it, as the one
// time of NPOS 0 may) saves its start file at its last step, before the end
// file. When the fill ends early and an end file is to be saved, the run
// goes on without filling to where a complete listing ends and saves it
// there. A listing of no lines (NPOS below 0) saves no element file.
// Returns true when the run ends. `carry`: how the method carries s to a
// listed date near a planet, where two-body motion would leave out too much
// of its pull (listing_fill.h).
bool output_step(std::string_view method, const StateVector& s, JulianDate T, double H,
                 std::int32_t NPOS, JulianDate& TOUT, std::int32_t& COUNT, bool& filling,
                 bool& start_saved, ListingSink& sink, const ListingCarry& carry);

// What COWELL and ENCKE give output_step: the acceleration `force`, and one
// RK7 step under it from a step to a listed date (less than a step away).
ListingCarry rk7_listing_carry(const AccelerationFn& force);
