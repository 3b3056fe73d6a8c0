# Holds the game's layers to their direction (see TP_GAME_LAYERS in the top CMakeLists.txt).
#
# 1. Includes: tools/check_layers.py reads every source of the engine, the game and the programs
#    and fails the build, naming the file and the line, where one includes a layer above its own,
#    where a behaviour includes a backend, or where a shipped program includes a test stand-in.
# 2. Links: each game library is linked whole into a small program with nothing but the layers it
#    declares, so a call into a layer above fails to link even where no include shows it.
set(TP_LAYER_PYTHON /usr/bin/python3 CACHE FILEPATH "Python for the layer check")
set(layer_stamp ${CMAKE_BINARY_DIR}/layers.checked)
file(GLOB_RECURSE layer_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/platform/*.h ${CMAKE_SOURCE_DIR}/platform/*.cpp
     ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/app/*.cpp)
foreach(layer IN LISTS TP_GAME_LAYERS)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.h ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
  list(APPEND layer_sources ${found})
endforeach()
add_custom_command(
  OUTPUT ${layer_stamp}
  COMMAND ${TP_LAYER_PYTHON} ${CMAKE_SOURCE_DIR}/tools/check_layers.py --root ${CMAKE_SOURCE_DIR}
          --layers ${TP_GAME_LAYERS} --stamp ${layer_stamp}
  DEPENDS ${layer_sources} ${CMAKE_SOURCE_DIR}/tools/check_layers.py
  COMMENT "Checking the direction of every include"
  VERBATIM)
add_custom_target(tp_layers_checked DEPENDS ${layer_stamp})
add_dependencies(tp_platform tp_layers_checked)

if(NOT EMSCRIPTEN)
  set(layer_main ${CMAKE_BINARY_DIR}/layer_check_main.cpp)
  file(WRITE ${layer_main} "int main() { return 0; }\n")
  foreach(layer IN LISTS TP_GAME_LAYERS)
    if(NOT TARGET tp_${layer} OR layer STREQUAL "state")
      continue()
    endif()
    add_executable(tp_layer_${layer}_links ${layer_main})
    target_link_libraries(tp_layer_${layer}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tp_${layer}>")
  endforeach()
endif()
