#pragma once

// A lower folder reaching up: the layer check must reject this tree.
#include "engine/scene/Stage.h"
