# Writes the site's service worker with a version made of the built files' contents.
set(digest "")
foreach(f index.html tavorinex.js tavorinex.wasm tavorinex.data)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND digest ${h})
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING ${digest} 0 16 SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
