#pragma once

#include "data/Record.h"
