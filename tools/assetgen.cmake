# The asset generator and its two commands:
#   cmake --build BUILD --target regenerate-assets   rewrites assets/ from tools/assetgen and the photos
#   cmake --build BUILD --target asset-contact-sheet writes BUILD/asset_contact_sheet.png
# Only the generator needs FreeType; without it the game and its tests still build from assets/.
find_package(Freetype)
if(NOT FREETYPE_FOUND)
  message(STATUS "FreeType not found: the asset generator is not built")
  return()
endif()
file(GLOB ASSETGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetgen/*.cpp)
add_executable(tavorinex-assetgen ${ASSETGEN_SOURCES})
target_include_directories(tavorinex-assetgen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tavorinex-assetgen PRIVATE Freetype::Freetype JPEG::JPEG PNG::PNG)

set(TAVORINEX_PHOTO_DIR ${CMAKE_SOURCE_DIR}/../shared/photos CACHE PATH "Photos the preset pictures are made from")
add_custom_target(regenerate-assets
  COMMAND tavorinex-assetgen generate ${CMAKE_SOURCE_DIR}/assets ${TAVORINEX_PHOTO_DIR}
  DEPENDS tavorinex-assetgen
  COMMENT "Regenerating assets/"
  VERBATIM)
add_custom_target(asset-contact-sheet
  COMMAND tavorinex-assetgen sheet ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/asset_contact_sheet.png
  DEPENDS tavorinex-assetgen
  COMMENT "Writing asset_contact_sheet.png"
  VERBATIM)
