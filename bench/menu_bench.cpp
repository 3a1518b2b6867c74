// One frame of the main menu (background, pictures, thumbnails, text) and one frame of the intro
// (clearing and twelve curly pieces through their masks), drawn from the real assets.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/app.h"
#include "platform/file_stream.h"
#include "platform/headless/headless.h"

namespace {

// The game run on the headless backend until the main menu shows, with the assets of the source tree.
std::unique_ptr<App> menuShowing() {
    headless::reset({});
    std::string error;
    headless::loadScript({"frames 258"}, error);
    setAssetFolder(std::string(TAVORINEX_SOURCE_DIR) + "/assets");
    auto app = std::make_unique<App>();
    app->run();
    return app;
}

void mainMenuFrame(benchmark::State& state) {
    auto app = menuShowing();
    for (auto _ : state) {
        app->mainMenu.draw(app->display);
        benchmark::DoNotOptimize(app->display.backBuffer[0]);
    }
}
BENCHMARK(mainMenuFrame);

void textLine(benchmark::State& state) {
    auto app = menuShowing();
    for (auto _ : state) app->font.drawText(app->display, "Shape style Difficulty Rotation", 10, 100, 0xEF07);
}
BENCHMARK(textLine);

void introFrame(benchmark::State& state) {
    auto app = menuShowing();
    app->intro.prepare(app->mainMenu, app->display);
    // Fly every piece home; in the frames after the last landing nothing moves.
    while (app->intro.frameCounter < 240) app->intro.drawFrame(app->display, app->sounds[kSoundClick]);
    for (auto _ : state) {
        app->intro.frameCounter = 240;
        app->intro.drawFrame(app->display, app->sounds[kSoundClick]);
    }
}
BENCHMARK(introFrame);

}  // namespace
