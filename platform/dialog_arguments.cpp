/*
 * Builds the argument vectors that run the desktop's dialog programs for the game's message boxes,
 * picture chooser and colour chooser. Each builder switches on the DialogProgram and returns an
 * empty vector for any program other than Zenity or Kdialog. Message text first goes through
 * screenText, and for zenity also through zenityText. Both chooser builders read the one table in
 * pictureFilters, so the two programs offer the same filters in the same order.
 */
#include "platform/dialog_arguments.h"

#include <cctype>
#include <cstdio>

namespace {

// zenity's patterns are case-sensitive globs, so each letter becomes a class of both cases: "*.[bB][mM][pP]".
std::string anyCasePattern(const std::string& extension) {
    std::string pattern = "*.";
    for (const char c : extension) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A character with no case difference, such as a digit, is kept as it is: "jpg" gives
        // "*.[jJ][pP][gG]".
        pattern += lower == upper ? std::string(1, c) : std::string("[") + lower + upper + "]";
    }
    return pattern;
}

std::string upper(const std::string& text) {
    std::string result = text;
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// zenity reads backslash escapes in its text, so a backslash (in a file name, say) is doubled.
std::string zenityText(const std::string& text) {
    std::string result;
    for (const char c : text) {
        if (c == '\\') result += '\\';
        result += c;
    }
    return result;
}

}  // namespace

const std::vector<PictureFilter>& pictureFilters() {
    static const std::vector<PictureFilter> filters = {
        {"All pictures", {"bmp", "jpg", "jpeg", "png"}},
        {"Image files (*.bmp)", {"bmp"}},
        {" JPEG files(*.jpg, *.jpeg)", {"jpg", "jpeg"}},
    };
    return filters;
}

std::string screenText(const std::string& text) {
    std::string result;
    // A tab that follows another tab adds nothing, so "a\t\tb" becomes "a b".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\t') result += text[i];
        else if (i == 0 || text[i - 1] != '\t') result += ' ';
    }
    return result;
}

std::vector<std::string> messageBoxArguments(DialogProgram program, const std::string& text,
                                             const std::string& caption, bool question, bool error) {
    const std::string shown = screenText(text);
    if (program == DialogProgram::Zenity) {
        // When both `question` and `error` are set, the question wins.
        const char* kind = question ? "--question" : error ? "--error" : "--info";
        // Only zenity's text is escaped; the caption goes in unchanged.
        return {"zenity", kind, "--title=" + caption, "--no-markup", "--text=" + zenityText(shown)};
    }
    if (program == DialogProgram::Kdialog) {
        const char* kind = question ? "--yesno" : error ? "--error" : "--msgbox";
        // kdialog takes the title and the text as separate arguments, with no escaping.
        return {"kdialog", "--title", caption, kind, shown};
    }
    return {};
}

std::vector<std::string> pictureChooserArguments(DialogProgram program, const std::string& folder) {
    if (program == DialogProgram::Zenity) {
        std::vector<std::string> arguments = {"zenity", "--file-selection", "--title=Open Image File",
                                              "--filename=" + folder + "/"};
        for (const PictureFilter& filter : pictureFilters()) {
            // For example, "--file-filter=All pictures | *.[bB][mM][pP] *.[jJ][pP][gG] ...".
            std::string argument = std::string("--file-filter=") + filter.description + " |";
            for (const std::string& e : filter.extensions) argument += " " + anyCasePattern(e);
            arguments.push_back(argument);
        }
        return arguments;
    }
    if (program == DialogProgram::Kdialog) {
        // kdialog takes one argument of "PATTERNS|DESCRIPTION" lines; each pattern in both cases.
        std::string list;
        for (const PictureFilter& filter : pictureFilters()) {
            if (!list.empty()) list += "\n";
            std::string patterns;
            for (const std::string& e : filter.extensions) {
                if (!patterns.empty()) patterns += " ";
                // kdialog lists each pattern twice, once in lower case and once in upper case, so
                // "bmp" gives "*.bmp *.BMP".
                patterns += "*." + e + " *." + upper(e);
            }
            list += patterns + "|" + filter.description;
        }
        return {"kdialog", "--title", "Open Image File", "--getopenfilename", folder, list};
    }
    return {};
}

std::vector<std::string> colourChooserArguments(DialogProgram program, uint32_t colour) {
    char hex[8];
    // The colour is 0x00BBGGRR, so the low byte is red: 0x00FF8000 gives "#0080ff". The buffer
    // holds '#', six digits and the terminator.
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    if (program == DialogProgram::Zenity)
        return {"zenity", "--color-selection", "--title=Background colour", std::string("--color=") + hex};
    if (program == DialogProgram::Kdialog) return {"kdialog", "--getcolor", "--default", hex};
    return {};
}
