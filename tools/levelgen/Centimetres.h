// Centimetres.h -- the generator's numbers to the centimetre: in the files it writes and in its messages.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace Tools::LevelGen {

/// Positions are written to the centimetre, so the files hold no floating-point noise.
inline double Rounded(double value) { return std::round(value * 100) / 100; }

/// "1.50": a distance as the generator's messages give it.
inline std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace Tools::LevelGen
