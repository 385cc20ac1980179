# What the desktop, web and Arm builds share: how a module is made from its folders, how header-only
# libraries from Debian's packages are offered to a cross compiler, where a Debian source package was
# unpacked, the libraries a cross build compiles from Debian's sources, and how the recognizer and its
# tests are compiled. Included by the top-level CMakeLists.txt (and through it
# cmake/Web.cmake) and by tests/arm/CMakeLists.txt.
include_guard(GLOBAL)

get_filename_component(QUILL_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
# Where the modules' folders are: the repository, unless a project of its own (a test's) says otherwise.
if(NOT QUILL_MODULE_ROOT)
  set(QUILL_MODULE_ROOT ${QUILL_ROOT})
endif()
set(QUILL_WARNINGS -Wall -Wextra -Wpedantic)
include(${CMAKE_CURRENT_LIST_DIR}/Version.cmake)

# quill_version: QuillVersion.h with QUILL_VERSION, the project's version (cmake/Version.cmake), for every
# program's --version. Generated into the build tree, rewritten only when the version changes.
function(quill_version_header)
  if(TARGET quill_version)
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/generated)
  file(CONFIGURE OUTPUT ${dir}/QuillVersion.h @ONLY CONTENT [=[
#pragma once
// Generated from cmake/Version.cmake; do not edit.
#define QUILL_VERSION "@QUILL_VERSION@"
]=])
  add_library(quill_version INTERFACE)
  target_include_directories(quill_version INTERFACE ${dir})
endfunction()

