// Whole runs of tav with orbits that test the methods' limits: a comet of
// e = 1.0 exactly, an inbound hyperbola and near-parabolic comets far from
// perihelion listed by all four methods, the stops of integrations that
// cannot go on, steps below a thousandth of a day, and steps too long for a
// sungrazer's perihelion or for a close passage to the Earth.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "elefile_lines.h"
#include "tav_run.h"
#include "test_data.h"
#include "textio.h"

namespace {

using namespace tav_run;

// An element file in the comet form, its lines as kestle writes them:
// H, G, perihelion time, argument of perihelion, node, inclination (deg),
// e, mean motion 0, q (AU), epoch.
void write_comet(const TempDir& dir, const std::string& file, std::string_view name, double e,
                 double q, double incl, double node, double peri, JulianDate tp, JulianDate epoch,
                 std::int32_t year, std::int32_t month, std::int32_t day) {
  ElementFileLines f;
  f.numbered = true;
  f.number = 0;
  f.name = name;
  f.year = year;
  f.month = month;
  f.day = day;
  f.values = {10.0, 4.0, tp, peri, node, incl, e, 0.0, q, epoch};
  f.source = "orbit of a test";
  std::string bytes;
  for (const std::string& line : element_file_lines(f)) bytes += line + "\r\n";
  write_file(dir / file, bytes);
}

// The first two comets reach perihelion on 2025 April 11.0 (JD 2460776.5):
// - PARAB.ELE: e = 1.0 exactly, q = 0.3 AU, epoch 400 days before
//   (2024 March 7.0). Its starting state, built by PARABOLA, has alpha a
//   rounding error below 0, on which KEPLER's passes gave up (KEPLER and
//   ENCKE ended the run with "Kepler equation solution failed");
// - HYPER.ELE: e = 1.288, q = 0.266 AU, inbound, epoch 184 days before
//   (2024 October 9.0). ENCKE's reference orbit takes a 70-day step from
//   that epoch on which both kinds of pass gave up.
// The other two lie years from perihelion at their epoch of 2024 December
// 27.0 (JD 2460671.5) and through the listing, where the near-parabolic
// series gives up (every method stopped at the starting state with "No
// convergence for near parabolic approximation"):
// - FAR.ELE: e = 0.99, q = 0.1 AU, perihelion 2029 December 31.0, five
//   years after the epoch;
// - KREUTZ.ELE: a Kreutz sungrazer, e = 0.99993, q = 0.0055 AU, perihelion
//   2016 December 27.0, eight years before the epoch.
constexpr JulianDate kPerihelion = 2460776.5;
void write_comets(const TempDir& dir) {
  write_comet(dir, "PARAB.ELE", "Parabola", 1.0, 0.3, 160.6, 248.8, 70.0, kPerihelion,
              kPerihelion - 400, 2024, 3, 7);
  write_comet(dir, "HYPER.ELE", "Hyperbola", 1.288, 0.266, 40.0, 120.0, 70.0, kPerihelion,
              kPerihelion - 184, 2024, 10, 9);
  constexpr JulianDate kEpoch = 2460671.5;
  write_comet(dir, "FAR.ELE", "Far comet", 0.99, 0.1, 30.0, 80.0, 200.0, 2462501.5, kEpoch, 2024,
              12, 27);
  write_comet(dir, "KREUTZ.ELE", "Sungrazer", 0.99993, 0.0055, 144.5, 359.5, 80.5, kEpoch - 2922,
              kEpoch, 2024, 12, 27);
}

// The answers of one ephemeris after the capture-file question: METHOD,
// DEL 2 (a Kepler solution leaves DEL 0) and NPOS, the end of the dialogue,
// and an element file.
std::string ephemeris(const std::string& method, const std::string& file, int lines) {
  return "method\n" + method + "\ndel\n2\nnpos\n" + std::to_string(lines) + "\n\n3\n" + file + "\n";
}

// A run of the given ephemerides with tavshort.ini (mean planets, daily
// lines from 2025 January 1) and no capture files.
std::string run_of(const std::vector<std::string>& ephemerides) {
  std::string answers = "\n1\n";
  for (std::size_t i = 0; i < ephemerides.size(); ++i)
    answers += ephemerides[i] + (i + 1 < ephemerides.size() ? "y\n\n" : "n\n");
  return answers;
}

// The difference of two right ascensions in minutes of time, across 0 h.
double ra_gap(double a, double b) {
  return std::remainder(a - b, 1440.0);
}

// Each comet by KEPLER, COWELL, ENCKE and RKD in one run; the comets far
// from perihelion list a few lines (NPOS is set at every ephemeris).
TEST(TavOrbits, CometsAtTheMethodsLimitsByEveryMethod) {
  TempDir dir;
  place(dir, "tavshort.ini", kRun / "tavshort.ini");
  write_comets(dir);
  const char* methods[] = {"kepler", "cowell", "encke", "rkd"};
  const struct {
    const char* file;
    std::size_t lines;
  } comets[] = {{"PARAB.ELE", 30}, {"HYPER.ELE", 30}, {"FAR.ELE", 4}, {"KREUTZ.ELE", 4}};
  std::vector<std::string> ephemerides;
  for (const auto& c : comets)
    for (const char* m : methods)
      ephemerides.push_back(ephemeris(m, c.file, static_cast<int>(c.lines)));
  const RunResult r = testing_support::run_program(TAV_BINARY, run_of(ephemerides), dir.path());
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("Kepler equation solution failed"), std::string::npos);
  EXPECT_EQ(r.out.find("No convergence"), std::string::npos);
  EXPECT_EQ(r.out.find("lines listed"), std::string::npos);

