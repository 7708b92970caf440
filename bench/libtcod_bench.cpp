// The peer the engine's drawing is measured against: libtcod drawing the same
// work in the same window as bench_display_bench's BM_FullScreen,
// BM_FullScreenColours and BM_EmptyFrame: 960 x 1000 pixels, 80 x 50 cells of 12 x 20 pixels, the
// same font (ov-font.ttf), every cell a random printable glyph in a random colour on a random
// background every frame. Each renderer is one variant: renderer:0 is libtcod's OpenGL 2 renderer
// (the console drawn by a shader), renderer:1 its SDL2 renderer on SDL's software driver.
//
// BM_LibtcodFullScreenTileset and BM_LibtcodFullScreenTilesetUnchanged draw
// with a tileset instead (see there).
//
// Built only when libtcod (Debian's libtcod-dev) is installed; for this
// comparison alone: the engine never uses it. Needs an X display (xvfb-run)
// and ov-font.ttf in the working directory (run it from the build's bin/).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <libtcod.h>

namespace {

const int COLUMNS = 80;
const int ROWS = 50;

// The same generator as bench_display_bench's, so the cells cost the same to make up.
struct Random {
  unsigned int state = 2463534242u;
  unsigned int next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};

// The eight colours the engine's backgrounds take.
const TCOD_color_t BACKGROUNDS[8] = {{0, 0, 0},   {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                     {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

struct Peer {
  TCOD_Tileset *p_tileset = nullptr;
  TCOD_Context *p_context = nullptr;
  TCOD_Console *p_console = nullptr;

  bool start(int renderer) {
    if (renderer == 1)
      setenv("SDL_RENDER_DRIVER", "software", 1);
    else
      unsetenv("SDL_RENDER_DRIVER");
    if (!p_tileset)
      p_tileset = TCOD_load_truetype_font_("ov-font.ttf", 12, 20);
    if (!p_tileset)
      return false;
    TCOD_ContextParams params = {};
    params.tcod_version = TCOD_COMPILEDVERSION;
    params.pixel_width = 960;
    params.pixel_height = 1000;
    params.columns = COLUMNS;
    params.rows = ROWS;
    params.renderer_type = renderer == 0 ? TCOD_RENDERER_OPENGL2 : TCOD_RENDERER_SDL2;
    params.tileset = p_tileset;
    params.vsync = 0;  // The engine asks for it, but gets none under Xvfb.
    params.window_title = "libtcod";
    if (TCOD_context_new(&params, &p_context) != TCOD_E_OK)
      return false;
    p_console = TCOD_console_new(COLUMNS, ROWS);
    return p_console != nullptr;
  }

  ~Peer() {
    if (p_console)
      TCOD_console_delete(p_console);
    if (p_context)
      TCOD_context_delete(p_context);
    if (p_tileset)
      TCOD_tileset_delete(p_tileset);
  }
};

void randomScreen(TCOD_Console *p_console, Random &random) {
  for (int y = 0; y < ROWS; y++)
    for (int x = 0; x < COLUMNS; x++) {
      unsigned int r = random.next();
      TCOD_color_t fg = {(unsigned char)(r >> 10), (unsigned char)(r >> 18),
                         (unsigned char)(r >> 24)};
      TCOD_console_put_rgb(p_console, x, y, '!' + (int)((r >> 3) % 94), &fg, &BACKGROUNDS[r % 8],
                           TCOD_BKGND_SET);
    }
}

void BM_LibtcodFullScreen(benchmark::State &state) {
  Peer peer;
  if (!peer.start((int)state.range(0))) {
    state.SkipWithError(TCOD_get_error());
    return;
  }
  Random random;
  for (auto _ : state) {
    randomScreen(peer.p_console, random);
    TCOD_context_present(peer.p_context, peer.p_console, nullptr);
  }
}

// As bench_display_bench's BM_FullScreenColours: true colours both ways.
void BM_LibtcodFullScreenColours(benchmark::State &state) {
  Peer peer;
  if (!peer.start((int)state.range(0))) {
    state.SkipWithError(TCOD_get_error());
    return;
  }
  Random random;
  for (auto _ : state) {
    for (int y = 0; y < ROWS; y++)
      for (int x = 0; x < COLUMNS; x++) {
        unsigned int r = random.next(), c = random.next();
        TCOD_color_t fg = {(unsigned char)(r >> 8), (unsigned char)(r >> 16),
                           (unsigned char)(r >> 24)};
        TCOD_color_t bg = {(unsigned char)c, (unsigned char)(c >> 8), (unsigned char)(c >> 16)};
        TCOD_console_put_rgb(peer.p_console, x, y, '!' + (int)(r % 94), &fg, &bg, TCOD_BKGND_SET);
      }
    TCOD_context_present(peer.p_context, peer.p_console, nullptr);
  }
}

void BM_LibtcodFullScreenUnchanged(benchmark::State &state) {
  Peer peer;
  if (!peer.start((int)state.range(0))) {
    state.SkipWithError(TCOD_get_error());
    return;
  }
  for (auto _ : state) {
    Random random;
    randomScreen(peer.p_console, random);
    TCOD_context_present(peer.p_context, peer.p_console, nullptr);
  }
}

void BM_LibtcodEmptyFrame(benchmark::State &state) {
  Peer peer;
  if (!peer.start((int)state.range(0))) {
    state.SkipWithError(TCOD_get_error());
    return;
  }
  for (auto _ : state) {
    TCOD_console_clear(peer.p_console);
    TCOD_context_present(peer.p_context, peer.p_console, nullptr);
  }
}

// With a tileset: ov-tileset.png (16 x 16 tiles of 12 x 20 pixels in code page
// 437 order, made from the shipped font at build time), the same 80 x 50 cells
// in the same 960 x 1000 pixels, every cell a random one of its 256 glyphs in a
// random true colour on a random true-colour background: a new screen every
// frame, or (unchanged) the same one every frame. The engine's
// BM_FullScreenTileset and BM_FullScreenTilesetUnchanged draw the same.
void fullScreenTileset(benchmark::State &state, bool unchanged) {
  Peer peer;
  peer.p_tileset = TCOD_tileset_load("ov-tileset.png", 16, 16, 256, TCOD_CHARMAP_CP437);
  if (!peer.p_tileset || !peer.start((int)state.range(0))) {
    state.SkipWithError(TCOD_get_error());
    return;
  }
  Random random;
  for (auto _ : state) {
    if (unchanged)
      random = Random();
    for (int y = 0; y < ROWS; y++)
      for (int x = 0; x < COLUMNS; x++) {
        unsigned int r = random.next(), s = random.next();
        TCOD_color_t fg = {(unsigned char)r, (unsigned char)(r >> 8), (unsigned char)(r >> 16)};
        TCOD_color_t bg = {(unsigned char)s, (unsigned char)(s >> 8), (unsigned char)(s >> 16)};
        TCOD_console_put_rgb(peer.p_console, x, y, TCOD_CHARMAP_CP437[r >> 24], &fg, &bg,
                             TCOD_BKGND_SET);
      }
    TCOD_context_present(peer.p_context, peer.p_console, nullptr);
  }
}

void BM_LibtcodFullScreenTileset(benchmark::State &state) { fullScreenTileset(state, false); }
void BM_LibtcodFullScreenTilesetUnchanged(benchmark::State &state) {
  fullScreenTileset(state, true);
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
    std::fprintf(stderr, "No X display: nothing measured (run under xvfb-run).\n");
    return 0;
  }
  for (auto *p_bench :
       {benchmark::RegisterBenchmark("BM_LibtcodFullScreen", BM_LibtcodFullScreen),
        benchmark::RegisterBenchmark("BM_LibtcodFullScreenColours", BM_LibtcodFullScreenColours),
        benchmark::RegisterBenchmark("BM_LibtcodFullScreenUnchanged",
                                     BM_LibtcodFullScreenUnchanged),
        benchmark::RegisterBenchmark("BM_LibtcodEmptyFrame", BM_LibtcodEmptyFrame),
        benchmark::RegisterBenchmark("BM_LibtcodFullScreenTileset", BM_LibtcodFullScreenTileset),
        benchmark::RegisterBenchmark("BM_LibtcodFullScreenTilesetUnchanged",
                                     BM_LibtcodFullScreenTilesetUnchanged)})
    p_bench->ArgName("renderer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
