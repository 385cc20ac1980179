# Debian's libstb is compiled without the fuzzer's instrumentation, so a fuzz build compiles the same headers'
# implementations itself (as the web build does): reads inside stb_truetype and stb_image are then seen.
set(stb_impl ${CMAKE_BINARY_DIR}/stb_impl.c)
file(WRITE ${stb_impl}.in
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n"
  "#define STB_RECT_PACK_IMPLEMENTATION\n#include <stb/stb_rect_pack.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n")
configure_file(${stb_impl}.in ${stb_impl} COPYONLY)
add_library(stb_fuzz STATIC ${stb_impl})
target_include_directories(stb_fuzz SYSTEM PUBLIC /usr/include/stb)
add_library(PkgConfig::STB ALIAS stb_fuzz)
