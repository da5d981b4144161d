// The libFuzzer entry of one target; CMake names the target's function in TT_FUZZ_TARGET.
#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return TT_FUZZ_TARGET(data, size); }
