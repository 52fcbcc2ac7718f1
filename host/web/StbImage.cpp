// Debian's stb is headers only here (natively the engine links libstb): the
// browser build compiles the picture-header reader itself, for PNG and JPEG.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
