/*
 * Looks up the extra OpenGL entry points once through the active context and uses them to build
 * picture textures. makePictureTexture() creates an unsmoothed texture and can respecify its
 * storage blue first. uploadRows() then writes a range of rows, through sf::Texture::update for
 * red-first storage or glTexSubImage2D for blue-first storage. withTextureBound() binds the
 * texture for a GL call and afterwards rebinds whatever was bound before.
 */
#include "graphics/GlCalls.h"

#include <cstddef>

#include <SFML/Window/Context.hpp>

namespace ov {

namespace {

template <typename F>
void find(F &function, const char *name) {
  // The member holds whatever address getFunction returns for the name; canBlit() and
  // canRespecify() test these members for null.
  function = reinterpret_cast<F>(sf::Context::getFunction(name));
}

}  // namespace

const GlCalls &gl() {
  // The lambda runs once, on the first call, so a context must already be active then; later calls
  // return the same table.
  static const GlCalls calls = [] {
    GlCalls found;
    find(found.gen_framebuffers, "glGenFramebuffers");
    find(found.delete_framebuffers, "glDeleteFramebuffers");
    find(found.bind_framebuffer, "glBindFramebuffer");
    find(found.framebuffer_texture_2d, "glFramebufferTexture2D");
    find(found.check_framebuffer_status, "glCheckFramebufferStatus");
    find(found.blit_framebuffer, "glBlitFramebuffer");
    find(found.read_pixels, "glReadPixels");
    find(found.enable, "glEnable");
    find(found.disable, "glDisable");
    find(found.scissor, "glScissor");
    find(found.get_integerv, "glGetIntegerv");
    find(found.bind_texture, "glBindTexture");
    find(found.tex_image_2d, "glTexImage2D");
    find(found.tex_sub_image_2d, "glTexSubImage2D");
    return found;
  }();
  return calls;
}

namespace {

// Runs the action with the texture bound, then binds again what was bound.
template <typename Action>
void withTextureBound(const sf::Texture &texture, Action action) {
  GLint previous = 0;
  gl().get_integerv(GL_TEXTURE_BINDING_2D, &previous);
  gl().bind_texture(GL_TEXTURE_2D, texture.getNativeHandle());
  action();
  // Restoring the old binding matters because SFML remembers which texture it bound and does not
  // expect it to change.
  gl().bind_texture(GL_TEXTURE_2D, (GLuint)previous);
}

}  // namespace

std::unique_ptr<sf::Texture> makePictureTexture(int width, int height, bool blue_first) {
  std::unique_ptr<sf::Texture> p_texture(new sf::Texture);
  // Returns null for a zero or negative size and when creation fails.
  if (width <= 0 || height <= 0 || !p_texture->create((unsigned)width, (unsigned)height))
    return nullptr;
  p_texture->setSmooth(false);
  if (blue_first)
    specifyBlueFirst(*p_texture, width, height);
  return p_texture;
}

void specifyBlueFirst(const sf::Texture &texture, int width, int height) {
  withTextureBound(texture, [&] {
    // Null data only allocates storage; pixels arrive later through uploadRows().
    gl().tex_image_2d(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                      nullptr);
  });
}

void uploadRows(sf::Texture &texture, bool blue_first, const std::uint8_t *picture, int width,
                int top, int bottom) {
  // An empty or inverted range uploads nothing.
  if (top >= bottom)
    return;
  // Four bytes per pixel: top 2 with width 10 starts 80 bytes into the picture.
  const std::uint8_t *rows = picture + (std::size_t)top * (std::size_t)width * 4;
  if (!blue_first) {
    texture.update(rows, (unsigned)width, (unsigned)(bottom - top), 0, (unsigned)top);
    return;
  }
  withTextureBound(texture, [&] {
    gl().tex_sub_image_2d(GL_TEXTURE_2D, 0, 0, top, width, bottom - top, GL_BGRA, GL_UNSIGNED_BYTE,
                          rows);
  });
}

}  // namespace ov
