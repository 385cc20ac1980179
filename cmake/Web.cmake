# The web build (Debian's emscripten, through the "web" preset): the desktop build's libraries under the
# same target names. The header-only ones come from Debian's packages, each folder linked on its own so
# the host's C library headers never shadow emscripten's; pugixml is compiled from Debian's source
# package (scripts/web-setup.sh fetches it). Nothing is downloaded here.
set(QUILL_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(QUILL_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# C++ exceptions carry content errors to the top level; the browser's own wasm exceptions cost nothing
# until thrown. The experimental coroutine header is the one this toolchain has (platform/core/Coroutine.h).
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

quill_cross_headers(scripts/setup.sh glm nlohmann stb)
set(sysdeps ${QUILL_CROSS_HEADERS})
# Highway for the recognizer's SIMD kernel: header-only here (WebAssembly has no run-time target
# choice, so nothing of libhwy's dispatch is needed), the same headers as the desktop build. The
# kernel is built for 128-bit WebAssembly SIMD, so the page needs a browser with it (every current
# one). The config file lets the recognizer's find_package(hwy) find this target.
if(NOT EXISTS /usr/include/hwy/highway.h)
  message(FATAL_ERROR "/usr/include/hwy is missing (libhwy-dev): run scripts/setup.sh")
endif()
file(CREATE_LINK /usr/include/hwy ${sysdeps}/hwy SYMBOLIC)
set(hwy_config ${CMAKE_BINARY_DIR}/sysdeps/hwy-config)
file(WRITE ${hwy_config}/hwyConfig.cmake.in
  "if(NOT TARGET hwy::hwy)\n"
  "  add_library(hwy::hwy INTERFACE IMPORTED)\n"
  "  target_include_directories(hwy::hwy SYSTEM INTERFACE ${sysdeps})\n"
  "  target_compile_options(hwy::hwy INTERFACE -msimd128)\n"
  "endif()\n")
configure_file(${hwy_config}/hwyConfig.cmake.in ${hwy_config}/hwyConfig.cmake COPYONLY)
set(hwy_DIR ${hwy_config} CACHE PATH "Highway for the web build" FORCE)

# Debian's libstb is a compiled library; the page compiles the same headers' implementations.
set(stb_impl ${CMAKE_BINARY_DIR}/sysdeps/stb_impl.c)
file(WRITE ${stb_impl}.in
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb/stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb/stb_image_write.h>\n"
  "#define STB_RECT_PACK_IMPLEMENTATION\n#include <stb/stb_rect_pack.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb/stb_truetype.h>\n")
configure_file(${stb_impl}.in ${stb_impl} COPYONLY)
add_library(stb_web STATIC ${stb_impl})
target_include_directories(stb_web SYSTEM PUBLIC ${sysdeps} /usr/include/stb)
add_library(PkgConfig::STB ALIAS stb_web)

quill_cross_pugixml(pugixml_web ${PROJECT_SOURCE_DIR}/build/web-deps scripts/web-setup.sh)
add_library(pugixml::pugixml ALIAS pugixml_web)

# The page: build/web/index.html with its script, WebAssembly and packaged content (the content folder
# and the font the desktop build finds on the system, at the same paths inside the page's file system).
function(quill_web_page)
  set(out ${PROJECT_SOURCE_DIR}/build/web)
  # The desktop build's render host (linked in: the page loads no modules), with the web main loop
  # instead of main.cpp.
  file(GLOB web_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/*.cpp)
  add_executable(game ${web_srcs})
  target_compile_options(game PRIVATE ${QUILL_WARNINGS})
  target_link_libraries(game PRIVATE quill_boot quill_gles)
  target_compile_definitions(game PRIVATE QUILL_CONTENT_DIR="/content")
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set(shell ${PROJECT_SOURCE_DIR}/src/app/web/shell.html)
  set_target_properties(game PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${out})
  target_link_options(game PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 -sEXPORTED_RUNTIME_METHODS=[ccall]
    --shell-file ${shell}
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${font}@${font}")
  # Content changes repackage the page.
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
  set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${shell} ${content_files})
endfunction()

# Programs for node rather than the browser, reading and writing the real file system: gesture-tool
# (its bench times the WebAssembly classifier on the same drawing files as the desktop one) and the
# recognizer's tests, so that the kernels the page runs are checked against the plain path there.
# Googletest is compiled from Debian's source (googletest package), like pugixml.
function(quill_web_node_programs)
  # Synchronous start: this emscripten's asynchronous one would fetch() the .wasm by its file path,
  # which node's own fetch refuses.
  set(node_options -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/gesture-tool ${CMAKE_BINARY_DIR}/tools/gesture-tool)
  target_link_options(gesture-tool PRIVATE ${node_options})
  set_target_properties(gesture-tool PROPERTIES SUFFIX ".js")

  quill_cross_gtest(gtest_web scripts/setup.sh)
  # The recognizer's tests but the one that compares number parsing with std::from_chars for floats,
  # which this libc++ lacks.
  quill_recognizer_tests(gtest_web EXCLUDE "/DecimalTextTest\\.cpp$" EXPECTED_BEST WASM)
  target_link_options(test_platform_recognizer PRIVATE ${node_options})
  set_target_properties(test_platform_recognizer PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()
