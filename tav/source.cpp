#include "source.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "astcon.h"
#include "bodies.h"
#include "calendar.h"
#include "cowell.h"
#include "de405_masses.h"
#include "elefile.h"
#include "elements.h"
#include "encke.h"
#include "force.h"
#include "kepler.h"
#include "major.h"
#include "mpcorb.h"
#include "multistep.h"
#include "outfiles.h"
#include "parabola.h"
#include "params.h"
#include "positions.h"
#include "records.h"
#include "rkd.h"
#include "step_bound.h"
#include "stop.h"
#include "textio.h"

namespace {

// Epoch given to elements that have none (a negative epoch).
constexpr JulianDate kDefaultEpoch = 2449400.5;

// A positive number in plain decimals with at most `digits` significant
// digits and no trailing zeros (2, 0.00052, 10000), rounded to the nearest,
// or when `down` to the largest such number that, read back, is not above v
// (so that the DEL a notice gives serves when typed).
std::string plain_number(double v, int digits, bool down) {
  char buf[48];
  // Beyond plain decimals of a sensible length, the exponent form.
  if (!(v >= 1e-12 && v < 1e12)) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, v);
  const std::string e(buf);
  const std::size_t at = e.find('e');
  std::string mantissa = e.substr(0, at);
  mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
  long long n = std::stoll(mantissa);
  const int power = std::atoi(e.c_str() + at + 1) - (digits - 1);  // v is about n x 10^power
  const auto text = [power](long long m) {
    std::string t = std::to_string(m);
    if (power >= 0) return t + std::string(static_cast<std::size_t>(power), '0');
    const std::size_t decimals = static_cast<std::size_t>(-power);
    if (t.size() <= decimals) t.insert(0, decimals - t.size() + 1, '0');
    t.insert(t.size() - decimals, ".");
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t;
  };
  if (down)
    while (n > 1 && std::strtod(text(n).c_str(), nullptr) > v) --n;
  return text(n);
}

// Where the output steps of COWELL and ENCKE begin: at the first listed
// time as printed, JD0, or at the first listed time on the dynamical scale,
// POSNS.TJD(1), where that is the earlier. In the ASTRM and MPC forms TJD(1)
// lies delta-T after JD0, and delta-T is negative from about 1740 to 1870
// (-15 s in 1810): output steps from JD0 on left the first line behind
// with a DEL below those 15 s (0.00017 day), and the run stopped. A listing
// of no lines (NPOS below 0) has no TJD(1) of its own.
JulianDate first_output_time(JulianDate JD0) {
  if (RUNPAR.NPOS < 0) return JD0;
  return std::min(JD0, POSNS.TJD(1));
}

// Whether a run with the step `del` (days) can be taken as two_leg_run
// takes it: the step moves the first listed time JD0 on (as the parameter
// dialogue asks of a DEL typed) and keeps each leg within the step count.
bool fixed_step_can_run(JulianDate epoch, JulianDate JD0, double del) {
  if (JD0 + del == JD0) return false;
  const JulianDate first = first_output_time(JD0);
  if (first > epoch) return step_count_fits(epoch, del, RUNPAR.NPOS, first);
  return two_leg_step_counts_fit(epoch, del, RUNPAR.NPOS, first - del, first);
}