  const auto all = listings(r.out);
  ASSERT_EQ(all.size(), 4 * std::size(comets));
  for (std::size_t comet = 0; comet < std::size(comets); ++comet) {
    for (std::size_t m = 0; m < 4; ++m)
      ASSERT_EQ(all[comet * 4 + m].size(), comets[comet].lines) << comets[comet].file;
    const auto& kepler = all[comet * 4];
    for (std::size_t m = 1; m < 4; ++m) {
      const auto& integrated = all[comet * 4 + m];
      for (std::size_t i = 0; i < comets[comet].lines; ++i) {
        SCOPED_TRACE(std::string(comets[comet].file) + ", " + methods[m] + ", line " +
                     std::to_string(i + 1));
        EXPECT_EQ(integrated[i].date, kepler[i].date);
        // The integrations with each other, to a unit of the last printed
        // digit (COWELL leaves Mercury out, a fraction of it here).
        const auto& cowell = all[comet * 4 + 1];
        EXPECT_NEAR(ra_gap(integrated[i].ra_min, cowell[i].ra_min), 0.0, 0.0101);
        EXPECT_NEAR(integrated[i].dec_arcmin, cowell[i].dec_arcmin, 0.101);
        // Against the two-body orbit: the planets' pull since the epoch
        // (measured: 0.04 minute of time and 0.3 minute of arc at most).
        EXPECT_NEAR(ra_gap(integrated[i].ra_min, kepler[i].ra_min), 0.0, 0.1);
        EXPECT_NEAR(integrated[i].dec_arcmin, kepler[i].dec_arcmin, 1.0);
      }
    }
  }
}

// The stops of integrations that cannot go on are the program's own, the
// same for the three methods: two console lines, nothing on the error
// stream, the exit status of an integration that cannot go on (5), and
// nothing after them. COWELL and ENCKE with a
// step of 1e-9 day would need some 1e11 steps from the epoch to the
// listing; RKD's step collapses for an orbit of q = 1e-7 AU, e = 0.5, and
// from an epoch at a perihelion of 1e-10 or 1e-12 AU (e = 1, 2025 January
// 10.0), where its first step, far too long, was kept and it listed every
// line with asterisks for its distances and status 0: that step is now
// taken again, shorter, until the step collapses (were it kept, the test
// of its bend would stop the run as having lost its accuracy).
TEST(TavOrbits, IntegrationStopsAreTheProgramsOwn) {
  TempDir dir;
  place(dir, "tavshort.ini", kRun / "tavshort.ini");
  write_comets(dir);
  write_comet(dir, "GRAZER.ELE", "Grazer", 0.5, 1e-7, 40.0, 120.0, 70.0, 2460680.5, 2460670.5, 2024,
              12, 27);
  write_comet(dir, "Q1E-10.ELE", "C1e-10", 1.0, 1e-10, 30.0, 40.0, 130.0, 2460685.5, 2460685.5,
              2025, 1, 10);
  write_comet(dir, "Q1E-12.ELE", "C1e-12", 1.0, 1e-12, 30.0, 40.0, 130.0, 2460685.5, 2460685.5,
              2025, 1, 10);
  struct Case {
    const char* method;
    const char* file;
    const char* del;
    const char* first_line;
    const char* second_line;
  };
  for (const Case& c :
       {Case{"cowell", "PARAB.ELE", "0.000000001",
             " The COWELL integration would need more than 2147483647 steps.\r\n",
             " The integration cannot go on.\r\n"},
        Case{"encke", "PARAB.ELE", "0.000000001",
             " The ENCKE integration would need more than 2147483647 steps.\r\n",
             " The integration cannot go on.\r\n"},
        Case{"rkd", "GRAZER.ELE", "2", " RKD integration stopped: the step has collapsed at JD",
             " The orbit comes too close to the Sun or to a perturbing body.\r\n"},
        Case{"rkd", "Q1E-10.ELE", "2", " RKD integration stopped: the step has collapsed at JD",
             " The orbit comes too close to the Sun or to a perturbing body.\r\n"},
        Case{"rkd", "Q1E-12.ELE", "2", " RKD integration stopped: the step has collapsed at JD",
             " The orbit comes too close to the Sun or to a perturbing body.\r\n"}}) {
    SCOPED_TRACE(c.method);
    const std::string answers =
        "\n1\nmethod\n" + std::string(c.method) + "\ndel\n" + c.del + "\n\n3\n" + c.file + "\nn\n";
    const RunResult r = testing_support::run_program(TAV_BINARY, answers, dir.path());
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err, "");
    // The last two lines of the console.
    const std::size_t end_first = r.out.rfind("\r\n", r.out.size() - 3);
    ASSERT_NE(end_first, std::string::npos);
    const std::size_t start_first = r.out.rfind("\r\n", end_first - 1) + 2;
    EXPECT_EQ(r.out.substr(end_first + 2), c.second_line);
    EXPECT_EQ(r.out.substr(start_first, std::string(c.first_line).size()), c.first_line);
    EXPECT_EQ(r.out.find("Do you want to do another ephemeris"), std::string::npos);
  }
}

