// The player's files in the browser: the game's folder lives in memory, and the page keeps each file
// that the game replaces as a record of its own in IndexedDB (platform/web/page/page_storage.js).
#include <emscripten.h>

#include "platform/os.h"
#include "platform/web/web_page.h"

EM_JS(void, tv_file_replaced, (const char* path, const uint8_t* data, size_t size), {
    Module.tv.store.fileReplaced(UTF8ToString(path), HEAPU8.slice(data, data + size));
});
EM_JS(void, tv_picture_dropped, (const char* path), { Module.tv.store.pictureDropped(UTF8ToString(path)); });
EM_JS(char*, tv_player_file_name, (const char* path), {
    return allocateUTF8(Module.tv.store.playerFileName(UTF8ToString(path)));
});

namespace os {

void fileReplaced(const std::string& path, const void* data, size_t size) {
    tv_file_replaced(path.c_str(), static_cast<const uint8_t*>(data), size);
}

void pictureDropped(const std::string& path) { tv_picture_dropped(path.c_str()); }

std::string playerFileName(const std::string& path) { return web::takeString(tv_player_file_name(path.c_str())); }

}  // namespace os
