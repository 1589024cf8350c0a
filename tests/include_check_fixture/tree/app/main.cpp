#include "engine/high/high.h"
#include "tests/helpers.h"  // under no library folder: not checked
  #  include "engine/low/low.h"
// planted: a header from inside a module, from outside its folder
#include "engine/low/low_internal.h"
