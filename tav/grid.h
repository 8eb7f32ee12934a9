// The times of the listing: the ListingGrid entries 1 to NPOS+1 (POSNS.TJD
// and the calendar fields of DATES), with delta-T for the forms whose input
// times are Universal Time.
#pragma once

#include <cstdint>
#include <string_view>

#include "tav.h"
#include "types.h"

// Delta-T (dynamical time minus Universal Time) in seconds at the Julian
// date `tjd` (Universal Time) whose calendar year is `year`: a polynomial in
// Julian centuries from J2000.0 from 1900 to 2010, blended from 2010 into
// the parabola 0.00325 (y - 1810)^2 - 15 with the weight (y - 2010) / 40,
// the parabola alone from 2050. There y is `year` plus the part of it gone
// at `tjd` since its 1 January, 0 h (so `year` itself at that instant), so
// that delta-T runs on without a step at each New Year and keeps the value
// of the whole year at each 1 January, 0 h. Before 1900 the same
// parabola in the year of `tjd` itself (Julian years from J2000.0), blended
// into the polynomial over the ten years before 1900, alone before 1890.
double delta_t(JulianDate tjd, std::int32_t year);

// The first listed time as a Julian date, without delta-T: the date and the
// hour of the day `ET` read in the calendar that the listing prints (the
// Julian before 1582 October 15, the Gregorian from it on; calendar.h).
JulianDate first_listed_jd(const FirstDate& first, double ET);

// The listed time of entry I (from 1) before any delta-T, as the grid
// works it out: JD0 + (I-1) XJINC / 24, `XJINC` in hours.
JulianDate listed_time(JulianDate JD0, double XJINC, std::int64_t I);

// The shortest interval between listed times that a listing takes, in
// hours (0.036 s). Each line takes its light time from the change of its
// place to the next listed time, divided by the interval. The listed times
// are Julian dates, held to a unit in the last place of 4.7e-10 day (40
// microseconds) for dates of today and 9.3e-10 day in 9999, so the time
// that parts two lines is the interval only to about a unit: over 1e-5
// hours to 0.1% (0.2% in 9999) of the light-time step (some 20" for Ceres,
// about the object's speed across the line of sight over that of light),
// below the printed digits. Shorter intervals lose the light time: Ceres is
// 0.16" off at 1e-6 hours, 3.5" at 3e-8 hours; at 5.6e-9 hours two listed
// times of today meet.
inline constexpr double kShortestIntervalHours = 1e-5;
// The same in days, for the MPC form, written so that it is the double
// nearest 0.036 s, as a typed 4.1666666666666667e-7 reads.
inline constexpr double kShortestIntervalDays = 1.0 / 2400000.0;

// The years of the dates that a listing prints: its lines give the year in
// four columns, and a first listed date is read in the calendar from the
// year 0 on (calendar.h).
inline constexpr std::int32_t kFirstListedYear = 0;
inline constexpr std::int32_t kLastListedYear = 9999;

// Fills entries 1 to NPOS+1 (none when NPOS+1 is below 1; NPOS must be at
// most 499): TJD(I) = JD0 + (I-1) XJINC / 24 and its calendar date and hour;
// for the ASTRM and MPC forms TJD(I) is then moved on by its delta-T while the
// calendar fields stay those of Universal Time. The grid ends before the
// first entry whose calendar date lies outside the years kFirstListedYear
// to kLastListedYear, or, for the ASTRM and MPC forms, whose date on the
// dynamical time scale (TJD) does: neither that entry nor any after it is
// written, and listing_grid_cut() tells where the grid ended and why. Entries after
// NPOS+1 are left as they are. `ET` in hours of the day, `XJINC` in hours.
// Returns JD0, the first listed time as given, without delta-T
// (first_listed_jd).
JulianDate build_listing_grid(const FirstDate& first, double ET, double XJINC, std::int32_t NPOS,
                              const Text<32>& FORM);

// Where the last grid built ended before its entry NPOS+1: the count of
// entries written (0 when the first date already lies outside the years)
// and the reason the listing gives for the lines left out. `cut` is false
// when the grid holds all its NPOS+1 entries (and before any grid).
struct ListingGridCut {
  bool cut = false;
  std::int32_t entries = 0;
  std::string_view reason;
};
const ListingGridCut& listing_grid_cut();

// The reasons of a cut grid, in the manner of the listing that leaves the
// JPL file (positions.h, major.h).
inline constexpr std::string_view kAfterTheLastYear =
    "the dates that follow lie after the year 9999";
inline constexpr std::string_view kBeforeTheFirstYear =
    "the dates that follow lie before the year 0";

// While it lives, RUNPAR.NPOS is held to the lines that a cut grid can list,
// its entries less one (-1 when it has none), so that every method fills,
// and saves its element files for, a complete listing of those lines and
// none goes past the years; NPOS is given back at its end. Nothing changes
// when the last grid was not cut.
class NposHeldToGrid {
 public:
  NposHeldToGrid();
  ~NposHeldToGrid();
  NposHeldToGrid(const NposHeldToGrid&) = delete;
  NposHeldToGrid& operator=(const NposHeldToGrid&) = delete;

 private:
  std::int32_t npos_;
};
