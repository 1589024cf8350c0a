// the lowest layer
#pragma once