// Ceres from the MPCORB sample by RKD, three lines a year apart from 2025
// January 1.0, with an end element file, and a KEPLER listing from that
// file at its own date, the third listed time (2027 January 1.5): the same
// place as the RKD listing's third line, to a unit of the last printed
// digit (the file carried by one RK7 step over the year and more back from
// the last step put it some 20 minutes of time off). The KEPLER listing
// keeps the yearly interval, as the light time of a line is taken from the
// difference with the next listed place.
TEST(TavOrbits, EndFileOfYearlyLinesListsTheIntegratedPlace) {
  TempDir dir;
  place(dir, "tavshort.ini", kRun / "tavshort.ini");
  place(dir, "MPCORB.DAT", kRun / "MPCORB.DAT");
  const std::string answers =
      "\n1\nmethod\nrkd\nnpos\n3\nxjinc\n8766\nendfil\nce.ele\n\n1\n1\ny\n"
      "\nmethod\nkepler\nnpos\n1\nyear\n2027\net\n12\nendfil\n \n\n3\nCE.ELE\nn\n";
  const RunResult r = testing_support::run_program(TAV_BINARY, answers, dir.path());
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.status, 0);
  ASSERT_NE(read_file(dir / "CE.ELE").find("2027-Jan- 1"), std::string::npos);
  const auto all = listings(r.out);
  ASSERT_EQ(all.size(), 2u);
  ASSERT_EQ(all[0].size(), 3u);
  ASSERT_EQ(all[1].size(), 1u);
  EXPECT_EQ(all[1][0].date, all[0][2].date);
  EXPECT_NEAR(ra_gap(all[1][0].ra_min, all[0][2].ra_min), 0.0, 0.0101);
  EXPECT_NEAR(all[1][0].dec_arcmin, all[0][2].dec_arcmin, 0.101);
}

// COWELL and ENCKE with steps below 0.001 day, the comet of q = 0.005 AU and
// e = 1 at its epoch of perihelion, 2025 January 10.0, listed from January
// 1 (a backward leg first, to one step before it) and from January 11: each
// lists its three lines and agrees with half its step to a unit of the
// printed digits. With 0.001 day counted as reaching a listed time the
// backward leg went past the first listed time at such steps, and the run
// stopped, unable to reach it.
TEST(TavOrbits, StepsBelowAThousandthOfADayList) {
  TempDir dir;
  place(dir, "tavshort.ini", kRun / "tavshort.ini");
  write_comet(dir, "Q005.ELE", "Sungrazer", 1.0, 0.005, 30.0, 40.0, 130.0, 2460685.5, 2460685.5,
              2025, 1, 10);
  struct Case {
    const char* method;
    const char* day;
  };
  const Case cases[] = {{"encke", "1"}, {"encke", "11"}, {"cowell", "1"}, {"cowell", "11"}};
  std::vector<std::string> ephemerides;
  for (const Case& c : cases)
    for (const char* del : {"0.0005", "0.00025"})
      ephemerides.push_back("method\n" + std::string(c.method) + "\ndel\n" + del +
                            "\nnpos\n3\nday\n" + c.day + "\n\n3\nQ005.ELE\n");
  const RunResult r = testing_support::run_program(TAV_BINARY, run_of(ephemerides), dir.path());
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("too long"), std::string::npos);
  const auto all = listings(r.out);
  ASSERT_EQ(all.size(), 2 * std::size(cases));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto& step = all[2 * k];
    const auto& half = all[2 * k + 1];
    ASSERT_EQ(step.size(), 3u);
    ASSERT_EQ(half.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(std::string(cases[k].method) + " from January " + cases[k].day + ", line " +
                   std::to_string(i + 1));
      EXPECT_EQ(step[i].date, half[i].date);
      EXPECT_NEAR(ra_gap(step[i].ra_min, half[i].ra_min), 0.0, 0.0101);
      EXPECT_NEAR(step[i].dec_arcmin, half[i].dec_arcmin, 0.101);
    }
  }
}

