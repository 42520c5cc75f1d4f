// StbImplementations.cpp -- the font rasteriser and PNG writer compiled in, for the browser (the desktop links Debian's libstb).
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
