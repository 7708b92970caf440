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
  explicit Random(std::uint64_t seed = 0);

  void seed(std::uint64_t new_seed);
  std::uint32_t next();            ///< Every 32-bit value equally likely.
  int below(int bound);            ///< Uniform in [0, bound); 0 when bound <= 0.
  int between(int low, int high);  ///< Uniform in [low, high], both included; low when high < low.
  bool percent(int chance);        ///< True chance times in a hundred.

 private:
  std::uint64_t state;
};

}  // namespace ov

#endif
