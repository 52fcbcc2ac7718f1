#pragma once
// Fontconfig keeps its font cache until the process ends; the leak checker of
// sanitizer builds would call that a leak. Each executable that rasterises text
// includes this header once, in the file with main().

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
