// The web build's one home for the implementations of the installed header-only libraries (on
// the desktop they come prebuilt in Debian's libstb and libtinygltf).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
// stb's implementations are in already: tinygltf includes its headers again for the declarations.
#undef STB_IMAGE_IMPLEMENTATION
#undef STB_IMAGE_WRITE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

// Last: the Ogg decoder leaves short macro names behind.
#include <stb_vorbis.h>
