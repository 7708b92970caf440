#ifndef OV_RANDOM_H
#define OV_RANDOM_H

#include <cstdint>

namespace ov {

/// A small seeded random generator (PCG32: a 64-bit linear congruential state
/// with a permuted 32-bit output). Its sequence is fixed by the seed alone, on
/// every machine and with every standard library, which rand() and the standard
/// distributions do not promise; the map generators rely on that.
class Random {
 public:
  /// A generator whose sequence the seed fixes.
  explicit Random(std::uint64_t seed = 0);

  /// Starts the sequence of new_seed over, as a new generator would.
  void seed(std::uint64_t new_seed);
  /// The next value; every 32-bit value equally likely.
  std::uint32_t next();
  /// Uniform in [0, bound); 0 when bound <= 0.
  int below(int bound);
  /// Uniform in [low, high], both included; low when high < low.
  int between(int low, int high);
  /// True chance times in a hundred (never for 0 or less, always for 100 or more).
  bool percent(int chance);

 private:
  std::uint64_t state;
};

}  // namespace ov

#endif