# A module's sources compile eight to a unit: the headers they share (the JSON reader above all) are
# read and instantiated once per unit instead of once per file, which halves a clean build's work.
# QUILL_UNITY_BUILD=OFF compiles file by file. A module whose files must stay apart sets its
# UNITY_BUILD property off again.
option(QUILL_UNITY_BUILD "Compile each module's sources eight to a unit" ON)
function(quill_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${QUILL_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 8)
  if(QUILL_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Inside a unit every file reads as a header to GCC, so a file's own types that use its anonymous
    # namespace look like a header's that would differ from file to file; they are not.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Every module is the set of sources in its folders; adding a file needs no CMake edit. A module may
# depend only on targets defined before it, so the modules cannot form a circle. With CHECK_INCLUDES the
# build refuses a file of the module that includes a header of a module it does not depend on (directly
# or through its dependencies): see quill_check_includes below.
function(quill_module name)
  cmake_parse_arguments(M "CHECK_INCLUDES" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${M_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${QUILL_MODULE_ROOT}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  foreach(dep ${M_DEPS})
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "module ${name} depends on ${dep}, which is not defined before it: a module "
        "depends only on modules above it in the build files, so no circle can form")
    endif()
  endforeach()
  add_library(${name} STATIC ${srcs} ${QUILL_ROOT}/cmake/empty.cpp)
  quill_unity(${name})
  target_include_directories(${name} PUBLIC ${QUILL_MODULE_ROOT}/src)
  target_compile_options(${name} PRIVATE ${QUILL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY QUILL_MODULES ${name})
  set_property(GLOBAL PROPERTY QUILL_MODULE_DIRS_${name} ${M_DIRS})
  set_property(GLOBAL PROPERTY QUILL_MODULE_DEPS_${name} ${M_DEPS})
  if(M_CHECK_INCLUDES)
    set_property(GLOBAL APPEND PROPERTY QUILL_CHECKED_MODULES ${name})
    get_property(deferred GLOBAL PROPERTY QUILL_INCLUDE_CHECKS_DEFERRED)
    if(NOT deferred)
      # Every module must be known before a check can say whose folder an include reaches into.
      set_property(GLOBAL PROPERTY QUILL_INCLUDE_CHECKS_DEFERRED ON)
      cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quill_add_include_checks)
    endif()
  endif()
endfunction()

# The folders a module may include from: its own and those of every module it depends on, directly or
# through them.
function(quill_module_reach name out)
  set(reach)
  set(todo ${name})
  set(seen)
  while(todo)
    list(POP_FRONT todo m)
    if(m IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${m})
    get_property(dirs GLOBAL PROPERTY QUILL_MODULE_DIRS_${m})
    get_property(deps GLOBAL PROPERTY QUILL_MODULE_DEPS_${m})
    list(APPEND reach ${dirs})
    list(APPEND todo ${deps})
  endwhile()
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# The include check of every module made with CHECK_INCLUDES: a build step before the module compiles,
# run again whenever one of its files changes (cmake/CheckIncludes.cmake does the reading). The rules
# are written into the build tree; `quill_include_rules` lists them for the test that checks the whole
# tree.
function(quill_add_include_checks)
  get_property(modules GLOBAL PROPERTY QUILL_MODULES)
  get_property(checked GLOBAL PROPERTY QUILL_CHECKED_MODULES)
  set(owners)
  foreach(m ${modules})
    get_property(dirs GLOBAL PROPERTY QUILL_MODULE_DIRS_${m})
    foreach(d ${dirs})
      list(APPEND owners "${d}=${m}")
    endforeach()
  endforeach()
  set(rules_dir ${CMAKE_BINARY_DIR}/include-rules)
  set(all_rules)
  foreach(m ${checked})
    get_property(dirs GLOBAL PROPERTY QUILL_MODULE_DIRS_${m})
    get_property(deps GLOBAL PROPERTY QUILL_MODULE_DEPS_${m})
    quill_module_reach(${m} reach)
    set(rules ${rules_dir}/${m}.cmake)
    file(CONFIGURE OUTPUT ${rules} @ONLY CONTENT [=[
set(MODULE "@m@")
set(DIRS "@dirs@")
set(DEPS "@deps@")
set(REACH "@reach@")
set(OWNERS "@owners@")
]=])
    list(APPEND all_rules ${rules})
    set(files)
    foreach(d ${dirs})
      file(GLOB_RECURSE f CONFIGURE_DEPENDS ${QUILL_MODULE_ROOT}/${d}/*.h ${QUILL_MODULE_ROOT}/${d}/*.cpp)
      list(APPEND files ${f})
    endforeach()
    set(stamp ${rules_dir}/${m}.checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DROOT=${QUILL_MODULE_ROOT} -DRULES=${rules} -DSTAMP=${stamp}
              -P ${QUILL_ROOT}/cmake/CheckIncludes.cmake
      DEPENDS ${QUILL_ROOT}/cmake/CheckIncludes.cmake ${rules} ${files}
      COMMENT "Checking the includes of ${m}" VERBATIM)
    add_custom_target(${m}_includes DEPENDS ${stamp})
    add_dependencies(${m} ${m}_includes)
  endforeach()
  set_property(GLOBAL PROPERTY QUILL_INCLUDE_RULES ${all_rules})
  string(REPLACE ";" "\n" all_lines "${all_rules}")
  file(CONFIGURE OUTPUT ${rules_dir}/all.txt @ONLY CONTENT "@all_lines@\n")
endfunction()

# Header-only libraries of this machine's /usr/include for a cross compiler: each folder is linked on
# its own into the build tree, so the machine's C library headers never shadow the target's. Makes
# glm::glm and nlohmann_json::nlohmann_json; other folders are only linked (their targets are the
# caller's). `setup` names the script that installs what is missing.
function(quill_cross_headers setup)
  set(dir ${CMAKE_BINARY_DIR}/sysdeps/include)
  file(MAKE_DIRECTORY ${dir})
  foreach(lib ${ARGN})
    if(NOT EXISTS /usr/include/${lib})
      message(FATAL_ERROR "/usr/include/${lib} is missing: run ${setup}")
    endif()
    file(CREATE_LINK /usr/include/${lib} ${dir}/${lib} SYMBOLIC)
  endforeach()
  add_library(glm::glm INTERFACE IMPORTED)
  target_include_directories(glm::glm SYSTEM INTERFACE ${dir})
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${dir})
  set(QUILL_CROSS_HEADERS ${dir} PARENT_SCOPE)
endfunction()

# The newest unpacked source of a Debian package (scripts/debian-source.sh) under `deps`, checked to
# hold `file`, in `out`.
function(quill_debian_source package file deps setup out)
  file(GLOB dirs ${deps}/${package}-*)
  list(SORT dirs)
  list(POP_BACK dirs dir)
  if(NOT dir OR NOT EXISTS ${dir}/${file})
    message(FATAL_ERROR "${package}'s source is missing in ${deps}: run ${setup}")
  endif()
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# pugixml compiled from its unpacked Debian source under `deps`, as the static library `name`.
function(quill_cross_pugixml name deps setup)
  quill_debian_source(pugixml src/pugixml.cpp ${deps} ${setup} dir)
  add_library(${name} STATIC ${dir}/src/pugixml.cpp)
  target_include_directories(${name} SYSTEM PUBLIC ${dir}/src)
endfunction()

# googletest with its main, compiled from Debian's copy in /usr/src (googletest package) as the static
# library `name`; no threads, which neither cross target's tests need.
function(quill_cross_gtest name setup)
  set(gtest_root /usr/src/googletest/googletest)
  if(NOT EXISTS ${gtest_root}/src/gtest-all.cc)
    message(FATAL_ERROR "${gtest_root} is missing (googletest): run ${setup}")
  endif()
  add_library(${name} STATIC ${gtest_root}/src/gtest-all.cc ${gtest_root}/src/gtest_main.cc)
  target_include_directories(${name} SYSTEM PUBLIC ${gtest_root}/include PRIVATE ${gtest_root})
  target_compile_definitions(${name} PUBLIC GTEST_HAS_PTHREAD=0)
endfunction()

# The point-cloud recognizer stands alone so tools and benchmarks need nothing else. Scores are compared
# bit for bit across paths and machines: no fused multiply-adds anywhere in it. With `hwy` (a Highway
# target) its SIMD kernels are built; without it the plain C++ kernel runs.
function(quill_recognizer_module pugixml hwy)
  quill_module(quill_recognizer DIRS src/platform/recognizer DEPS ${pugixml})
  # Highway's kernels compile their file once per target by including it again: each file stays whole.
  set_target_properties(quill_recognizer PROPERTIES UNITY_BUILD OFF)
  target_compile_options(quill_recognizer PRIVATE -ffp-contract=off)
  if(hwy)
    target_link_libraries(quill_recognizer PRIVATE ${hwy})
    target_compile_definitions(quill_recognizer PRIVATE QUILL_RECOGNIZER_SIMD)
  endif()
endfunction()

# The recognizer's test program, test_platform_recognizer, linked with `gtest` (a googletest with its
# main). EXCLUDE drops the sources a regular expression matches; EXPECTED_BEST names the kernel the
# build's target must pick (left out where it depends on the CPU the tests run on).
function(quill_recognizer_tests gtest)
  cmake_parse_arguments(T "" "EXCLUDE;EXPECTED_BEST" "" ${ARGN})
  set(dir ${QUILL_ROOT}/tests/platform/recognizer)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(T_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${T_EXCLUDE}")
  endif()
  add_executable(test_platform_recognizer ${srcs})
  target_compile_options(test_platform_recognizer PRIVATE ${QUILL_WARNINGS})
  target_link_libraries(test_platform_recognizer PRIVATE quill_recognizer nlohmann_json::nlohmann_json ${gtest})
  target_compile_definitions(test_platform_recognizer PRIVATE
    RECOGNIZER_TEST_DATA_DIR="${dir}/data"
    QUILL_TEST_DATA_DIR="${QUILL_ROOT}/tests/data")
  if(T_EXPECTED_BEST)
    target_compile_definitions(test_platform_recognizer PRIVATE QUILL_EXPECTED_BEST_PATH="${T_EXPECTED_BEST}")
  endif()
endfunction()
