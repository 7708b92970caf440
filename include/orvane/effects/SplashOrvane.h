#ifndef OV_SPLASH_ORVANE_H
#define OV_SPLASH_ORVANE_H

#include <memory>

#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Sprite.h>
#include <orvane/world/Object.h>

namespace ov {

/// The logo of the engine's title show (see splash()): rises from below the
/// view to its resting place, takes its resting pose, and ends the show. It
/// owns the sprite it draws.
class SplashOrvane : public Object {
 public:
  /// The logo, put into the world below the view; it comes to rest at position (cells).
  explicit SplashOrvane(Vector position);
  /// Frees the logo's sprite.
  ~SplashOrvane() override;

  int eventHandler(const Event *p_event) override;

 private:
  void rest();

  Vector target;
  int countdown;  // Steps left to rise; below 0, steps since arriving.
  std::unique_ptr<Sprite> p_sprite;
};

}  // namespace ov

#endif
