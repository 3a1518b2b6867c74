// The parts of the asset generator; each writes its files into the given folder.
#pragma once

#include <string>

#include "tools/assetgen/raster.h"

namespace assetgen {

// The menus' background and text colours (5:6:5 0x1111 and 0xEF07).
Rgb menuBackground();
Rgb menuText();

// The font's alphabet and the fixed glyph widths the game cuts its strip by.
extern const char kFontAlphabet[];
extern const int kFontWidths[71];

bool saveAsset(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes);

bool makeUiPictures(const std::string& folder);
bool makeWordPictures(const std::string& folder);
bool makeFontStrip(const std::string& folder);
bool makeFigures(const std::string& folder);
bool makeSounds(const std::string& folder);
// The window, desktop and installed page's icon, tavorinex_SIZE.png at 32, 64, 128, 192, 256 and 512
// pixels, and tavorinex_maskable_512.png on a full square.
bool makeIcons(const std::string& folder);
bool makePresetPictures(const std::string& folder, const std::string& photoFolder);

bool writeContactSheet(const std::string& assetFolder, const std::string& pngPath);

}  // namespace assetgen
