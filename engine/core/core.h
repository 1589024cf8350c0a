// The core's contract: objects and components, weak handles, scenes, time, tasks, tweens,
// random, math, log and trace. Everything above the core includes only this header.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/task.h"
#include "engine/core/trace.h"
#include "engine/core/tween.h"
#include "engine/core/input_events.h"
