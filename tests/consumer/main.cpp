// Builds and links against Orvane the way a game outside this tree would.
#include <orvane/orvane.h>

#include <cstdio>

int main() {
  ov::Clock c;
  c.split();
  std::puts("orvane consumer: ok");
  return 0;
}
