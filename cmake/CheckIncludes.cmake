# The include check of one module, run as a build step (cmake -P) before the module compiles:
#   cmake -DROOT=<source root> -DRULES=<rules file> [-DSTAMP=<file touched when all is well>] -P CheckIncludes.cmake
# The rules file (written by quill_add_include_checks in cmake/Modules.cmake) sets MODULE, DIRS (its folders
# under ROOT), DEPS (what it declares), REACH (the folders of its own and of everything it depends on) and
# OWNERS ("folder=module" for every module of the build).
#
# Every `#include "a/b.h"` in the module's headers and sources that names a file in a module's folder
# (src/a/b.h) must name one in REACH. Each one that does not is reported as
#   <file>:<line>: #include "<path>" reaches into <owner>, which <module> does not depend on ...
# and the step fails, so the module is not built. Includes that name no module's folder (a tool's own
# header, a system header) are not the check's business.
if(NOT ROOT OR NOT RULES)
  message(FATAL_ERROR "usage: cmake -DROOT=DIR -DRULES=FILE [-DSTAMP=FILE] -P CheckIncludes.cmake")
endif()
include(${RULES})

# The module owning src/<path>, by the longest folder that holds it; empty when none does.
function(owner_of path out)
  set(best "")
  set(best_length 0)
  foreach(entry ${OWNERS})
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} dir)
    math(EXPR after "${eq} + 1")
    string(SUBSTRING "${entry}" ${after} -1 module)
    string(LENGTH "${dir}" length)
    string(FIND "src/${path}" "${dir}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best "${module}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(reached path out)
  set(yes FALSE)
  foreach(dir ${REACH})
    string(FIND "src/${path}" "${dir}/" at)
    if(at EQUAL 0)
      set(yes TRUE)
    endif()
  endforeach()
  set(${out} ${yes} PARENT_SCOPE)
endfunction()

set(files)
foreach(dir ${DIRS})
  file(GLOB_RECURSE found ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  list(APPEND files ${found})
endforeach()
list(SORT files)

set(refused)
foreach(file ${files})
  # One list element per line: the characters a CMake list treats specially are blanked first.
  file(READ ${file} text)
  string(REGEX REPLACE "[][;\\]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(path "${CMAKE_MATCH_1}")
      owner_of("${path}" owner)
      if(owner AND NOT owner STREQUAL MODULE)
        reached("${path}" ok)
        if(NOT ok)
          file(RELATIVE_PATH shown ${ROOT} ${file})
          if(DEPS)
            string(REPLACE ";" ", " declared "${DEPS}")
          else()
            set(declared "nothing")
          endif()
          string(APPEND refused "${shown}:${number}: #include \"${path}\" reaches into ${owner}, which "
            "${MODULE} does not depend on; ${MODULE} may include its own folders and those of what it "
            "depends on (it declares ${declared}). Move the call behind an event, or declare the "
            "dependency where ${MODULE} is made (a module depends only on modules made before it, so no "
            "circle can form).\n")
        endif()
      endif()
    endif()
  endforeach()
endforeach()

if(refused)
  message(FATAL_ERROR "include check of ${MODULE} failed:\n${refused}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
