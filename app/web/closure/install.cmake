# Installs the pinned Closure compiler from the lock file beside this script into DIR with npm ci,
# checks that it runs, and touches STAMP. Run by the web build (app/web/CMakeLists.txt) when the
# lock file changes.
# Usage: cmake -DNPM=npm -DDIR=folder -DSTAMP=file -P install.cmake
set(here ${CMAKE_CURRENT_LIST_DIR})
set(compiler ${DIR}/node_modules/google-closure-compiler-linux/compiler)
set(way_out "Configure the web build with -DTP_WEB_CLOSURE=OFF to make the page without it (its \
script is then about 10 KB larger to download).")
file(MAKE_DIRECTORY ${DIR})
file(COPY ${here}/package.json ${here}/package-lock.json ${here}/.npmrc DESTINATION ${DIR})
execute_process(COMMAND ${NPM} ci --no-audit --no-fund WORKING_DIRECTORY ${DIR}
                RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
  message(FATAL_ERROR "The Closure compiler the page's script is made smaller with could not be "
                      "installed (npm ci in ${DIR}):\n${said}\n${way_out}")
endif()
execute_process(COMMAND ${compiler} --version RESULT_VARIABLE failed OUTPUT_VARIABLE said
                ERROR_VARIABLE said)
if(failed OR NOT said MATCHES "Version: v20220104")
  message(FATAL_ERROR "The Closure compiler installed in ${DIR} does not run here:\n${said}\n${way_out}")
endif()
file(TOUCH ${STAMP})
