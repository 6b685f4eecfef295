#pragma once

// What the fuzz targets share: a broken promise is a finding, and every run of an input sees the
// same time zone and locale, so a finding replays as it was found.

namespace vfuzz {

// Aborts with what failed when holds is false; libFuzzer keeps the input as a crash.
void expect(bool holds, const char *what);

// Europe/Berlin and American English. Called once, from the LLVMFuzzerInitialize that every
// target gets from fuzz_support.cpp.
void pinEnvironment();

}  // namespace vfuzz
