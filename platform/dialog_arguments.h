// The command lines of the desktop's dialog programs (zenity, kdialog) for the game's message boxes and
// its picture chooser. Each is an argument vector for exec, never a shell line.
#pragma once

#include <string>
#include <vector>

enum class DialogProgram { None, Zenity, Kdialog };

struct PictureFilter {
    const char* description;
    std::vector<std::string> extensions;  // lower case, without the dot
};

// The chooser's filters in the order offered: all pictures first, then BMP, then JPEG.
const std::vector<PictureFilter>& pictureFilters();

// A message as it reads on screen: every run of tab characters becomes one space.
std::string screenText(const std::string& text);

std::vector<std::string> messageBoxArguments(DialogProgram program, const std::string& text,
                                             const std::string& caption, bool question, bool error);
std::vector<std::string> pictureChooserArguments(DialogProgram program, const std::string& folder);
// The colour dialog, opening on `colour` (0x00BBGGRR).
std::vector<std::string> colourChooserArguments(DialogProgram program, uint32_t colour);
