#include "engine/high/high.h"
#include "tests/helpers.h"  // under no library folder: not checked
  #  include "engine/low/low.h"
