# What the build records so that tools/deps/check_deps.py can prove that every system file it
# uses comes from a package tools/ensure-deps.sh installs. The compilers already write one
# dependency file per object (the headers it read); here the linker is asked for one per program
# (the libraries it read), and the programs the tests run are listed in <build>/deps/tools.txt.
set(TP_DEPS_DIR ${CMAKE_BINARY_DIR}/deps)
file(MAKE_DIRECTORY ${TP_DEPS_DIR}/link)

if(NOT EMSCRIPTEN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "LINKER:--dependency-file=${TP_DEPS_DIR}/link/probe.d" TP_LINKER_WRITES_DEPS)
  if(TP_LINKER_WRITES_DEPS)
    add_link_options("LINKER:--dependency-file=${TP_DEPS_DIR}/link/$<TARGET_PROPERTY:NAME>.d")
  endif()
endif()

# Programs that tests run, by name (looked up on PATH, as the tests' scripts do) or by full path.
function(tp_test_tools)
  foreach(tool ${ARGN})
    if(IS_ABSOLUTE "${tool}")
      set(found "${tool}")
    else()
      string(MAKE_C_IDENTIFIER "TP_TOOL_${tool}" var)
      find_program(${var} "${tool}")
      set(found "${${var}}")
      if(NOT found)
        set(found "")
      endif()
    endif()
    set_property(GLOBAL APPEND PROPERTY TP_TEST_TOOLS "${tool}\t${found}")
  endforeach()
endfunction()

# Called last: the build's own tools, then every tool the tests named.
function(tp_write_dependency_records)
  tp_test_tools(${CMAKE_COMMAND} ${CMAKE_CTEST_COMMAND} ${CMAKE_MAKE_PROGRAM}
                ${CMAKE_CXX_COMPILER} ${CMAKE_C_COMPILER})
  get_property(tools GLOBAL PROPERTY TP_TEST_TOOLS)
  list(REMOVE_DUPLICATES tools)
  string(JOIN "\n" text ${tools})
  file(WRITE ${TP_DEPS_DIR}/tools.txt "${text}\n")
endfunction()
