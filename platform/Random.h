// The engine's one seeded random generator (xoshiro128**), the same on every platform.
#pragma once

#include <cstdint>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    // Uniform integer from a to b - 1; a when b <= a.
    int range(int a, int b);
    // Uniform float from a to b, both ends included.
    float range(float a, float b);
    uint32_t next();

  private:
    uint32_t s_[4];
};

}  // namespace eng
