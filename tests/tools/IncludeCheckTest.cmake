# The include check, end to end (cmake -P, run by ctest):
#  1. a small game made with our modules (include-check/) builds;
#  2. a dialogue file that includes a flow header makes the build fail, with a line naming the file, the
#     include and the rule, and nothing of dialogue is compiled;
#  3. with the include gone the build passes again (the check runs again when a file changes);
#  4. every checked module of the real tree passes (the rules its build wrote, RULES_LIST).
# Variables: FIXTURE (the fixture's folder), WORK (a scratch folder), ROOT and RULES_LIST (the real tree).
foreach(v FIXTURE WORK ROOT RULES_LIST)
  if(NOT ${v})
    message(FATAL_ERROR "IncludeCheckTest.cmake needs -D${v}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/src)
# The copy must find cmake/Modules.cmake where the fixture does.
file(READ ${WORK}/src/CMakeLists.txt lists)
string(REPLACE "\${CMAKE_CURRENT_SOURCE_DIR}/../../../cmake" "${ROOT}/cmake" lists "${lists}")
file(WRITE ${WORK}/src/CMakeLists.txt "${lists}")

function(build expect_ok out)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build RESULT_VARIABLE code
                  OUTPUT_VARIABLE text ERROR_VARIABLE text)
  if(expect_ok AND NOT code EQUAL 0)
    message(FATAL_ERROR "the fixture should build:\n${text}")
  elseif(NOT expect_ok AND code EQUAL 0)
    message(FATAL_ERROR "the fixture built with a dialogue file including a flow header:\n${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/src -B ${WORK}/build -G Ninja
                RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the fixture does not configure:\n${text}")
endif()
build(TRUE text)

set(panel ${WORK}/src/src/dialogue/Panel.cpp)
set(object ${WORK}/build/CMakeFiles/fixture_dialogue.dir/src/dialogue/Panel.cpp.o)
if(NOT EXISTS ${object})
  message(FATAL_ERROR "the fixture's dialogue object is not where this test looks: ${object}")
endif()
file(REMOVE ${object})
file(READ ${panel} clean)
file(WRITE ${panel} "#include \"flow/Level.h\"\n${clean}")
build(FALSE text)
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${text}")
string(CONCAT expected "src/dialogue/Panel.cpp:1: #include \"flow/Level.h\" reaches into fixture_flow, which "
             "fixture_dialogue does not depend on; fixture_dialogue may include its own folders and those "
             "of what it depends on (it declares fixture_base).")
string(FIND "${flat}" "${expected}" at)
if(at LESS 0)
  message(FATAL_ERROR "the refusal does not say what it should (${expected}):\n${text}")
endif()
if(EXISTS ${object})
  message(FATAL_ERROR "the refused file was compiled anyway")
endif()

file(WRITE ${panel} "${clean}")
build(TRUE text)

file(STRINGS ${RULES_LIST} rules)
if(NOT rules)
  message(FATAL_ERROR "${RULES_LIST} lists no checked module")
endif()
foreach(r ${rules})
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -DRULES=${r} -P ${ROOT}/cmake/CheckIncludes.cmake
                  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the real tree fails its include check:\n${text}")
  endif()
endforeach()
list(LENGTH rules n)
message(STATUS "include check: the fixture is refused as it should be; ${n} modules of the tree pass")