// A sungrazer (q = 0.005 AU, e = 1) reaching perihelion on 2025 January
// 10.0 within a listing of 12 daily lines from its epoch, January 1.0, by
// ENCKE with DEL = 2 days, in which it would never come within 0.44 AU of
// the Sun: the notice after the elements, then the parameter display again
// with DEL as it was, as a refused major-planet listing returns. With the
// DEL the notice gives, the listing passes perihelion and agrees with one
// at a quarter of that step to the printed digits; the capture file named
// for the ephemeris holds that one listing.
TEST(TavOrbits, StepTooLongForThePerihelionIsRefused) {
  TempDir dir;
  place(dir, "tavshort.ini", kRun / "tavshort.ini");
  write_comet(dir, "SUNGRAZ.ELE", "Sungrazer", 1.0, 0.005, 50.0, 40.0, 30.0, 2460685.5, 2460676.5,
              2025, 1, 1);
  const std::string answers =
      "cap.txt\n1\nmethod\nencke\ndel\n2\nnpos\n12\n\n3\nSUNGRAZ.ELE\n"
      "del\n0.0015\n\n3\nSUNGRAZ.ELE\ny\n\ndel\n0.000375\n\n3\nSUNGRAZ.ELE\nn\n";
  const RunResult r = testing_support::run_program(TAV_BINARY, answers, dir.path());
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.status, 0);

  const std::string notice =
      " DEL = 2 days is too long for this orbit.\r\n"
      " Within the integrated span it comes to 0.005 AU from the Sun:\r\n"
      " ENCKE needs DEL at most 0.0015 days there.\r\n"
      " No listing is made: change DEL (or METHOD) and choose the elements again.\r\n"
      " Here are your initialized ephemeris parameters:\r\n";
  const std::size_t at = r.out.find(notice);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(r.out.find("too long", at + notice.size()), std::string::npos);
  // It follows the elements, before any listing; the display after it
  // shows the step unchanged.
  EXPECT_NE(r.out.rfind("Perihelion date (Tp)", at), std::string::npos);
  EXPECT_EQ(r.out.rfind("    ----", at), std::string::npos);
  const std::size_t del = r.out.find(" DEL =", at + notice.size());
  ASSERT_NE(del, std::string::npos);
  EXPECT_EQ(r.out.substr(del, 17), " DEL =      2.00 ");

  const auto all = listings(r.out);
  ASSERT_EQ(all.size(), 2u);
  ASSERT_EQ(all[0].size(), 12u);
  ASSERT_EQ(all[1].size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_NEAR(ra_gap(all[0][i].ra_min, all[1][i].ra_min), 0.0, 0.0101);
    EXPECT_NEAR(all[0][i].dec_arcmin, all[1][i].dec_arcmin, 0.101);
  }
  // At perihelion, 0.005 AU from the Sun.
  EXPECT_NE(r.out.find(" 2025-Jan-10  0.0  19h 25.96m"), std::string::npos);
  const std::string capture = read_file(dir / "cap.txt");
  EXPECT_EQ(listings(capture).size(), 1u);
  EXPECT_EQ(capture.find("too long"), std::string::npos);
}

