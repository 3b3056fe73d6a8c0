# Makes a package's loader script the same for the same data. The packager writes a random
# "package_uuid" into it (read only by a preload cache that this build does not use), so two builds
# of the same files would give two scripts, two digests and two addresses of a file that did not
# change; here it becomes one made from the data's own digest.
# Variables: JS (the loader script, rewritten in place), DATA (its package).
file(SHA256 ${DATA} digest)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" uuid
       ${digest})
file(READ ${JS} text)
string(REGEX REPLACE "\"package_uuid\": *\"[0-9a-fA-F-]+\"" "\"package_uuid\":\"${uuid}\"" stable
       "${text}")
if(NOT stable STREQUAL text)
  file(WRITE ${JS} "${stable}")
endif()
