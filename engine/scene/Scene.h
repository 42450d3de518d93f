#pragma once

// Scenes are part of the object world (World owns them); the type lives in object/.
#include "engine/object/Scene.h"
