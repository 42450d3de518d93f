#pragma once

// Load errors are raised from resources/ upwards; the type lives there.
#include "engine/resources/SerializationError.h"
