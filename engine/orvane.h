#ifndef ORVANE_H
#define ORVANE_H

// Everything a game needs from the engine.

#include "Box.h"
#include "Circle.h"
#include "Clock.h"
#include "Config.h"
#include "Event.h"
#include "EventCollision.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventNetwork.h"
#include "EventOut.h"
#include "EventPath.h"
#include "EventStep.h"
#include "EventView.h"
#include "GameManager.h"
#include "Line.h"
#include "LogManager.h"
#include "Manager.h"
#include "Object.h"
#include "ObjectList.h"
#include "Path.h"
#include "SceneGraph.h"
#include "Vector.h"
#include "WorldManager.h"
#include "utility.h"

#endif