// For COWELL and ENCKE, a DEL longer than the longest step that serves the
// orbit and the listing (step_bound.h): writes why and which DEL would
// serve, and returns true. The listing is not made. Where no step can
// serve, the run ends here (ProgramStop, exit status 5): an impact within
// the span of every step, a leg that starts where the step dates cannot
// follow the path, or a longest step that the run cannot take.
bool fixed_step_too_long(const StateVector& s0, JulianDate epoch, JulianDate JD0) {
  const bool cowell = INTEG.METHOD.is("COWELL");
  if (!cowell && !INTEG.METHOD.is("ENCKE")) return false;
  const JulianDate first = first_output_time(JD0);
  JulianDate last = first;
  for (std::int32_t i = 1; i <= RUNPAR.NPOS + 1 && i <= kGridSize; ++i)
    last = std::max(last, POSNS.TJD(i));
  // An impact within the span of every step ends the run here, before the
  // listing, as the run itself would end there.
  const StepBound b = fixed_step_bound(cowell ? FixedStepKind::Cowell : FixedStepKind::Encke,
                                       PERTRB.NPLANET, s0, epoch, first, last);
  if (b.limit == StepLimit::Impact && b.longest == 0) impact_stop(b.impact.body, b.impact.t);
  const std::string method = cowell ? "COWELL" : "ENCKE";
  // A leg that starts where the path turns faster than its step dates can
  // follow cannot keep its accuracy with any step: the run ends here, before
  // a listing far off with status 0. Each line keeps within 80 columns: one
  // digit of seconds below a microsecond.
  if (b.start.turn < b.start.shortest_turn) {
    const double seconds = b.start.turn * 86400;
    say({method + " would start " + plain_number(b.start.distance, 2, false) +
         " AU from the Sun, where it turns a radian"});
    say({"in " + plain_number(seconds, seconds < 1e-6 ? 1 : 2, false) +
         " s: too fast for its step dates. The integration cannot go on."});
    throw ProgramStop(StopKind::Integration);
  }
  if (!(RUNPAR.DEL > b.longest)) return false;
  const std::string longest = plain_number(b.longest, 2, true);
  const std::string needs = method + " needs DEL at most " + longest + " days";
  // A notice names only a DEL that lists: one that cannot move the step
  // dates on (q of 1e-8 AU and less) or that would need more steps than a
  // leg may take (q of 1e-6 AU over weeks) ends the run.
  const double named = std::strtod(longest.c_str(), nullptr);
  if (!fixed_step_can_run(epoch, JD0, named)) {
    const bool moves = JD0 + named != JD0;
    say({needs + (moves ? " for this orbit, and would need" : " for this orbit, too short to")});
    say({std::string(moves ? "more than 2147483647 steps." : "move its step dates on.") +
         " The integration cannot go on."});
    throw ProgramStop(StopKind::Integration);
  }
  const std::string del = "DEL = " + plain_number(RUNPAR.DEL, 6, false) + " days is too long for ";
  switch (b.limit) {
    case StepLimit::Sun:
      say({del + "this orbit."});
      say({"Within the integrated span it comes to " + plain_number(b.closest, 2, false) +
           " AU from the Sun:"});
      say({needs + " there."});
      break;
    case StepLimit::Mercury:
      say({del + "the pull of Mercury (an 88-day orbit):"});
      say({needs + " over this span."});
      break;
    case StepLimit::Venus:
      say({del + "the pull of Venus (a 225-day orbit):"});
      say({needs + " over this span."});
      break;
    case StepLimit::Passage:
      say({del + "this orbit."});
      say({"On " + day_text(b.passage.t) + " it passes " +
           plain_number(b.passage.distance, 2, false) + " AU from " +
           perturber_name(b.passage.body, PERTRB.NPLANET) + ":"});
      say({needs + " there."});
      break;
    case StepLimit::Impact:
      say({del + "this orbit."});
      say({"On " + day_text(b.impact.t) + " it strikes " + perturber_name(b.impact.body, 10) +
           ":"});
      say({needs + " to end the integrated span before it."});
      break;
  }
  say({"No listing is made: change DEL (or METHOD) and choose the elements again."});
  return true;
}

}  // namespace

void two_leg_run(std::string_view name, const FixedStepMethod& method, const StateVector& s0,
                 JulianDate epoch, JulianDate JD0, ListingSink& sink) {
  StateVector end;
  const JulianDate first = first_output_time(JD0);
  // A listing that starts at the epoch takes two legs too: in one leg the
  // first output step would lie exactly one step after the first listed
  // time, outside the window that fills it, and that line would never be
  // filled.
  if (first > epoch) {
    JulianDate tout = first;
    method(s0, epoch, end, RUNPAR.DEL, RUNPAR.NPOS, tout, sink);
    return;
  }
  JulianDate TM = first - RUNPAR.DEL;  // the turning date, one step before the first
  // Both legs are counted before the first is taken: a backward leg of a
  // billion steps runs for an hour.
  check_two_leg_step_count(name, epoch, RUNPAR.DEL, RUNPAR.NPOS, TM, first);
  StateVector turning;
  RUNPAR.DEL = -RUNPAR.DEL;
  method(s0, epoch, turning, RUNPAR.DEL, RUNPAR.NPOS, TM, sink);
  RUNPAR.DEL = -RUNPAR.DEL;
  JulianDate tout = first;
  method(turning, TM, end, RUNPAR.DEL, RUNPAR.NPOS, tout, sink);
}

double rkd_direction(JulianDate JD0, JulianDate epoch) {
  return JD0 - epoch >= 0.0 ? 3.0 : -3.0;
}

ElementSourceState& element_source_state() {
  static ElementSourceState state;
  return state;
}

