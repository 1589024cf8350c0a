// through sb_mid, sb_low is reached too
#include "engine/high/high.h"
#include "engine/low/low.h"
#include <vector>
