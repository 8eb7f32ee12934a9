// What the whole runs of tav start from: the folders of their inputs (the
// initialization files and MPCORB extract shipped in run/, the test
// fixtures, kestle's element files) and of the expected transcripts, and a
// copy of an input put into a run's folder.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace tav_run {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::RunResult;
using testing_support::same_bytes;
using testing_support::TempDir;
using testing_support::write_file;

inline const fs::path kTests = TEST_SOURCE_DIR;
inline const fs::path kRun = kTests / ".." / ".." / "run";  // the initialization files shipped
inline const fs::path kFixtures = kTests / "fixtures";
inline const fs::path kExpected = kTests / "expected";
inline const fs::path kKestleExpected = kTests / ".." / "kestle" / "expected";

// The file `from` copied into the run folder `dir` as `name`; an empty path
// makes an empty file.
inline void place(const TempDir& dir, const std::string& name, const fs::path& from) {
  write_file(dir / name, from.empty() ? "" : read_file(from));
}

// A SHORT data line's place: right ascension in minutes of time and
// declination in minutes of arc. listings() gives the data lines of each
// SHORT listing of a console transcript, in order.
struct Place {
  std::string date;
  double ra_min = 0, dec_arcmin = 0;
};

// The data lines of each listing of a console transcript, in order, each
// read by `read` (false where the line is no data line, which ends the
// listing): a listing starts after its underline.
template <typename P, typename Read>
std::vector<std::vector<P>> listings_read(const std::string& out, const Read& read) {
  std::vector<std::vector<P>> all;
  std::istringstream in(out);
  std::string line;
  bool in_listing = false;
  while (std::getline(in, line)) {
    if (line.rfind("    ----", 0) == 0) {  // the underline starts a listing
      all.emplace_back();
      in_listing = true;
      continue;
    }
    if (!in_listing) continue;
    P p;
    in_listing = read(line, p);
    if (in_listing) all.back().push_back(p);
  }
  return all;
}

inline std::vector<std::vector<Place>> listings(const std::string& out) {
  return listings_read<Place>(out, [](const std::string& line, Place& p) {
    if (line.size() < 78 || line[0] != ' ' || line[5] != '-') return false;
    p.date = line.substr(1, 11);
    p.ra_min = std::atof(line.substr(19, 2).c_str()) * 60 + std::atof(line.substr(23, 5).c_str());
    const double dec =
        std::atof(line.substr(32, 2).c_str()) * 60 + std::atof(line.substr(36, 4).c_str());
    p.dec_arcmin = line[31] == '-' ? -dec : dec;
    return true;
  });
}

// An ASTRM data line's place: right ascension in seconds of time and
// declination in seconds of arc. astrm_listings() gives the data lines of
// each ASTRM listing of a console transcript, in order.
struct AstrmPlace {
  std::string date;
  double ra_s = 0, dec_arcsec = 0;
};

inline std::vector<std::vector<AstrmPlace>> astrm_listings(const std::string& out) {
  return listings_read<AstrmPlace>(out, [](const std::string& line, AstrmPlace& p) {
    if (line.size() < 52 || line[5] != '-' || line[24] != 'h' || line[35] != 's') return false;
    const auto number = [&line](std::size_t at, std::size_t n) {
      return std::atof(line.substr(at, n).c_str());
    };
    p.date = line.substr(1, 11);
    p.ra_s = number(22, 2) * 3600 + number(26, 2) * 60 + number(30, 5);
    const double dec = number(39, 2) * 3600 + number(43, 2) * 60 + number(47, 4);
    p.dec_arcsec = line[38] == '-' ? -dec : dec;
    return true;
  });
}

// Seconds of arc between two ASTRM places (right ascension across 0 h).
inline double arcsec_apart(const AstrmPlace& a, const AstrmPlace& b) {
  const double ra = std::remainder(a.ra_s - b.ra_s, 86400.0) * 15;
  const double cos_dec = std::cos(a.dec_arcsec / 3600 * 3.14159265358979323846 / 180);
  return std::hypot(ra * cos_dec, a.dec_arcsec - b.dec_arcsec);
}

}  // namespace tav_run