// (99942) Apophis from the MPCORB sample by ENCKE with ten bodies from the
// DE405 file of 1960-2060, 20 lines 450 days apart from 2025 January 1:
// DEL = 2 days passes the Sun's test (1.6 days), but the orbit passes the
// Earth at 38,900 km on 2029 April 13 (0.00026 AU), where ENCKE needs DEL
// at most 0.0053 days: the notice names that passage, and the display
// follows. Listed from 2019 August 1 to 2027 (lines 300 days apart), before
// the approach, the same DEL of 2 days lists.
TEST(TavOrbits, StepTooLongForAPassageNearTheEarthIsRefused) {
  const fs::path de405 = testing_support::de405_path(testing_support::kDe405_1960_2060);
  if (!fs::exists(de405)) GTEST_SKIP() << "DE405 file absent: " << de405;
  TempDir dir;
  place(dir, "tavastrm.ini", kRun / "tavastrm.ini");
  place(dir, "MPCORB.DAT", kRun / "MPCORB.DAT");
  fs::create_symlink(de405, dir / "JPLEPH.405");
  const std::string answers =
      "\n3\nplanet\njpl\nnplanet\n10\nmethod\nencke\nnpos\n19\nxjinc\n10800\n\n1\n99942\n"
      "year\n2019\nmonth\n8\nnpos\n10\nxjinc\n7200\n\n1\n99942\nn\n";
  const RunResult r = testing_support::run_program(TAV_BINARY, answers, dir.path());
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.status, 0);
  const std::string notice =
      " DEL = 2 days is too long for this orbit.\r\n"
      " On 2029 Apr 13 it passes 0.00026 AU from the Earth:\r\n"
      " ENCKE needs DEL at most 0.0053 days there.\r\n"
      " No listing is made: change DEL (or METHOD) and choose the elements again.\r\n"
      " Here are your initialized ephemeris parameters:\r\n";
  const std::size_t at = r.out.find(notice);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("too long", at + notice.size()), std::string::npos);
  const auto all = listings(r.out);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].size(), 10u);
}

}  // namespace

namespace {

// A run folder with tavastrm.ini, the MPCORB sample and the DE405 file of
// 1960-2060 as JPLEPH.405, and the answers that set ten bodies from it; an
// empty folder path where the file is absent.
struct De405Run {
  TempDir dir;
  bool ready = false;
  De405Run() {
    const fs::path de405 = testing_support::de405_path(testing_support::kDe405_1960_2060);
    if (!fs::exists(de405)) return;
    place(dir, "tavastrm.ini", kRun / "tavastrm.ini");
    place(dir, "MPCORB.DAT", kRun / "MPCORB.DAT");
    fs::create_symlink(de405, dir / "JPLEPH.405");
    ready = true;
  }
  // One tav run: the ASTRM form, ten bodies from the file, then `rest`.
  RunResult run(const std::string& rest) const {
    return testing_support::run_program(TAV_BINARY, "\n3\nplanet\njpl\nnplanet\n10\n" + rest,
                                        dir.path());
  }
};

// The DEL that the notice of a run names ("... needs DEL at most X days"),
// or "" for none.
std::string named_step(const std::string& out) {
  const std::string key = " needs DEL at most ";
  const std::size_t at = out.find(key);
  if (at == std::string::npos) return "";
  const std::size_t from = at + key.size();
  return out.substr(from, out.find(' ', from) - from);
}

// A run that made its two ASTRM listings with status 0 and no notice, line
// by line within 1" of each other.
void expect_two_listings_agree(const RunResult& r) {
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("too long"), std::string::npos);
  const auto all = astrm_listings(r.out);
  ASSERT_EQ(all.size(), 2u);
  ASSERT_EQ(all[0].size(), all[1].size());
  ASSERT_FALSE(all[0].empty());
  for (std::size_t i = 0; i < all[0].size(); ++i)
    EXPECT_LT(arcsec_apart(all[0][i], all[1][i]), 1.0) << all[0][i].date;
}

// A DEL a tenth below `del`, with two significant digits.
std::string step_below(const std::string& del) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2g", 0.9 * std::atof(del.c_str()));
  return text;
}

}  // namespace

