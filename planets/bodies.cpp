/*
 * Maps body numbers to their names, and perturbing-body indices 1 to 10 to the names a sentence
 * uses and to mean radii in AU. Each function checks its range and throws std::out_of_range before
 * it indexes a table, whose slot is the number less one.
 */
#include "bodies.h"

#include <array>
#include <stdexcept>

namespace {

// PLNAME: one name per BodyNumber 1 to 13.
constexpr std::array<std::string_view, 13> kBodyNames = {"Mercury",
                                                         "Venus",
                                                         "Earth",
                                                         "Mars",
                                                         "Jupiter",
                                                         "Saturn",
                                                         "Uranus",
                                                         "Neptune",
                                                         "Pluto",
                                                         "Moon",
                                                         "Sun",
                                                         "Solar System Barycenter",
                                                         "Earth-Moon Barycenter"};

// Mean radii, km, by PlanetIndex (Mercury ... Pluto, Moon).
constexpr std::array<double, 10> kMeanRadiusKm = {2439.4,  6051.8,  6371.0084, 3389.5, 69911.0,
                                                  58232.0, 25362.0, 24622.0,   1188.3, 1737.4};

}  // namespace

std::string_view body_name(BodyNumber body) {
  if (body < 1 || body > 13) throw std::out_of_range("body name");
  return kBodyNames[static_cast<std::size_t>(body - 1)];
}

std::string perturber_name(std::int32_t index, std::int32_t nplanet) {
  if (index < 1 || index > 10) throw std::out_of_range("perturbing body");
  // With fewer than ten bodies, index 3 stands for the Earth-Moon barycentre, so nplanet 8 gives
  // "the Earth-Moon Barycenter" and nplanet 10 gives "the Earth".
  const BodyNumber body = index == 3 && nplanet < 10 ? 13 : index;
  const std::string name(body_name(body));
  // Only the Earth, the Moon and the Earth-Moon barycentre take "the".
  return body == 3 || body == 10 || body == 13 ? "the " + name : name;
}

double perturber_radius(std::int32_t index) {
  if (index < 1 || index > 10) throw std::out_of_range("perturbing body");
  // The km value is turned into AU; Mars gives 3389.5 / 149597870.691, about 2.266e-5 AU.
  return kMeanRadiusKm[static_cast<std::size_t>(index - 1)] / kKmPerAu;
}
