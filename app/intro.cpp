#include "app/intro.h"

#include "app/app.h"

void Intro::prepare(App&) { frameCounter = 0; }

void Intro::drawFrame(App& app) {
    if (frameCounter < 256) {
        clearBackBuffer(app.display);
        ++frameCounter;
        return;
    }
    app.screenState = kScreenMainMenu;
}
