// Loads tls_block_library with its thread-local block on the heap 16 bytes past
// a page boundary, stores there the only pointer to a heap block, and exits so
// that the leak checker runs. With "leak" as second argument it also leaks a
// block on purpose, to show that leak checking is still on.
//
//   tls_block_probe <path of libtls_block_library.so> [leak]
//
// Prints "block at page+16" once the block sits where it must.

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <orvane/core/Clock.h>

namespace {

// Allocates a block and forgets it, in a frame of its own so that no copy of
// the address stays where the leak checker looks (registers, the live stack).
__attribute__((noinline)) void leakABlock() {
  void *volatile p_block = std::malloc(77);
  (void)p_block;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2)
    return 2;
  // Linked like any game: the engine's start-up options come with it.
  ov::Clock clock;
  (void)clock.split();

  void *p_library = dlopen(argv[1], RTLD_NOW);
  if (!p_library) {
    std::printf("%s\n", dlerror());
    return 2;
  }
  using Values = long *(*)();
  Values values = reinterpret_cast<Values>(dlsym(p_library, "tls_block_values"));
  if (!values)
    return 2;

  // The allocator hands out 48-byte blocks 64 bytes apart (a 16-byte header
  // each). Stop at the one before a block that starts 16 bytes past a page
  // boundary: the library's 48-byte block, allocated next, takes that one.
  static void *p_kept[1 << 16];
  int count = 0;
  void *p = nullptr;
  do
    p_kept[count++] = p = std::malloc(48);
  while (((std::uintptr_t)p & 4095) != 4096 - 48 && count < (1 << 16));

  long *p_values = values();
  p_values[0] = (long)std::malloc(1000);  // Held only by the thread-local block.
  std::printf("block at %s\n", ((std::uintptr_t)p_values & 4095) == 16 ? "page+16" : "elsewhere");
  if (argc > 2 && std::strcmp(argv[2], "leak") == 0)
    leakABlock();
  std::fflush(stdout);
  return 0;
}
