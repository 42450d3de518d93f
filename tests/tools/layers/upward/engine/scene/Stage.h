#pragma once

#include "engine/object/Thing.h"
