# Writes the page and the service worker of a finished build into the site folder. The build id
# is a digest of the program and its data, so every change of either gives new file URLs.
# Variables: SITE (folder with twinpath.js/.wasm/.data and twinpath-more.js/.data), WEB_SRC (the web/ source folder).
file(SHA256 ${SITE}/twinpath.wasm wasm_hash)
file(SHA256 ${SITE}/twinpath.data data_hash)
file(SHA256 ${SITE}/twinpath.js js_hash)
file(SHA256 ${SITE}/twinpath-more.data more_data_hash)
file(SHA256 ${SITE}/twinpath-more.js more_js_hash)
file(SHA256 ${WEB_SRC}/index.html.in page_hash)
file(SHA256 ${WEB_SRC}/sw.js.in worker_hash)
file(SHA256 ${WEB_SRC}/manifest.webmanifest manifest_hash)
string(SHA256 build_hash "${wasm_hash}${data_hash}${js_hash}${more_data_hash}${more_js_hash}${page_hash}${worker_hash}${manifest_hash}")
string(SUBSTRING ${build_hash} 0 12 BUILD_ID)
configure_file(${WEB_SRC}/index.html.in ${SITE}/index.html @ONLY)
configure_file(${WEB_SRC}/sw.js.in ${SITE}/sw.js @ONLY)
configure_file(${WEB_SRC}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
file(WRITE ${SITE}/build-id.txt "${BUILD_ID}\n")
