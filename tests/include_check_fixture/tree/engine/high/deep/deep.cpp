// the deeper folder is its own library: sb_high's headers are not its own
#include "engine/high/deep/deep.h"
#include "engine/high/high.h"
