#include "engine/mid/mid.h"
#include "engine/low/low.h"
