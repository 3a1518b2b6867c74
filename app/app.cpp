#include "app/app.h"

#include <memory>
#include <string>
#include <utility>

#include "gfx/blit_table.h"
#include "platform/screen_geometry.h"
#include "platform/random.h"
#include "platform/file_stream.h"
#include "platform/unkept_notice.h"

namespace {

// The question of a kept puzzle, at start and when a new game would replace it.
os::MessageBoxAnswer askToResume() {
    return os::showMessageBox("Would you like to load the current incomplete puzzle?", "Info",
                              os::MessageBoxKind::YesNo);
}

// Frame periods of the pacing rule, by screen.
uint32_t framePeriod(int32_t screenState) {
    switch (screenState) {
        case kScreenIntro:
        case kScreenMainMenu:
        case kScreenGame:
            return 20;
        case kScreenOptions:
        case kScreenHelp:
            return 40;
        default:
            return 0;
    }
}

}  // namespace

bool App::startUp(int& exitCode) {
    if (os::raiseRunningInstance(exitCode)) return false;
    // The only copy running: a temporary file in the data folder is one a killed save left behind.
    clearStaleTemporaryFiles(dataFolder());
    forgetNotKept();
    // A desktop that cannot show the game is a failed start.
    if (!os::createWindow(kWindowTitle)) {
        exitCode = 1;
        return false;
    }
    // A display that cannot be drawn on ends the game with 0, as on the handheld.
    if (!openDisplay(display)) {
        os::showMessageBox("Failed to init GAPI", "Error", os::MessageBoxKind::Ok);
        os::destroyWindow();
        return false;
    }
    help.loadPictures(display, font, sounds);
    // Help speaks of the device in hand, and a finger scrolls it on a touch screen.
    const os::DeviceTraits device = os::deviceTraits();
    help.useText(deviceHelpText(device));
    help.fingerScrolls = device.touch;
    settingsReadable = loadSettings(settings);
    readSettings = settings;
    options.useKeyNames(desktopKeyName);
    loadAllSounds(sounds);
    figureMasks.load();
    font.load("base_font_mask.bmp");
    if (font.height == 0) reportAssetProblem("base_font_mask.bmp");
    selectBlitTable(display, display.properties.xPitch == 2 && display.properties.yPitch == 480);
    progressBar.load(display.format);
    loadImage(curl, "curl.bmp", display.format);
    loadImage(filledCurl, "filled_curl.bmp", display.format);
    keepDesignedSize(curl, 16, 16);
    keepDesignedSize(filledCurl, 16, 16);
    mainMenu.load(display, curl, filledCurl, font, sounds);
    MenuChoices remembered;
    bool choicesUnreadable = false;
    const bool choicesRead = loadMenuChoices(remembered, &choicesUnreadable);
    choicesReadable = !choicesUnreadable;
    if (choicesRead) {
        mainMenu.restoreChoices(remembered);
        keptChoices = remembered;
    } else {
        keptChoices = mainMenu.choices();
    }
    options.load(display, settings, curl, filledCurl, font, sounds);
    options.keyChoice = device.keyboard;
    apply(options.request);
    gameMenu.init(display, progressBar, sounds);
    if (!device.hidableWindow) gameMenu.leaveOutMinimise();
    gameMenu.board.figures = &figureMasks;
    extras.startUp(*this);
    // A resumed puzzle opens the game screen at once, without the intro; the rotate key follows the
    // saved puzzle's rotation setting.
    // The question opens over the puzzle it asks about.
    const auto drawPuzzle = [](void* context) {
        App& app = *static_cast<App*>(context);
        beginFrame(app.display);
        app.gameMenu.draw(app.display);
        endFrame(app.display);
    };
    if (offerSavedPuzzle(gameMenu.board, drawPuzzle, this)) {
        screenState = kScreenGame;
        extras.resumedPuzzle(*this);
    }
    gameMenu.rotationEnabled = (gameMenu.board.flags & kRotationOn) != 0;
    lastFrameStamp = os::tickCount();
    // The one seed of the run: the tick count as the start-up ends.
    seedRandom(os::tickCount());
    intro.setUp();
    if (screenState == kScreenIntro) extras.playStartDeal(*this);
    if (screenState == kScreenIntro) intro.prepare(mainMenu, display);
    return true;
}