std::int32_t ask_element_source() {
  std::int32_t& IOPT = element_source_state().IOPT;
  do {
    say({"Options for elements:"});
    say({"   1 => Search MPCORB by number"});
    say({"   2 => Search MPCORB by name"});
    say({"   3 => From a file generated by this program or kestle,"});
    say({"   4 => From JPLEPH for major planet ephemeris"});
    say({"Enter element option"});
    Text<1> answer;
    ask_text(answer);
    switch (answer[0]) {
      case '1':
        IOPT = 1;
        break;
      case '2':
        IOPT = 2;
        break;
      case '3':
      case ' ':
        IOPT = 3;
        break;
      case '4':
        IOPT = 4;
        break;
      default:
        break;  // the previous source again; none yet at the first question
    }
  } while (IOPT == 0);
  return IOPT;
}

void set_third_mass() {
  PERTRB.MASS(3) = de405_third_mass(PERTRB.NPLANET);
}

StateVector state_at_epoch(const ElementSet& el, JulianDate epoch, std::int32_t icomet) {
  StateVector s;
  if (icomet == 1 && el.e > 0.98 && el.e < 1.02) {
    PARABOLA(el, epoch, s);
  } else {
    ELEM2XV(el, epoch, icomet, s);
  }
  return s;
}

void propagate(const StateVector& s0, JulianDate epoch, JulianDate JD0) {
  const Text<6>& METHOD = INTEG.METHOD;
  if (METHOD.is("KEPLER")) {
    RUNPAR.DEL = 0.0;  // stays in the run parameters
    say({"Doing Kepler solution..."});
    StateVector s;
    KEPLER(s0, epoch, s, JD0);
    std::int32_t first = 1;
    XVPOS(s, JD0, RUNPAR.DEL, first);  // DEL 0: the whole table from one state
  } else if (METHOD.is("COWELL")) {
    GridSink sink;
    two_leg_run(
        "COWELL",
        [](const StateVector& a, JulianDate ta, StateVector& b, double h, std::int32_t n,
           JulianDate& tb, ListingSink& k) { COWLS(a, ta, b, h, n, tb, k); },
        s0, epoch, JD0, sink);
  } else if (METHOD.is("ENCKE")) {
    GridSink sink;
    two_leg_run(
        "ENCKE",
        [](const StateVector& a, JulianDate ta, StateVector& b, double h, std::int32_t n,
           JulianDate& tb, ListingSink& k) { ENCKE(a, ta, b, h, n, tb, k); },
        s0, epoch, JD0, sink);
  } else if (METHOD.is("RKD")) {
    double h = 0.0;
    START_RKD(s0.x, s0.y, s0.z, epoch, rkd_direction(JD0, epoch), h);
    GridSink sink;
    RKDINT(s0, epoch, RUNPAR.NPOS, h, sink);
  } else {
    // The parameter tests refuse any other method.
    throw std::logic_error("unknown METHOD");
  }
}

SourceOutcome fill_positions(EphemState& s) {
  ElementSet el;
  switch (ask_element_source()) {
    case 1:
    case 2:
      GET_MPC_ELEMENTS(s.MPCFILE, element_source_state().IOPT, el, OBJECT.H, OBJECT.G);
      OBJECT.PNAME = "";  // a minor planet takes no major body's magnitude law
      break;
    case 3:
      GET_TAV_ELEMENTS(el, OBJECT.H, OBJECT.G);
      OBJECT.PNAME = "";
      // The element file read may not be written over: a capture file or
      // an element file to write that names it is asked for again.
      s.ELEFILE = last_element_file_read();
      while (const int k = files_to_write_test(s)) ask_again(s, k);
      break;
    default:
      return MAJOR_PLANETS() == kMajorRefused ? SourceOutcome::Refused : SourceOutcome::Filled;
  }

  set_third_mass();
  say({"Input elements:"});
  PRINT_ELE(el, OBJECT.EPOCH);
  if (OBJECT.EPOCH < 0.0) {
    OBJECT.EPOCH = kDefaultEpoch;
    RUNPAR.DEL = 0.0;
    say({"No osculation date, Kepler solution is being done"});
    INTEG.METHOD = "KEPLER";
  }
  const StateVector s0 = state_at_epoch(el, OBJECT.EPOCH, OBJECT.ICOMET);
  // A step too long for the orbit would list places far off without a
  // word: back to the parameter display, as a refused major-planet listing
  // goes, where DEL is changed. The element file read is no longer in use.
  if (fixed_step_too_long(s0, OBJECT.EPOCH, s.JD0)) {
    s.ELEFILE = "";
    return SourceOutcome::Refused;
  }
  start_listing_fill();  // a method that fills nothing lists nothing
  propagate(s0, OBJECT.EPOCH, s.JD0);
  return SourceOutcome::Filled;
}
