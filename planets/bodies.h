// The bodies of the planetary file by name, and the size of the perturbing
// bodies: where an orbit that passes a body's centre closer than its radius
// strikes it, and the point mass that the force model makes of the body no
// longer describes its pull.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "types.h"

// Name of a BodyNumber 1 to 13 as the listings use it ("Mercury" ...
// "Moon", "Sun", "Solar System Barycenter", "Earth-Moon Barycenter");
// throws std::out_of_range for any other number.
std::string_view body_name(BodyNumber body);

// A perturbing body (PlanetIndex 1 to 10) as a sentence names it: "Mars",
// "the Earth", "the Moon", and for index 3 of a run with fewer than ten
// bodies, which takes the Earth and the Moon together at their barycentre,
// "the Earth-Moon Barycenter". Throws std::out_of_range for another index.
std::string perturber_name(std::int32_t index, std::int32_t nplanet);

// DE405's astronomical unit, km.
inline constexpr double kKmPerAu = 149597870.691;

// The mean radius of a perturbing body (PlanetIndex 1 to 10), AU: the IAU
// Working Group on Cartographic Coordinates and Rotational Elements (2015)
// in km, over DE405's astronomical unit of 149597870.691 km. Index 3 takes
// the Earth's radius also where it stands for the Earth-Moon barycentre,
// which lies within the Earth. Throws std::out_of_range for another index.
double perturber_radius(std::int32_t index);
