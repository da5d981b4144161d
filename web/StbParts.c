/* The stb parts the web build links: natively they come from Debian's libstb, which is built
   for the host only. The font rasteriser and the sprites' PNG reader compile, static, inside
   their own users. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