// The DEL that a notice names lists when typed, with no second notice, and
// so does one below it: (99942) Apophis from the MPCORB sample listed up to
// its approach to the Earth of 2029 April 13, which the listing's end (the
// last listed time and a step past it) comes the nearer, the longer the
// step. The bound named depended on the DEL typed: DEL 2 named 1.8 days,
// which named 1.7 with a false reason (the Sun), then 1.6; and DEL 2, 1.3,
// 1.2, 1.1, 1.0 each named a shorter one in turn.
TEST(TavOrbits, TheNamedStepListsAndSoDoShorterOnes) {
  const De405Run folder;
  if (!folder.ready) GTEST_SKIP() << "DE405 file absent";
  struct Case {
    const char* what;
    const char* listing;  // the answers that set the method and the listing
    const char* notice;   // the reason and the DEL named
  };
  const Case cases[] = {
      {"ENCKE, 116 lines 730.5 hours apart from 2019 August 1",
       "method\nencke\nyear\n2019\nmonth\n8\nnpos\n116\nxjinc\n730.5\n",
       " On 2029 Apr 2 it passes 0.04 AU from the Earth:\r\n"
       " ENCKE needs DEL at most 1.6 days there.\r\n"},
      {"COWELL, the same", "method\ncowell\nyear\n2019\nmonth\n8\nnpos\n116\nxjinc\n730.5\n",
       " On 2029 Apr 2 it passes 0.04 AU from the Earth:\r\n"
       " COWELL needs DEL at most 1.6 days there.\r\n"},
      {"ENCKE, 15 daily lines from 2029 March 22",
       "method\nencke\nyear\n2029\nmonth\n3\nday\n22\nnpos\n15\n",
       " On 2029 Apr 6 it passes 0.024 AU from the Earth:\r\n"
       " ENCKE needs DEL at most 0.92 days there.\r\n"},
      {"ENCKE, 10 daily lines from 2029 April 3, 20 h",
       "method\nencke\nyear\n2029\nmonth\n4\nday\n3\net\n20\nnpos\n10\n",
       " On 2029 Apr 13 it passes 0.00036 AU from the Earth:\r\n"
       " ENCKE needs DEL at most 0.0079 days there.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult refused = folder.run(std::string(c.listing) + "\n1\n99942\n");
    ASSERT_NE(
        refused.out.find(" DEL = 2 days is too long for this orbit.\r\n" + std::string(c.notice)),
        std::string::npos)
        << refused.out;
    const std::string del = named_step(refused.out);
    const RunResult r = folder.run(std::string(c.listing) + "del\n" + del + "\n\n1\n99942\ny\n" +
                                   "del\n" + step_below(del) + "\n\n1\n99942\nn\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("too long"), std::string::npos);
    EXPECT_EQ(astrm_listings(r.out).size(), 2u);
  }
}

// The Sun's part of the bound sees the orbit after a passage of Jupiter
// (tests/integrate/approaches_test.cpp, SunsPartTakesTheOrbitAfterAPassage):
// Q01 listed forwards over the perihelion that the passage brought to
// 0.089 AU, B02 listed back from its epoch after the passage over its
// perihelion of 0.083 AU before it. The two-body orbit at the epoch, or the
// passage, named 0.47 and 0.35 day, 120" and 4.4" (ENCKE) or 8.1" (COWELL)
// off; at the DEL named each line lies within 1" of the same method with an
// eighth of that DEL (measured 0.0" for both).
TEST(TavOrbits, TheSunsPartSeesThePerihelionAfterAPassage) {
  const De405Run folder;
  if (!folder.ready) GTEST_SKIP() << "DE405 file absent";
  write_comet(folder.dir, "Q01.ELE", "AS Q01", 0.8942427965013136, 0.31884459757660233,
              44.67054976582648, 285.58610044115073, 351.6170379654631, 2461601.5730154933,
              2460850.5, 2025, 6, 24);
  write_comet(folder.dir, "B02.ELE", "AS B02", 0.92590939979774944, 0.22305992115158452,
              1.3035857077489337, 100.51800449405684, 177.05600394513939, 2461583.517439682,
              2461060.5, 2026, 1, 20);
  struct Case {
    const char* file;
    const char* listing;
    const char* closest;  // the notice's line
  };
  const Case cases[] = {
      {"Q01.ELE", "year\n2025\nmonth\n9\nday\n22\nnpos\n20\nxjinc\n1440\n",
       " Within the integrated span it comes to 0.089 AU from the Sun:\r\n"},
      {"B02.ELE", "year\n2023\nmonth\n4\nday\n25\nnpos\n19\nxjinc\n1200\n",
       " Within the integrated span it comes to 0.083 AU from the Sun:\r\n"},
  };
  for (const Case& c : cases) {
    for (const char* method : {"encke", "cowell"}) {
      SCOPED_TRACE(std::string(c.file) + ", " + method);
      const std::string listing = "method\n" + std::string(method) + "\n" + c.listing;
      const RunResult refused = folder.run(listing + "\n3\n" + c.file + "\n");
      ASSERT_NE(refused.out.find(c.closest), std::string::npos) << refused.out;
      const std::string del = named_step(refused.out);
      char eighth[32];
      std::snprintf(eighth, sizeof eighth, "%.6g", std::atof(del.c_str()) / 8);
      expect_two_listings_agree(folder.run(listing + "del\n" + del + "\n\n3\n" + c.file + "\ny\n" +
                                           "del\n" + eighth + "\n\n3\n" + c.file + "\nn\n"));
    }
  }
}

// A passage within the Earth's radius ends COWELL and ENCKE before the
// listing, with the impact message and status 5, where the look ahead
// named a DEL (0.00033 day) for the orbit built to pass 0.9 of the radius
// from the centre at 20 km/s (tests/integrate/tools/encounter_elements.cpp),
// which none of its own steps came within; so does a minor planet typed into kestle,
// which passes 3,100 km from the centre on 2030 May 31. The same built at
// 1.1 radii passes: the notice names a DEL, and that lists.
TEST(TavOrbits, AnImpactEndsTheRunBeforeTheListing) {
  const De405Run folder;
  if (!folder.ready) GTEST_SKIP() << "DE405 file absent";
  write_comet(folder.dir, "IN.ELE", "0.9 radii", 0.60528425182480061, 0.38055716983000892,
              14.745094931318993, 250.14521993345048, 131.06481779988377, 2462711.4638449196,
              2462648.5, 2030, 5, 27);
  write_comet(folder.dir, "OUT.ELE", "1.1 radii", 0.61005461452081244, 0.3658504821454423,
              15.072781658819965, 250.14586998991297, 133.4015345676614, 2462711.5522419517,
              2462648.5, 2030, 5, 27);
  // That minor planet: H, G, M, peri, node, i, e, n, a, epoch.
  ElementFileLines f;
  f.numbered = true;
  f.name = "TEST";
  f.year = 2030;
  f.month = 5;
  f.day = 2;
  f.values = {18.0,
              0.15,
              310.8535506347039,
              82.05316451572243,
              250.1227943637092,
              9.829298721492636,
              0.4858313904889342,
              0.584471535501474460,
              1.4167519064267415,
              2462623.5};
  f.source = "held";
  std::string bytes;
  for (const std::string& line : element_file_lines(f)) bytes += line + "\r\n";
  write_file(folder.dir / "IMP.ELE", bytes);

  const std::string listing = "year\n2030\nmonth\n5\nday\n27\nnpos\n10\n";
  for (const char* method : {"encke", "cowell"}) {
    for (const char* file : {"IN.ELE", "IMP.ELE"}) {
      SCOPED_TRACE(std::string(method) + ", " + file);
      const RunResult r =
          folder.run("method\n" + std::string(method) + "\n" + listing + "\n3\n" + file + "\n");
      EXPECT_EQ(r.status, 5);
      EXPECT_EQ(r.err, "");
      EXPECT_NE(r.out.find(" The object strikes the Earth on 2030 May 31, JD"), std::string::npos)
          << r.out;
      EXPECT_EQ(r.out.find("too long"), std::string::npos);
      EXPECT_TRUE(astrm_listings(r.out).empty());
    }
    SCOPED_TRACE(std::string(method) + ", OUT.ELE");
    const std::string run = "method\n" + std::string(method) + "\n" + listing;
    const RunResult refused = folder.run(run + "\n3\nOUT.ELE\n");
    ASSERT_NE(refused.out.find(" from the Earth:\r\n"), std::string::npos) << refused.out;
    const RunResult r = folder.run(run + "del\n" + named_step(refused.out) + "\n\n3\nOUT.ELE\nn\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("too long"), std::string::npos);
    ASSERT_EQ(astrm_listings(r.out).size(), 1u);
    EXPECT_EQ(astrm_listings(r.out)[0].size(), 10u);
  }
}

// Where COWELL and ENCKE cannot keep their accuracy with any step, the run
// ends before the listing with two lines and status 5, instead of a notice
// that names a DEL: comets of perihelion 2025 January 10.0 (argument of
// perihelion 130, node 40, inclination 30 degrees), mean planets, daily
// lines from January 1, DEL 2.
// - A leg that starts where the Sun turns the path through a radian in
//   less than 2 minutes (at an epoch at a perihelion of 7e-4 AU or less, or
//   a forward leg that starts there), where the rounding of the step dates
//   outweighs the step: the DEL named listed with status 0 and far off
//   (q = 1e-4 AU, e = 1: ENCKE 39", COWELL 2.0"; q = 1e-5 AU: 10,430" and
//   306" after 9 and 6 minutes; ten bodies of DE405, ASTRM form, against
//   KEPLER).
// - A DEL that the notice would name but that cannot move the step dates on
//   (q = 1e-8 AU), or that would need more steps than a leg may take
//   (q = 1e-6 AU over 20 days: 0.0000000043 day).
// Starts farther out list at the DEL named and match KEPLER (the planets
// move these places by less than 0.1" over the days listed): q = 1e-4 AU
// from 0.003 day before the perihelion, and q = 0.003 AU at DEL 1e-5.
TEST(TavOrbits, StartsThatTheStepDatesCannotFollowEndTheRun) {
  TempDir dir;
  place(dir, "tavastrm.ini", kRun / "tavastrm.ini");
  constexpr JulianDate kTp = 2460685.5;
  const auto comet = [&dir](const std::string& file, double q, double e, JulianDate epoch) {
    write_comet(dir, file, file, e, q, 30.0, 40.0, 130.0, kTp, epoch, 2025, 1,
                static_cast<std::int32_t>(epoch - kTp + 10));
  };
  comet("Q1E-4.ELE", 1e-4, 1.0, kTp);
  comet("Q5E-4.ELE", 5e-4, 1.5, kTp);
  comet("Q1E-4LATE.ELE", 1e-4, 1.0, kTp + 10);
  comet("Q1E-8.ELE", 1e-8, 1.0, kTp - 1);
  comet("Q1E-6.ELE", 1e-6, 1.0, kTp - 1);
  struct Stop {
    const char* method;
    const char* file;
    const char* listing;
    const char* lines;  // the last two lines of the console
  };
  const Stop stops[] = {
      {"encke", "Q1E-4.ELE", "npos\n20\n",
       " ENCKE would start 0.0001 AU from the Sun, where it turns a radian\r\n"
       " in 7.1 s: too fast for its step dates. The integration cannot go on.\r\n"},
      {"cowell", "Q5E-4.ELE", "npos\n20\n",
       " COWELL would start 0.0005 AU from the Sun, where it turns a radian\r\n"
       " in 89 s: too fast for its step dates. The integration cannot go on.\r\n"},
      {"encke", "Q1E-4LATE.ELE", "day\n10\nnpos\n5\n",
       " ENCKE would start 0.0001 AU from the Sun, where it turns a radian\r\n"
       " in 7.1 s: too fast for its step dates. The integration cannot go on.\r\n"},
      {"encke", "Q1E-8.ELE", "npos\n20\n",
       " ENCKE needs DEL at most 0.0000000000043 days for this orbit, too short to\r\n"
       " move its step dates on. The integration cannot go on.\r\n"},
      {"cowell", "Q1E-6.ELE", "npos\n20\n",
       " COWELL needs DEL at most 0.0000000043 days for this orbit, and would need\r\n"
       " more than 2147483647 steps. The integration cannot go on.\r\n"},
  };
  for (const Stop& c : stops) {
    SCOPED_TRACE(std::string(c.method) + ", " + c.file);
    const RunResult r = testing_support::run_program(
        TAV_BINARY,
        "\n3\nmethod\n" + std::string(c.method) + "\n" + c.listing + "\n3\n" + c.file + "\n",
        dir.path());
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err, "");
    const std::string lines(c.lines);
    ASSERT_GE(r.out.size(), lines.size());
    EXPECT_EQ(r.out.substr(r.out.size() - lines.size()), lines) << r.out;
    EXPECT_EQ(r.out.find("too long"), std::string::npos);
    EXPECT_TRUE(astrm_listings(r.out).empty());
  }

  comet("NEAR.ELE", 1e-4, 1.0, kTp - 0.003);
  comet("Q003.ELE", 0.003, 1.0, kTp);
  struct Listing {
    const char* method;
    const char* file;
    const char* listing;
    const char* del;  // "": the DEL the notice names
  };
  const Listing listings[] = {
      {"encke", "NEAR.ELE", "day\n10\nnpos\n2\n", ""},
      {"cowell", "NEAR.ELE", "day\n10\nnpos\n2\n", ""},
      {"encke", "Q003.ELE", "day\n9\nnpos\n3\n", "0.00001"},
      {"cowell", "Q003.ELE", "day\n9\nnpos\n3\n", "0.00001"},
  };
  for (const Listing& c : listings) {
    SCOPED_TRACE(std::string(c.method) + ", " + c.file);
    const std::string run = "method\n" + std::string(c.method) + "\n" + c.listing;
    std::string del = c.del;
    if (del.empty()) {
      const RunResult refused = testing_support::run_program(
          TAV_BINARY, "\n3\n" + run + "\n3\n" + c.file + "\n", dir.path());
      del = named_step(refused.out);
      ASSERT_NE(del, "") << refused.out;
    }
    expect_two_listings_agree(
        testing_support::run_program(TAV_BINARY,
                                     "\n3\n" + run + "del\n" + del + "\n\n3\n" + c.file +
                                         "\ny\n\nmethod\nkepler\n\n3\n" + c.file + "\nn\n",
                                     dir.path()));
  }
}
