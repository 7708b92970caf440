#ifndef OV_SPLASH_H
#define OV_SPLASH_H

#include <memory>
#include <string>

#include <orvane/graphics/Color.h>
#include <orvane/graphics/Sprite.h>
#include <orvane/world/Object.h>

namespace ov {

/// The banner of the engine's title show (see splash()): the engine's name in
/// large letters slides in from the right edge of the view, stops, changes its
/// letter style and brings on the logo. It owns the sprite it draws.
class Splash : public Object {
 public:
  /// The banner, put into the world at the view's right edge.
  Splash();
  /// Frees the banner's sprite.
  ~Splash() override;

  int eventHandler(const Event *p_event) override;

 private:
  int countdown;  // Steps left to slide; below 0, steps since it stopped.
  std::unique_ptr<Sprite> p_sprite;
};

}  // namespace ov

#endif
