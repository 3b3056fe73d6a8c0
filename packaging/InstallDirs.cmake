# Where `make install` (cmake --install) and the package put the game, under the prefix: Debian's
# layout for games (the program in games/, its data in share/games/twinpath), the rest where
# GNUInstallDirs says (share/applications, share/metainfo, share/icons, share/man, share/doc).
include(GNUInstallDirs)
set(TP_INSTALL_GAMESDIR games CACHE STRING "Folder of the program, under the prefix")
set(TP_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/twinpath
    CACHE STRING "Folder of the game's pictures, sounds and font, under the prefix")

# The program finds its data from its own folder, whatever the prefix: the data folder as seen
# from the program's folder (../share/games/twinpath) is all it knows. (Two folders under the
# prefix stand in the same relation under any prefix.)
set(full)
foreach(dir ${TP_INSTALL_GAMESDIR} ${TP_INSTALL_GAMEDATADIR})
  if(NOT IS_ABSOLUTE "${dir}")
    set(dir "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
  list(APPEND full "${dir}")
endforeach()
list(GET full 0 program_dir)
list(GET full 1 data_dir)
file(RELATIVE_PATH TP_DATA_FROM_PROGRAM ${program_dir} ${data_dir})
