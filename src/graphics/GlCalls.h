#pragma once

// The few OpenGL calls beyond what SFML offers, shared by the canvases that keep
// a frame's picture: a framebuffer over a texture, copied into the window in one
// blit; reading pixels back; a scissor; and respecifying a texture so that it
// holds the window's own byte order. Looked up at run time; a null member means
// "not there".

#include <cstdint>
#include <memory>

#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#ifndef GL_FRAMEBUFFER
#define GL_FRAMEBUFFER 0x8D40
#endif
#ifndef GL_READ_FRAMEBUFFER
#define GL_READ_FRAMEBUFFER 0x8CA8
#endif
#ifndef GL_DRAW_FRAMEBUFFER
#define GL_DRAW_FRAMEBUFFER 0x8CA9
#endif
#ifndef GL_COLOR_ATTACHMENT0
#define GL_COLOR_ATTACHMENT0 0x8CE0
#endif
#ifndef GL_FRAMEBUFFER_COMPLETE
#define GL_FRAMEBUFFER_COMPLETE 0x8CD5
#endif
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

namespace ov {

struct GlCalls {
  void (*gen_framebuffers)(GLsizei, GLuint *) = nullptr;
  void (*delete_framebuffers)(GLsizei, const GLuint *) = nullptr;
  void (*bind_framebuffer)(GLenum, GLuint) = nullptr;
  void (*framebuffer_texture_2d)(GLenum, GLenum, GLenum, GLuint, GLint) = nullptr;
  GLenum (*check_framebuffer_status)(GLenum) = nullptr;
  void (*blit_framebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield,
                           GLenum) = nullptr;
  void (*read_pixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *) = nullptr;
  void (*enable)(GLenum) = nullptr;
  void (*disable)(GLenum) = nullptr;
  void (*scissor)(GLint, GLint, GLsizei, GLsizei) = nullptr;
  void (*get_integerv)(GLenum, GLint *) = nullptr;
  void (*bind_texture)(GLenum, GLuint) = nullptr;
  void (*tex_image_2d)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                       const void *) = nullptr;
  void (*tex_sub_image_2d)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                           const void *) = nullptr;

  // Whether a texture can be made anew in the window's byte order.
  bool canRespecify() const {
    return get_integerv && bind_texture && tex_image_2d && tex_sub_image_2d;
  }
  // Whether a texture can be copied into the window with a framebuffer blit.
  bool canBlit() const {
    return gen_framebuffers && delete_framebuffers && bind_framebuffer && framebuffer_texture_2d &&
           check_framebuffer_status && blit_framebuffer;
  }
};

// The calls, looked up the first time; ask with a context active (the window's).
const GlCalls &gl();

// A new texture of the size for a picture copied into the window one texel
// per pixel (not smoothed), its storage blue first when blue_first (as
// specifyBlueFirst() gives it); null when it cannot be made.
std::unique_ptr<sf::Texture> makePictureTexture(int width, int height, bool blue_first);
// Gives the texture new, empty storage of the size that holds its pixels blue
// first, as the window does: the software renderer then copies it into the
// window as plain memory. The format is left unsized so that the renderer takes
// the one the pixels come in. Needs canRespecify(); the texture binding is put
// back as it was (SFML remembers what it bound).
void specifyBlueFirst(const sf::Texture &texture, int width, int height);
// Replaces rows top to bottom - 1 of the texture with those of the picture,
// width pixels wide, top row first: blue, green, red, alpha when the texture
// was specified so (which needs canRespecify()), red first otherwise.
void uploadRows(sf::Texture &texture, bool blue_first, const std::uint8_t *picture, int width,
                int top, int bottom);

}  // namespace ov
