#include "engine/low/low.h"
// planted: a lower layer reaching up
#include "engine/high/high.h"