int App::run() {
    int exitCode = 0;
    if (!startUp(exitCode)) return exitCode;
    os::onDisplayLost([](void* app) { static_cast<App*>(app)->keepForNextStart(); }, this);
    os::noteScreenState(screenState);
    for (;;) {
        os::Message message;
        if (os::peekMessage(message)) {
            if (message.code == os::kMsgQuit) {
                // The player's own ways out keep the settings; the system closing the window does not.
                if (!closedBySystem) {
                    keepSettings(true);
                    keepMenuChoices();
                }
                intro.freeMemory();
                os::onDisplayLost(nullptr, nullptr);
                return static_cast<int>(message.wParam);
            }
            windowProcedure(message);
            extras.sync(*this);
            keepMoves();
            os::noteScreenState(screenState);
            continue;
        }
        if (!active) {
            os::idleWait();
            keepMoves();
            continue;
        }
        drawFrame();
    }
}

void App::drawFrame() {
    beginFrame(display);
    switch (screenState) {
        case kScreenIntro:
            if (!intro.drawFrame(display, sounds[kSoundClick])) screenState = kScreenMainMenu;
            break;
        case kScreenMainMenu:
            mainMenu.draw(display);
            extras.drawMainMenu(*this);
            keyboard.drawMenus(*this);
            break;
        case kScreenOptions:
            // The flip shows from the options screen's next frame on, as the handheld's did.
            display.flipped = settings.flipped;
            options.draw(display);
            extras.drawOptions(*this);
            keyboard.drawMenus(*this);
            apply(options.request);
            break;
        case kScreenGame:
            // What the additions draw over the board is not the game screen's: the frame is drawn whole.
            if (extras.coversGame(*this)) gameMenu.drawn.forget();
            keyboard.beforeGameFrame(*this);
            gameMenu.draw(display);
            extras.drawGame(*this);
            keyboard.drawGame(*this);
            break;
        case kScreenHelp: help.draw(display); break;
        default: break;
    }
    endFrame(display);
    extras.sync(*this);
    keepMoves();
    os::noteScreenState(screenState);
    // The stamp is taken after presenting and before sleeping, so the next frame time includes this
    // frame's sleep.
    frameTime = os::tickCount() - lastFrameStamp;
    lastFrameStamp = os::tickCount();
    const uint32_t period = framePeriod(screenState);
    if (frameTime < period) os::sleep(period - frameTime);
}

void App::windowProcedure(const os::Message& message) {
    switch (message.code) {
        case os::kMsgDestroy:
            closedBySystem = true;
            os::postQuit(0);
            break;
        case os::kMsgActivate:
            if ((message.wParam & 0xFFFF) == 0) active = false;
            else if ((message.wParam & 0xFFFF) == 1) active = true;
            break;
        case os::kMsgSetFocus:
            if (suspended) {
                os::resumeDisplay();
                suspended = false;
            }
            break;
        case os::kMsgKillFocus:
            if (!suspended) {
                os::suspendDisplay();
                suspended = true;
            }
            break;
        case os::kMsgClose:
            quitByPlayer();
            break;
        case os::kMsgKeyDown:
            routeKey(settings.keyOf(message.wParam), message.lParam);
            break;
        case os::kMsgDropFile: {
            // A picture dropped on the main menu is added as if it had been chosen in the file dialog.
            std::string path;
            if (os::takeDroppedFile(path) && screenState == kScreenMainMenu) {
                mainMenu.addDroppedPicture(path);
                apply(mainMenu.request);
            }
            break;
        }
        case os::kMsgStylusMove:
        case os::kMsgStylusDown:
        case os::kMsgStylusUp:
            keyboard.onStylus(*this, message.code);
            routeStylus(message.code, message.lParam);
            break;
        case os::kMsgWheel:
            // The help screen scrolls; in a game the wheel turns the piece held.
            if (screenState == kScreenHelp) help.onWheel(static_cast<int32_t>(message.wParam));
            else if (screenState == kScreenGame) extras.gameWheel(*this, static_cast<int32_t>(message.wParam));
            break;
        default:
            break;
    }
}

void App::quitByPlayer() {
    // Only an unfinished puzzle's save gets its clock: a run without one leaves the files as they were.
    keepPuzzle();
    gameMenu.board.release();
    os::postQuit(0);
}

