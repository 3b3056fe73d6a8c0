# The table of layers (tools/layers.txt), read once for the whole build: what each folder's
# library links, and what tools/check_layers.py holds every include to.
#
#   TP_LAYER_FOLDERS               every folder of the table, in its order
#   TP_LAYER_KIND_<folder>         engine, backend, game or program
#   TP_LAYER_LIBRARY_<folder>      the library that stands for the folder ("-": none)
#   TP_LAYER_USES_<folder>         the folders its files include
#   TP_GAME_LAYERS                 the folders of kind game, lowest first
#   tp_link_layer(TARGET FOLDER...)  links TARGET to the libraries of what the folders use
#   tp_check_layers()              the include check before anything compiles, and the link
#                                  programs (call once every library exists)
set(TP_LAYER_TABLE ${CMAKE_CURRENT_LIST_DIR}/layers.txt)
set(TP_LAYER_PYTHON /usr/bin/python3 CACHE FILEPATH "Python for the layer check")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TP_LAYER_TABLE})
set(TP_LAYER_FOLDERS)
set(TP_GAME_LAYERS)
file(STRINGS ${TP_LAYER_TABLE} layer_rows REGEX "^[ \t]*[^# \t]")
foreach(row IN LISTS layer_rows)
  string(REGEX REPLACE "#.*" "" row "${row}")
  string(STRIP "${row}" row)
  string(REGEX REPLACE "[ \t]+" ";" words "${row}")
  list(POP_FRONT words folder kind library)
  if(NOT words)
    message(FATAL_ERROR "${TP_LAYER_TABLE}: the row of ${folder} names no folder it uses (\"-\": none)")
  endif()
  if(words STREQUAL "-")
    set(words)
  endif()
  list(APPEND TP_LAYER_FOLDERS ${folder})
  set(TP_LAYER_KIND_${folder} ${kind})
  set(TP_LAYER_LIBRARY_${folder} ${library})
  set(TP_LAYER_USES_${folder} ${words})
  if(kind STREQUAL "game")
    list(APPEND TP_GAME_LAYERS ${folder})
  endif()
endforeach()

function(tp_link_layer target)
  set(libraries)
  foreach(folder IN LISTS ARGN)
    if(NOT DEFINED TP_LAYER_KIND_${folder})
      message(FATAL_ERROR "${folder} has no row in ${TP_LAYER_TABLE}")
    endif()
    foreach(used IN LISTS TP_LAYER_USES_${folder})
      set(library ${TP_LAYER_LIBRARY_${used}})
      if(NOT library STREQUAL "-" AND NOT library STREQUAL target)
        list(APPEND libraries ${library})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${libraries})
  elseif(type STREQUAL "EXECUTABLE")
    target_link_libraries(${target} PRIVATE ${libraries})
  else()
    target_link_libraries(${target} PUBLIC ${libraries})
  endif()
endfunction()

# 1. Includes: tools/check_layers.py reads every source of the table's folders before anything
#    compiles and fails the build, naming the file and the line, on an include of a folder that
#    the file's folder does not use in the table (and on a use the table lists that no file has).
# 2. Links: each game library is linked whole into a small program with nothing but the
#    libraries its row names, so a call into a folder it does not use fails to link even where no
#    include shows it.
function(tp_check_layers)
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  set(sources)
  set(roots)
  foreach(folder IN LISTS TP_LAYER_FOLDERS)
    string(REGEX REPLACE "/.*" "" root ${folder})
    list(APPEND roots ${root})
  endforeach()
  list(REMOVE_DUPLICATES roots)
  foreach(root IN LISTS roots)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${root}/*.h
         ${CMAKE_SOURCE_DIR}/${root}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${TP_LAYER_PYTHON} ${CMAKE_SOURCE_DIR}/tools/check_layers.py --root ${CMAKE_SOURCE_DIR}
            --table ${TP_LAYER_TABLE} --stamp ${stamp}
    DEPENDS ${sources} ${TP_LAYER_TABLE} ${CMAKE_SOURCE_DIR}/tools/check_layers.py
    COMMENT "Checking every include against the table of layers"
    VERBATIM)
  add_custom_target(tp_layers_checked DEPENDS ${stamp})
  add_dependencies(tp_platform tp_layers_checked)

  if(EMSCRIPTEN)
    return()
  endif()
  set(main ${CMAKE_BINARY_DIR}/layer_check_main.cpp)
  file(WRITE ${main} "int main() { return 0; }\n")
  foreach(layer IN LISTS TP_GAME_LAYERS)
    set(library ${TP_LAYER_LIBRARY_${layer}})
    get_target_property(type ${library} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()  # headers only: nothing to link
    endif()
    add_executable(tp_layer_${layer}_links ${main})
    target_link_libraries(tp_layer_${layer}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  endforeach()
endfunction()
