// The one translation unit of the tests that compiles stb_image, for reading the built pictures.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