bool App::offerKeptPuzzle() {
    if (!extras.unfinished(*this)) return false;
    // As at the start: a question that could not be shown keeps the puzzle rather than throw it away.
    const os::MessageBoxAnswer answer = askToResume();
    if (answer != os::MessageBoxAnswer::Yes && answer != os::MessageBoxAnswer::NotShown) return false;
    screenState = kScreenGame;
    gameMenu.rotationEnabled = (gameMenu.board.flags & kRotationOn) != 0;
    return true;
}

void App::keepForNextStart() {
    // The display is gone: nothing can be shown, the failures go to stderr only.
    keepPuzzle(false);
    keepSettings(false);
}

bool App::keepPuzzle(bool tell) {
    const PuzzleBoard& board = gameMenu.board;
    autosave.cancel();
    if (!board.active || (!board.completed && (board.pieces == nullptr || board.drawOrder == nullptr))) return true;
    const bool unfinished = extras.unfinished(*this);
    const char* what = unfinished ? kPuzzleNotKept : kFinishNotKept;
    const bool written = board.save();
    if (tell) tellReplacement(written, what);
    if (!written || !unfinished) return written;
    const bool clockWritten = extras.keepClock();
    if (tell) tellReplacement(clockWritten, kClockNotKept);
    return true;
}

void App::keepSettings(bool tell) {
    if (settingsReadable) {
        const bool written = saveSettings(settings);
        if (tell) tellReplacement(written, kSettingsNotKept);
        return;
    }
    if (tell && (settings.rotateKey != readSettings.rotateKey || settings.volumePercent != readSettings.volumePercent))
        tellNotKept(kSettingsNotKept, "the settings file could not be read, and is left as it is");
}

void App::keepMoves() {
    if (autosave.due(os::tickCount())) keepPuzzle();
}

void App::apply(ScreenRequest& request) {
    const ScreenRequest taken = std::move(request);
    request = ScreenRequest();
    if (taken.keepChoices) keepMenuChoices();
    if (taken.settingsChanged) takeSettings(settings, taken, sounds[kSoundClick]);
    switch (taken.kind) {
        case ScreenRequest::Kind::None: break;
        case ScreenRequest::Kind::Show:
            // The game menu's way to the main menu keeps the puzzle as a quit does.
            if (screenState == kScreenGame && taken.screen == kScreenMainMenu) keepPuzzle();
            screenState = taken.screen;
            break;
        case ScreenRequest::Kind::StartGame: startGame(taken.game); break;
        case ScreenRequest::Kind::Quit: quitByPlayer(); break;
    }
}

void App::keepMenuChoices() {
    MenuChoices now = mainMenu.choices();
    if (now == keptChoices) return;
    if (!choicesReadable) {
        tellNotKept(kChoicesNotKept, "their file could not be read, and is left as it is");
        return;
    }
    const bool written = saveMenuChoices(now);
    // Choices the file cannot hold (a path too long) are not a failed write.
    if (written || !formatMenuChoices(now).empty()) tellReplacement(written, kChoicesNotKept);
    if (written) keptChoices = std::move(now);
}

void App::startGame(const NewGameSettings& settings) {
    if (offerKeptPuzzle()) return;
    screenState = kScreenGame;
    gameMenu.rotationEnabled = settings.rotation;
    // Seeding with this state later cuts and scatters the same deal.
    const uint32_t seed = randomState();
    if (!gameMenu.board.newGame(settings.picture, settings.styleMask, settings.rotation, settings.isFullPath,
                                settings.columns, settings.rows)) {
        screenState = kScreenMainMenu;
        reportUnreadablePicture(settings.picture);
        return;
    }
    extras.newPuzzle(*this, settings, seed);
}

void App::mapStylus(uint32_t position, uint32_t& x, uint32_t& y) const {
    x = position & 0xFFFF;
    y = position >> 16;
    if (display.flipped) {
        x = kFrameWidth - x;
        y = kFrameHeight - y;
    }
}

void App::stylusAt(uint32_t code, int32_t x, int32_t y) {
    const int32_t px = display.flipped ? kFrameWidth - x : x, py = display.flipped ? kFrameHeight - y : y;
    routeStylus(code, static_cast<uint16_t>(px) | (static_cast<uint32_t>(static_cast<uint16_t>(py)) << 16));
}

