// Desktop dialogs (zenity or kdialog) run as child processes from an argument vector, never a shell.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog_arguments.h"

namespace sdl {

// True when the program can be found on PATH.
bool haveProgram(const char* name);
// The desktop's dialog program: kdialog on a KDE desktop that has it, else zenity, else kdialog.
DialogProgram dialogProgram();
// Runs the dialog and waits for it while `pump` keeps the game window alive; when `pump` answers false
// the dialog is closed at once. True when it exited 0, with its standard output (trailing newline
// removed).
bool runDialog(const std::vector<std::string>& arguments, std::string& output, bool (*pump)());

}  // namespace sdl
