/*
 * reset derives the state from the bits of -1.0f, and seed replaces bits 8 to 23 with mixed bits
 * of the double.
 */
#include "config/site_random.h"

#include <bit>

namespace {
constexpr std::uint32_t kStateMask = 0xFFFFFF;
constexpr double kStateRange = 16777216.0;  // 2^24
}  // namespace

double SiteRandom::reset()
{
    const auto bits = std::bit_cast<std::uint32_t>(-1.0f);
    state_ = (bits + (bits >> 24)) & kStateMask;
    return next();
}

void SiteRandom::seed(double n)
{
    const auto hi = static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(n) >> 32);
    state_ = (((hi & 0xFFFF) << 8) ^ ((hi >> 8) & 0xFFFF00)) | (state_ & 0xFF0000FF);
}

double SiteRandom::next()
{
    // Unsigned wrap-around is modulo 2^32, which keeps the low 24 bits exact.
    state_ = (state_ * 0xFD43FDu + 0xC39EC3u) & kStateMask;
    // The state is below 2^24, so the quotient stays under 1.
    return state_ / kStateRange;
}
