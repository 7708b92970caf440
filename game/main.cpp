// Gravity Flip's entry point. The game itself is not built yet: until it is,
// the program says so instead of opening an empty window.

#include <cstdio>

int main() {
  std::printf("Gravity Flip is not there yet: the engine is built, the game is still to come.\n");
  return 0;
}
