# Writes the manifest, the page and the service worker of a finished build into the site folder.
#
# Every file the site serves carries in its address a version: the first digits of a digest of
# its own bytes. A rebuild that changes nothing gives the same addresses (a returning player
# downloads nothing again), and a file that changed gets a new one, while the others keep theirs
# (and stay in the player's caches). The build id names the whole site: a digest of every served
# file's name and version and of the page's and the worker's sources, from which the page and the
# worker are written. Same bytes, same id; any changed byte, a new id.
#
# Variables: SITE (the site folder, with the program, its packages and icons), WEB_SRC (the web/
# source folder), APP_ID (the game's application id), SCREENSHOTS (a folder that may hold
# screenshot-narrow.png and screenshot-wide.png, made by the screen tests; may be empty), SERVED
# (optional: the names of the program's and the packages' files, between commas).

# A file an older build left in the folder (a package it had and this one has not) would be
# listed and kept offline for nothing: with SERVED given, every other file goes.
if(SERVED)
  string(REPLACE "," ";" served_files "${SERVED}")
  file(GLOB present RELATIVE ${SITE} ${SITE}/*)
  foreach(name IN LISTS present)
    list(FIND served_files ${name} at)
    if(NOT IS_DIRECTORY ${SITE}/${name} AND at LESS 0 AND NOT name MATCHES
       "^(index\\.html|sw\\.js|build-id\\.txt|manifest\\.webmanifest|screenshot-.*\\.png)$")
      file(REMOVE ${SITE}/${name})
    endif()
  endforeach()
endif()

# The screenshots the install sheet shows: copied in when the screen tests made them, else none
# (a site never lists a picture it does not have).
set(screenshots "")
foreach(form_factor narrow wide)
  set(name screenshot-${form_factor}.png)
  if(SCREENSHOTS AND EXISTS ${SCREENSHOTS}/${name})
    configure_file(${SCREENSHOTS}/${name} ${SITE}/${name} COPYONLY)
    # A PNG's width and height are the two big-endian words at byte 16.
    file(READ ${SITE}/${name} header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING ${header} 0 8 width_hex)
    string(SUBSTRING ${header} 8 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(form_factor STREQUAL narrow)
      set(label "A board in play on a phone")
    else()
      set(label "A board in play on a wide screen")
    endif()
    if(screenshots)
      string(APPEND screenshots ",\n")
    endif()
    string(APPEND screenshots "    {\"src\": \"${name}\", \"sizes\": \"${width}x${height}\", "
           "\"type\": \"image/png\", \"form_factor\": \"${form_factor}\", \"label\": \"${label}\"}")
  else()
    file(REMOVE ${SITE}/${name})
  endif()
endforeach()
if(screenshots)
  set(SCREENSHOTS ",\n  \"screenshots\": [\n${screenshots}\n  ]")
else()
  set(SCREENSHOTS "")
endif()
configure_file(${WEB_SRC}/manifest.webmanifest.in ${SITE}/manifest.webmanifest @ONLY)

# Every served file but the page and the worker, which are written from the others below.
file(GLOB served RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM served index.html sw.js build-id.txt)
list(SORT served)
set(listing "")
set(versions "")
set(kept "")
foreach(name IN LISTS served)
  if(IS_DIRECTORY ${SITE}/${name})
    continue()
  endif()
  file(SHA256 ${SITE}/${name} digest)
  string(SUBSTRING ${digest} 0 12 version)
  string(APPEND listing "${name} ${version}\n")
  if(versions)
    string(APPEND versions ",")
  endif()
  string(APPEND versions "\n    '${name}': '${version}'")
  # What offline play needs: everything but the install sheet's screenshots.
  if(NOT name MATCHES "^screenshot-")
    string(APPEND kept "\n  '${name}?v=${version}',")
  endif()
  string(MAKE_C_IDENTIFIER "VERSION_${name}" variable)
  set(${variable} ${version})
endforeach()
file(SHA256 ${WEB_SRC}/index.html.in page_digest)
file(SHA256 ${WEB_SRC}/sw.js.in worker_digest)
string(SHA256 build_digest "${listing}page ${page_digest}\nworker ${worker_digest}\n")
string(SUBSTRING ${build_digest} 0 12 BUILD_ID)
set(FILE_VERSIONS "{${versions}\n  }")
set(KEPT_FILES "${kept}")
set(JS_VERSION ${VERSION_twinpath_js})
configure_file(${WEB_SRC}/index.html.in ${SITE}/index.html @ONLY)
configure_file(${WEB_SRC}/sw.js.in ${SITE}/sw.js @ONLY)
file(WRITE ${SITE}/build-id.txt "${BUILD_ID}\n")