void App::tapAt(int32_t X, int32_t Y) {
    const uint32_t point = stylusPointOfPixel(X, Y);
    const int32_t x = static_cast<int32_t>(point & 0xFFFF), y = static_cast<int32_t>(point >> 16);
    stylusAt(os::kMsgStylusDown, x, y);
    stylusAt(os::kMsgStylusUp, x, y);
}

void App::routeStylus(uint32_t code, uint32_t position) {
    uint32_t x, y;
    mapStylus(position, x, y);
    switch (screenState) {
        case kScreenIntro:
            if (code == os::kMsgStylusDown) intro.skip();
            break;
        case kScreenMainMenu:
            if (extras.mainMenuStylus(*this, code, static_cast<int32_t>(x), static_cast<int32_t>(y))) break;
            if (code != os::kMsgStylusDown) break;
            mainMenu.onTap(static_cast<int32_t>(x), static_cast<int32_t>(y));
            apply(mainMenu.request);
            break;
        case kScreenOptions:
            if (extras.optionsStylus(*this, code, static_cast<int32_t>(x), static_cast<int32_t>(y))) break;
            options.onInput(code, x, y);
            apply(options.request);
            break;
        case kScreenGame:
            extras.gameStylus(*this, code, static_cast<int32_t>(x), static_cast<int32_t>(y));
            apply(gameMenu.request);
            break;
        case kScreenHelp:
            help.onInput(code, x, y);
            apply(help.request);
            break;
        default: break;
    }
}

void App::routeKey(uint32_t keyCode, uint32_t keyData) {
    switch (screenState) {
        case kScreenIntro:
            intro.skip();
            break;
        case kScreenMainMenu:
            if (keyboard.onKey(*this, keyCode, keyData)) break;
            extras.mainMenuKey(*this, keyCode, keyData);
            break;
        case kScreenOptions:
            if (keyboard.onKey(*this, keyCode, keyData) || extras.optionsKey(*this, keyCode, keyData)) break;
            options.onInput(os::kMsgKeyDown, keyCode, keyData);
            apply(options.request);
            break;
        case kScreenGame:
            if (keyboard.onKey(*this, keyCode, keyData)) break;
            extras.gameKey(*this, keyCode, keyData);
            break;
        case kScreenHelp:
            help.onKey(keyCode, keyData);
            apply(help.request);
            break;
        default:
            break;
    }
}

bool offerSavedPuzzle(PuzzleBoard& board, void (*drawBehind)(void* context), void* context) {
    if (!board.findSaved()) return false;
    // Drawn behind the question, the puzzle is rebuilt before it is asked about; a puzzle declined then
    // is given up again, with the settings of the board as they were.
    const uint8_t flags = board.flags;
    ResumeResult result = ResumeResult::Failed;
    if (drawBehind != nullptr) {
        result = board.resumeSaved();
        if (result == ResumeResult::Resumed) drawBehind(context);
    }
    // A question that could not be shown resumes the puzzle: taken as No, the player's next quit would
    // replace the puzzle they were never asked about.
    const os::MessageBoxAnswer answer = askToResume();
    if (answer != os::MessageBoxAnswer::Yes && answer != os::MessageBoxAnswer::NotShown) {
        if (drawBehind == nullptr) {
            board.forgetSaved();
        } else {
            board.release();
            board.active = false;
            board.flags = flags;
        }
        return false;
    }
    if (drawBehind == nullptr) result = board.resumeSaved();
    if (result == ResumeResult::PictureMissing)
        os::showMessageBox("Image file for the saved puzzle was not found, starting a new game", "error",
                           os::MessageBoxKind::Ok);
    return result == ResumeResult::Resumed;
}

void reportUnreadablePicture(const std::string& path) {
    const std::string text = "The picture \"" + os::playerFileName(path) + "\" could not be opened.";
    os::showMessageBox(text.c_str(), "Error", os::MessageBoxKind::Ok);
}

void takeSettings(Settings& held, const ScreenRequest& request, const SoundEffect& click) {
    held = request.settings;
    soundVolume = volumeFromPercent(held.volumePercent);
    if (request.volumeSample) click.play();
}

int appMain(const char* dealCode) {
    auto app = std::make_unique<App>();
    if (dealCode != nullptr) app->extras.startDeal = dealCode;
    return app->run();
}
