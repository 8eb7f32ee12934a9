// A whole run of tav through the three integration methods: Ceres from the
// MPCORB sample, a listing that begins a year before the epoch (the two-leg
// road of COWELL and ENCKE, the backward first phase of RKD), start and end
// element files, and a last Kepler listing from the RKD start file; and
// COWELL and ENCKE in the years of a negative delta-T.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "elefile_lines.h"
#include "tav_run.h"

namespace {

using namespace tav_run;

// The run: tavshort.ini (mean planets, SHORT); ten daily lines from
// 2022 Feb 25, a year before the epoch 2023 Feb 25 of Ceres; DEL 2.
const std::string kAnswers =
    "\n1\nyear\n2022\nmonth\n2\nday\n25\nnpos\n10\nmethod\ncowell\ndel\n2\n"
    "stfile\ncs.ele\nendfil\nce.ele\n\n1\n1\ny\n"
    "\nmethod\nrkd\nstfile\nrs.ele\nendfil\nre.ele\n\n1\n1\ny\n"
    "\nmethod\nencke\nstfile\nes.ele\nendfil\nee.ele\n\n1\n1\ny\n"
    "\nmethod\nkepler\nstfile\n \nendfil\n \n\n3\nRS.ELE\nn\n";

TEST(TavIntegration, ThreeMethodsFromBeforeTheEpochAgree) {
  TempDir dir;
  place(dir, "tavshort.ini", kRun / "tavshort.ini");
  place(dir, "MPCORB.DAT", kRun / "MPCORB.DAT");
  const RunResult r = testing_support::run_program(TAV_BINARY, kAnswers, dir.path());
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.status, 0);

  // Each display after an integration shows DEL positive again and the
  // method that ran.
  for (const char* shown : {"METHOD = COWELL", "METHOD = RKD   ", "METHOD = ENCKE "}) {
    SCOPED_TRACE(shown);
    const std::size_t at = r.out.rfind(shown);
    ASSERT_NE(at, std::string::npos);
    const std::size_t del = r.out.rfind(" DEL =", at);
    ASSERT_NE(del, std::string::npos);
    EXPECT_EQ(r.out.substr(del, 17), " DEL =      2.00 ");
  }

  const auto all = listings(r.out);
  ASSERT_EQ(all.size(), 4u);
  for (const auto& l : all) ASSERT_EQ(l.size(), 10u);
  EXPECT_EQ(all[0][0].date, "2022-Feb-25");
  EXPECT_EQ(all[0][9].date, "2022-Mar- 6");

  // COWELL (without Mercury), RKD and ENCKE differ by far less than the
  // printed units over a year; one unit of the last digit allows for a
  // rounding that falls on the other side.
  for (std::size_t m = 1; m < 3; ++m) {
    for (std::size_t i = 0; i < 10; ++i) {
      SCOPED_TRACE("method " + std::to_string(m) + " line " + std::to_string(i + 1));
      EXPECT_EQ(all[m][i].date, all[0][i].date);
      EXPECT_NEAR(all[m][i].ra_min, all[0][i].ra_min, 0.0101);
      EXPECT_NEAR(all[m][i].dec_arcmin, all[0][i].dec_arcmin, 0.101);
    }
  }

  // Every method wrote both files, under the names as typed (the dialogue
  // turns them into capitals).
  for (const char* name : {"CS.ELE", "CE.ELE", "RS.ELE", "RE.ELE", "ES.ELE", "EE.ELE"}) {
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  }
  // RKD dates its start file at the first listed time: a Kepler listing from
  // it gives that line again (over ten days the planets move the place by
  // less than the printed units).
  EXPECT_NE(read_file(dir / "RS.ELE").find("2022-Feb-25"), std::string::npos);
  EXPECT_NEAR(all[3][0].ra_min, all[1][0].ra_min, 0.0101);
  EXPECT_NEAR(all[3][0].dec_arcmin, all[1][0].dec_arcmin, 0.101);
}

