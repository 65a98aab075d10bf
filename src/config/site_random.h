#pragma once

#include <cstdint>

// The pseudo-random generator the site configuration file is scrambled with. It must draw the
// same sequence as the tool that wrote the files of the existing stations: a 24-bit linear
// congruential state, reset by the call with -1 and seeded from the bits of a double.
class SiteRandom {
public:
    // The generator's call with argument -1: derives the state from the bits of -1.0f and
    // draws once, as that call does.
    double reset();
    // Mixes the high 32 bits of the double n into the middle 16 bits of the state.
    void seed(double n);
    // The next value r, 0 <= r < 1.
    double next();

private:
    std::uint32_t state_ = 0;
};
