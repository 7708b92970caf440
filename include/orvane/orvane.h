#ifndef ORVANE_H
#define ORVANE_H

// Everything a game needs from the engine.

#include <orvane/audio/Music.h>
#include <orvane/audio/Sound.h>
#include <orvane/core/Clock.h>
#include <orvane/core/Config.h>
#include <orvane/core/GameManager.h>
#include <orvane/core/LogManager.h>
#include <orvane/core/Manager.h>
#include <orvane/core/utf8.h>
#include <orvane/core/utility.h>
#include <orvane/effects/Firework.h>
#include <orvane/effects/Particle.h>
#include <orvane/effects/Precipitation.h>
#include <orvane/effects/Splash.h>
#include <orvane/effects/SplashOrvane.h>
#include <orvane/effects/effects.h>
#include <orvane/events/Event.h>
#include <orvane/events/EventCollision.h>
#include <orvane/events/EventJoystick.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventMouse.h>
#include <orvane/events/EventNetwork.h>
#include <orvane/events/EventOut.h>
#include <orvane/events/EventPath.h>
#include <orvane/events/EventStep.h>
#include <orvane/events/EventView.h>
#include <orvane/geometry/Box.h>
#include <orvane/geometry/Circle.h>
#include <orvane/geometry/Line.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Animation.h>
#include <orvane/graphics/Color.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/Frame.h>
#include <orvane/graphics/Shape.h>
#include <orvane/graphics/Sprite.h>
#include <orvane/input/InputManager.h>
#include <orvane/network/NetworkManager.h>
#include <orvane/path/Path.h>
#include <orvane/path/PathFind.h>
#include <orvane/path/PathManager.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/Object.h>
#include <orvane/world/ObjectList.h>
#include <orvane/world/SceneGraph.h>
#include <orvane/world/TextBox.h>
#include <orvane/world/ViewObject.h>
#include <orvane/world/WorldManager.h>

#endif
