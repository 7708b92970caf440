#ifndef ORVANE_H
#define ORVANE_H

// Everything a game needs from the engine.

#include <orvane/audio/Music.h>
#include <orvane/audio/Sound.h>
#include <orvane/core/AttributeText.h>
#include <orvane/core/Clock.h>
#include <orvane/core/Config.h>
#include <orvane/core/Event.h>
#include <orvane/core/LogManager.h>
#include <orvane/core/Manager.h>
#include <orvane/core/text.h>
#include <orvane/core/utf8.h>
#include <orvane/core/version.h>
#include <orvane/effects/Firework.h>
#include <orvane/effects/Particle.h>
#include <orvane/effects/Precipitation.h>
#include <orvane/effects/Splash.h>
#include <orvane/effects/SplashOrvane.h>
#include <orvane/effects/effects.h>
#include <orvane/events/EventCollision.h>
#include <orvane/events/EventJoystick.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventMouse.h>
#include <orvane/events/EventNetwork.h>
#include <orvane/events/EventOut.h>
#include <orvane/events/EventPath.h>
#include <orvane/events/EventStep.h>
#include <orvane/events/EventText.h>
#include <orvane/events/EventView.h>
#include <orvane/events/SearchStatus.h>
#include <orvane/geometry/Box.h>
#include <orvane/geometry/Circle.h>
#include <orvane/geometry/Line.h>
#include <orvane/geometry/Vector.h>
#include <orvane/geometry/utility.h>
#include <orvane/graphics/Animation.h>
#include <orvane/graphics/Color.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/Frame.h>
#include <orvane/graphics/Path.h>
#include <orvane/graphics/Rgb.h>
#include <orvane/graphics/Shape.h>
#include <orvane/graphics/Sprite.h>
#include <orvane/graphics/utility.h>
#include <orvane/grid/Cell.h>
#include <orvane/grid/CellGrid.h>
#include <orvane/grid/DijkstraMap.h>
#include <orvane/grid/FieldOfView.h>
#include <orvane/grid/Random.h>
#include <orvane/grid/generators.h>
#include <orvane/input/InputManager.h>
#include <orvane/loop/GameManager.h>
#include <orvane/network/NetworkManager.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/resources/RexPaint.h>
#include <orvane/world/Object.h>
#include <orvane/world/ObjectList.h>
#include <orvane/world/PathFind.h>
#include <orvane/world/PathManager.h>
#include <orvane/world/SceneGraph.h>
#include <orvane/world/TextBox.h>
#include <orvane/world/ViewObject.h>
#include <orvane/world/WorldManager.h>
#include <orvane/world/utility.h>

/// The Orvane engine. Every class, function and constant of the engine lives here;
/// `#include <orvane/orvane.h>` brings them all, or include one `<orvane/<module>/X.h>`.
/// World positions are in cells (x to the right, y downwards), window sizes in pixels,
/// times in milliseconds unless a name says otherwise. Operations that can fail return 0
/// on success and -1 on failure and write the reason to the log; nothing throws.
namespace ov {}

#endif
