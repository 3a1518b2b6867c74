# The browser edition: the game alone, compiled by emscripten into build-web/site/ (the page, the script,
# the wasm, the packed assets, the manifest and the service worker). Configure with
#   emcmake cmake -S . -B build-web -DTAVORINEX_WEB=ON
set(SITE ${CMAKE_BINARY_DIR}/site)

# -O2 for size and speed alike; no debug information in what players download.
set(CMAKE_BUILD_TYPE Release)
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(WEB_PAGE ${CMAKE_SOURCE_DIR}/platform/web/page)

# Wasm SIMD carries the SSE2 block blends (emscripten translates the SSE2 intrinsics exactly).
add_compile_options(-msimd128 -msse2)

file(GLOB WEB_CORE_SOURCES CONFIGURE_DEPENDS
  app/*.cpp gfx/*.cpp pieces/*.cpp ui/*.cpp game/*.cpp screens/*.cpp platform/*.cpp platform/web/*.cpp)
# The browser decodes JPEG and PNG itself (platform/web/web_image_decoder.cpp).
list(FILTER WEB_CORE_SOURCES EXCLUDE REGEX "/platform/(jpeg|png)_decoder\\.cpp$")
add_executable(tavorinex ${WEB_CORE_SOURCES})
target_include_directories(tavorinex PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(tavorinex PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE} SUFFIX .js)

# Only the files the game reads are packed; the icons go beside the page.
file(GLOB WEB_ASSETS CONFIGURE_DEPENDS assets/*.bmp assets/*.bmpa assets/*.wav)
set(WEB_ASSET_FOLDER ${CMAKE_BINARY_DIR}/packed-assets)
set(WEB_ASSET_STAMP ${CMAKE_BINARY_DIR}/packed-assets.stamp)
add_custom_command(OUTPUT ${WEB_ASSET_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_ASSET_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_ASSET_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_ASSETS} ${WEB_ASSET_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_ASSET_STAMP}
  DEPENDS ${WEB_ASSETS})
add_custom_target(web_assets DEPENDS ${WEB_ASSET_STAMP})
add_dependencies(tavorinex web_assets)

# The drawing code never waits, but reached through the blit table's pointers Asyncify would instrument
# it all the same: these functions are left as they are, which keeps a game frame fast. The optimizer
# runs before Asyncify and would inline a function with one caller (the game screen's draw, say) into
# the main loop, which waits and is instrumented whole: large functions keep their own bodies.
set(WEB_NO_ASYNCIFY ${CMAKE_SOURCE_DIR}/platform/web/no_asyncify.json)

set(WEB_PRE_JS ${WEB_PAGE}/tavorinex_page.js ${WEB_PAGE}/page_storage.js ${WEB_PAGE}/page_say.js
  ${WEB_PAGE}/page_share.js ${WEB_PAGE}/page_bar.js ${WEB_PAGE}/page_layout.js ${WEB_PAGE}/page_events.js)
target_link_options(tavorinex PRIVATE -O2
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_REMOVE=@${WEB_NO_ASYNCIFY}
  -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=100
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','allocateUTF8','UTF8ToString','addRunDependency','removeRunDependency']"
  "SHELL:--pre-js ${WEB_PAGE}/tavorinex_page.js" "SHELL:--pre-js ${WEB_PAGE}/page_storage.js"
  "SHELL:--pre-js ${WEB_PAGE}/page_say.js" "SHELL:--pre-js ${WEB_PAGE}/page_share.js"
  "SHELL:--pre-js ${WEB_PAGE}/page_bar.js" "SHELL:--pre-js ${WEB_PAGE}/page_layout.js"
  "SHELL:--pre-js ${WEB_PAGE}/page_events.js"
  "SHELL:--preload-file ${WEB_ASSET_FOLDER}@/assets")
set_property(TARGET tavorinex APPEND PROPERTY LINK_DEPENDS ${WEB_PRE_JS} ${WEB_ASSET_STAMP} ${WEB_NO_ASYNCIFY})

# The page, its manifest and icons, and the service worker named after this build's files.
set(WEB_STATIC ${WEB_PAGE}/index.html ${WEB_PAGE}/manifest.webmanifest
  ${CMAKE_SOURCE_DIR}/assets/tavorinex_64.png ${CMAKE_SOURCE_DIR}/assets/tavorinex_128.png
  ${CMAKE_SOURCE_DIR}/assets/tavorinex_192.png ${CMAKE_SOURCE_DIR}/assets/tavorinex_256.png
  ${CMAKE_SOURCE_DIR}/assets/tavorinex_512.png ${CMAKE_SOURCE_DIR}/assets/tavorinex_maskable_512.png)
add_custom_command(TARGET tavorinex POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_STATIC} ${SITE}
  COMMAND ${CMAKE_COMMAND} -DSITE=${SITE} -DTEMPLATE=${WEB_PAGE}/sw.js.in
          -P ${CMAKE_SOURCE_DIR}/platform/web/stamp_site.cmake)
