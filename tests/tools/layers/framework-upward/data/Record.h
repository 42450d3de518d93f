#pragma once

// A record reaching up to the managers that use it: the layer check must reject this tree.
#include "rewards/Shop.h"
