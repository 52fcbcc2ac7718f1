// Debian's stb is headers only here (natively the engine links libstb): the
// browser build compiles the picture-header reader itself, for PNG and JPEG,
// and the PNG writer.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
// Screenshots (the automation's `screenshot` command) are encoded by stb too.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
