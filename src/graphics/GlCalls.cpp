#include "graphics/GlCalls.h"

#include <SFML/Window/Context.hpp>

namespace ov {

namespace {

template <typename F>
void find(F &function, const char *name) {
  function = reinterpret_cast<F>(sf::Context::getFunction(name));
}

}  // namespace

const GlCalls &gl() {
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

}  // namespace ov
