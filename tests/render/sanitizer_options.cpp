// The GL driver (Mesa) keeps small allocations for the life of the process and is unloaded
// before the leak check runs, so its frames cannot even be named for a suppression. Leak
// checking is therefore off for this test binary only; address and undefined-behaviour checks
// stay on.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
