#pragma once
#include "engine/low/low.h"
// planted, in a header no target lists: the middle reaching up
#include "engine/high/high.h"
