/*
 * A seeded random source. Each draw steps a 64-bit state by multiply-and-add and returns 32 bits
 * mixed from the state before the step, by a shift-xor and then a rotation by the state's top five
 * bits. below(), between() and percent() build bounded integers from next().
 */
#include <orvane/grid/Random.h>

namespace ov {

namespace {
const std::uint64_t MULTIPLIER = 6364136223846793005ULL;
const std::uint64_t INCREMENT = 1442695040888963407ULL;
}  // namespace

Random::Random(std::uint64_t new_seed) : state(0) { seed(new_seed); }

void Random::seed(std::uint64_t new_seed) {
  state = 0;
  next();
  state += new_seed;
  next();
}

std::uint32_t Random::next() {
  std::uint64_t old = state;
  state = old * MULTIPLIER + INCREMENT;
  std::uint32_t shifted = (std::uint32_t)(((old >> 18u) ^ old) >> 27u);
  std::uint32_t rotation = (std::uint32_t)(old >> 59u);
  return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

int Random::below(int bound) {
  if (bound <= 0)
    return 0;
  // Draws below the threshold would favour the small results: draw again.
  std::uint32_t range = (std::uint32_t)bound;
  // (0 - range) % range is 2^32 mod range, the size of the partial last cycle. For example, range
  // 3 gives threshold 1, so only r = 0 is drawn again.
  std::uint32_t threshold = (0u - range) % range;
  std::uint32_t r = next();
  while (r < threshold)
    r = next();
  return (int)(r % range);
}

int Random::between(int low, int high) {
  if (high <= low)
    return low;
  long long span = (long long)high - low + 1;
  if (span > 0x7fffffffLL)  // Wider than below() takes: fold a full draw.
    return (int)(low + (long long)(next() % (std::uint64_t)span));
  return low + below((int)span);
}

bool Random::percent(int chance) { return below(100) < chance; }

}  // namespace ov
