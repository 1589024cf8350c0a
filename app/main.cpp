#include "engine/core/core.h"
int main() { sb::Engine e(1); e.Frame(1.0 / 60); return 0; }
