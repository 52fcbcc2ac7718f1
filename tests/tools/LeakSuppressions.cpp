// The test executable rasterises text too.
#include "tools/assetc/LeakSuppressions.h"
