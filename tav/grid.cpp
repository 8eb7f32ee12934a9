#include "grid.h"

#include <algorithm>
#include <cmath>

#include "calendar.h"
#include "records.h"

namespace {

ListingGridCut grid_cut;

bool listed_year(std::int32_t year) {
  return year >= kFirstListedYear && year <= kLastListedYear;
}

// The long-term parabola of delta-T in the year y, in seconds.
double delta_t_parabola(double y) {
  return 0.00325 * (y - 1810.0) * (y - 1810.0) - 15.0;
}

}  // namespace

double delta_t(JulianDate tjd, std::int32_t year) {
  const double t = (tjd - 2451545.0) / 36525.0;  // Julian centuries from J2000.0
  const double d1 = 71.28 + t * (92.23 + t * (-160.22 + t * (-516.52 - 339.84 * t)));
  if (year >= 2010) {
    // From 2010 on the parabola is blended in over 40 years. Its year and
    // the weight run with the time itself, the calendar year and the part
    // of it (in years) gone since 1 January, 0 h, so that neither steps at
    // a New Year (a whole year's weight and parabola stepped by 2.1 s at
    // 2026, 6.0 s at 2050, 7.7 s at 3000 and 53 s at 9999). At each 1
    // January, 0 h, the part is 0 and the value the whole year's, to the
    // bit; a time that the calendar rounds up into the year from just
    // before it gives a part just below 0, which joins as well. The years
    // from 2010 on are Gregorian.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const double part = (tjd - calendar_to_jd(year, 1, 1, 0.0)) / (leap ? 366.0 : 365.0);
    const double y = static_cast<double>(year) + part;
    if (y > 2010.0) {
      const double d2 = delta_t_parabola(y);
      const double w = std::min((y - 2010.0) / 40.0, 1.0);
      return w * d2 + (1.0 - w) * d1;
    }
    return d1;
  }
  // The polynomial is fitted to the years near 2000 and runs away before
  // 1900 (-405 s in 1850, -28.5 days in 1000, where some 1,600 s were
  // observed). There the same parabola takes over, blended in over the ten
  // years before 1900 (in which the polynomial falls to 40 s below it) and
  // alone before 1890. Its year and the weight run with the time itself, in
  // Julian years from J2000.0, so that neither steps at a New Year: a whole
  // year's weight would step by up to 3 s there, and the parabola steps by
  // up to 12 s a year in the year 0. At 1900 the weight is 0 and the value
  // the polynomial's, from then on to the bit.
  const double y = 2000.0 + 100.0 * t;
  if (!(y < 1900.0)) return d1;
  const double d2 = delta_t_parabola(y);
  const double w = std::min((1900.0 - y) / 10.0, 1.0);
  return w * d2 + (1.0 - w) * d1;
}

JulianDate first_listed_jd(const FirstDate& first, double ET) {
  return calendar_to_jd(first.year, first.month, first.day, ET);
}

JulianDate listed_time(JulianDate JD0, double XJINC, std::int64_t I) {
  return (static_cast<double>(I - 1) * XJINC) / 24.0 + JD0;
}

JulianDate build_listing_grid(const FirstDate& first, double ET, double XJINC, std::int32_t NPOS,
                              const Text<32>& FORM) {
  // Read in the calendar the listing prints its dates in, so that the first
  // line shows the date as given, also before 1582 October 15.
  const JulianDate JD0 = first_listed_jd(first, ET);

  const bool universal_time = FORM.is("ASTRM") || FORM.is("MPC");
  const std::int64_t entries = std::int64_t{NPOS} + 1;  // no overflow for any NPOS
  grid_cut = ListingGridCut{};
  for (std::int64_t I = 1; I <= entries; ++I) {
    JulianDate tjd = listed_time(JD0, XJINC, I);
    std::int32_t year = 0, month = 0, day = 0;
    double hour = 0;
    MYDATE(year, month, day, hour, tjd, 0);
    // A date the listing cannot print, or beyond any calendar (an interval
    // of 1e300 hours), ends the grid here: no method is to carry the
    // object there.
    const auto end_grid = [&](std::int32_t outside_year) {
      grid_cut = {true, static_cast<std::int32_t>(I - 1),
                  outside_year < kFirstListedYear ? kBeforeTheFirstYear : kAfterTheLastYear};
    };
    if (!std::isfinite(tjd) || !listed_year(year)) {
      end_grid(year);
      break;
    }
    JulianDate listed = tjd;
    if (universal_time) {
      listed += delta_t(tjd, year) / 3600.0 / 24.0;
      // The dynamical time, at which the object is placed and its element
      // files are dated, lies within the years too: delta-T is 2.5 days in
      // 9999, so the last days of that year end the grid.
      std::int32_t dynamical_year = 0, m = 0, d = 0;
      double h = 0;
      JulianDate jd = listed;
      MYDATE(dynamical_year, m, d, h, jd, 0);
      if (!listed_year(dynamical_year)) {
        end_grid(dynamical_year);
        break;
      }
    }
    POSNS.TJD(I) = listed;
    DATES.IYR(I) = year;
    DATES.IMO(I) = month;
    DATES.IDY(I) = day;
    DATES.HR(I) = hour;
  }
  return JD0;
}

const ListingGridCut& listing_grid_cut() {
  return grid_cut;
}

NposHeldToGrid::NposHeldToGrid() : npos_(RUNPAR.NPOS) {
  if (grid_cut.cut) RUNPAR.NPOS = grid_cut.entries - 1;
}

NposHeldToGrid::~NposHeldToGrid() {
  RUNPAR.NPOS = npos_;
}
