#include "engine/low/low.h"
#include "engine/low/low_internal.h"  // its own folder: fine
// planted: a lower layer reaching up
#include "engine/high/high.h"
