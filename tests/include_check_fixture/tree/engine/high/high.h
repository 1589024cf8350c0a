#pragma once
#include "engine/mid/mid.h"
