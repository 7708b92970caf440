/*
 * Gives the charge display's event its type, ANTI_GRAVITY_UI_EVENT, when it is constructed.
 */
#include "AntiGravityUI.h"

AntiGravityUI::AntiGravityUI() { setType(ANTI_GRAVITY_UI_EVENT); }