// The start file of COWELL and ENCKE is saved once, at the first step at
// or after the first listed time. Ceres from the MPCORB sample (epoch 2023
// Feb 25.0), three lines from 2023 Mar 1, 0 h, each ephemeris with a start
// file of its own: in the ASTRM form the first listed time lies delta-T
// (95 s) after the time printed, on JD 2460004.50110 of the dynamical scale,
// so the file is dated at the next step, 2460004.502 with DEL 0.001 or
// 0.002 and 2460006.5 with DEL 2 (it was saved at 2460004.500 and again at
// .501 with DEL 0.001, at 2460004.500 with the others); in the SHORT form
// the first listed time falls on a step, 2460004.5, which keeps the file.
TEST(TavIntegration, StartFileOnceAtTheFirstStepAtOrAfterTheFirstListedTime) {
  TempDir dir;
  place(dir, "tavastrm.ini", kRun / "tavastrm.ini");
  place(dir, "MPCORB.DAT", kRun / "MPCORB.DAT");
  struct Case {
    const char* method;
    const char* form;
    const char* del;
    const char* file;
    double dated;  // Julian date
  };
  const Case cases[] = {{"encke", "astrm", "0.001", "S1.ELE", 2460004.502},
                        {"encke", "astrm", "0.002", "S2.ELE", 2460004.502},
                        {"encke", "astrm", "2", "S3.ELE", 2460006.5},
                        {"cowell", "astrm", "0.001", "S4.ELE", 2460004.502},
                        {"encke", "short", "0.001", "S5.ELE", 2460004.5}};
  std::string answers = "\n3\n";
  for (const Case& c : cases)
    answers += std::string("method\n") + c.method + "\nform\n" + c.form + "\ndel\n" + c.del +
               "\nstfile\n" + c.file + "\nnpos\n3\nyear\n2023\nmonth\n3\nday\n1\n\n1\n1\n" +
               (&c == &cases[std::size(cases) - 1] ? "n\n" : "y\n");
  const RunResult r = testing_support::run_program(TAV_BINARY, answers, dir.path());
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.status, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.form + " DEL " + c.del);
    const std::string saved = std::string(" Elements saved on file ") + c.file;
    std::size_t times = 0;
    for (std::size_t at = r.out.find(saved); at != std::string::npos;
         at = r.out.find(saved, at + 1))
      ++times;
    EXPECT_EQ(times, 1u);
    // Line 11 of the file holds its Julian date.
    std::istringstream file(read_file(dir / c.file));
    std::string line;
    for (int i = 0; i < 11; ++i) std::getline(file, line);
    EXPECT_NEAR(std::stod(line), c.dated, 1e-8) << line;
  }
}

// In the ASTRM and MPC forms the first listed time lies delta-T after the
// time printed, and delta-T is negative from about 1740 to 1870 (-15 s in
// 1810). The output steps of COWELL and ENCKE began at the time printed, so
// that with a DEL below those 15 s (0.00017 day) the first line lay more
// than a step behind the first output step: "cannot reach the listed time"
// and status 5. A minor planet with Ceres's elements at an epoch of 1809
// December 23, mean planets, four lines from 1810 January 1 (one leg) and
// from 1809 December 20 (two legs): every listing is made, and DEL 0.0001
// matches DEL 2 to the printed digits.
TEST(TavIntegration, ShortStepsListInTheYearsOfNegativeDeltaT) {
  TempDir dir;
  place(dir, "tavastrm.ini", kRun / "tavastrm.ini");
  ElementFileLines f;
  f.name = "Ceres in 1810";
  f.year = 1809;
  f.month = 12;
  f.day = 23;
  // H, G, M, peri, node, i (deg), e, n (deg/day), a (AU), epoch (JD).
  f.values = {3.33,     0.15,      17.21569,   73.47045,  80.26013,
              10.58634, 0.0788175, 0.21411523, 2.7671817, 2382139.5};
  f.source = "Ceres's elements of 2023 at another epoch";
  std::string bytes;
  for (const std::string& line : element_file_lines(f)) bytes += line + "\r\n";
  write_file(dir / "C1810.ELE", bytes);

  const char* firsts[] = {"year\n1810\nmonth\n1\nday\n1\n", "year\n1809\nmonth\n12\nday\n20\n"};
  std::string answers = "\n3\nnpos\n4\n";
  for (const char* method : {"cowell", "encke"})
    for (const char* first : firsts)
      for (const char* del : {"0.0001", "2"})
        answers += std::string("method\n") + method + "\ndel\n" + del + "\n" + first +
                   "\n3\nC1810.ELE\ny\n\n";
  answers.replace(answers.size() - 3, 3, "n\n");
  const RunResult r = testing_support::run_program(TAV_BINARY, answers, dir.path());
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.status, 0) << r.out.substr(r.out.size() > 600 ? r.out.size() - 600 : 0);
  const auto all = astrm_listings(r.out);
  ASSERT_EQ(all.size(), 8u);
  for (std::size_t k = 0; k < 8; k += 2) {
    ASSERT_EQ(all[k].size(), 4u);
    ASSERT_EQ(all[k + 1].size(), 4u);
    EXPECT_EQ(all[k][0].date, k % 4 == 0 ? "1810-Jan- 1" : "1809-Dec-20");
    for (std::size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE("listing " + std::to_string(k) + ", line " + std::to_string(i + 1));
      EXPECT_EQ(all[k][i].date, all[k + 1][i].date);
      EXPECT_LT(arcsec_apart(all[k][i], all[k + 1][i]), 0.1);
    }
  }
}

}  // namespace
