// The desktop dialogs' command lines: the picture chooser's filters, the colour dialog's start, and message
// texts as they read on screen.
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/dialog_arguments.h"

namespace {

// zenity's filter arguments: "--file-filter=NAME | PATTERN PATTERN ...".
struct ZenityFilter {
    std::string name;
    std::vector<std::string> patterns;
};

// Keeps only the arguments that start with the prefix, in their order, and splits each at its
// first bar. The name is the text between prefix and bar; the patterns are the
// whitespace-separated words after the bar. For "--file-filter=All pictures | *.bmp *.png" the
// name is "All pictures" and the patterns are "*.bmp" and "*.png".
std::vector<ZenityFilter> zenityFilters(const std::vector<std::string>& arguments) {
    std::vector<ZenityFilter> filters;
    const std::string prefix = "--file-filter=";
    for (const std::string& a : arguments) {
        // Arguments without the prefix, shorter ones included, compare unequal and are skipped.
        if (a.compare(0, prefix.size(), prefix) != 0) continue;
        const size_t bar = a.find('|');
        ZenityFilter f;
        // Trailing spaces are trimmed below but leading ones are kept, so the JPEG filter's name
        // keeps its first space.
        f.name = a.substr(prefix.size(), bar - prefix.size());
        while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
        std::istringstream patterns(a.substr(bar + 1));
        for (std::string p; patterns >> p;) f.patterns.push_back(p);
        filters.push_back(f);
    }
    return filters;
}

// True when any pattern matches the whole name. With flags 0, fnmatch compares letters
// case-sensitively, so CAT.BMP or Cat.Bmp shows only if the patterns themselves spell out the
// letter cases.
bool shows(const ZenityFilter& filter, const std::string& fileName) {
    for (const std::string& p : filter.patterns)
        if (fnmatch(p.c_str(), fileName.c_str(), 0) == 0) return true;
    return false;
}

TEST(PictureChooser, AllPicturesComeFirstInAnyLetterCaseThenBmpThenJpeg) {
    const std::vector<ZenityFilter> filters =
        zenityFilters(pictureChooserArguments(DialogProgram::Zenity, "/home/p/Pictures"));
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].name, "All pictures");
    EXPECT_EQ(filters[1].name, "Image files (*.bmp)");
    // This is the exact text the dialog shows, with its leading space and no space before the
    // bracket.
    EXPECT_EQ(filters[2].name, " JPEG files(*.jpg, *.jpeg)");

    struct Case {
        const char* file;
        bool all, bmp, jpeg;
    };
    // PNG shows only under All pictures. "bmp" without a dot and "x.bmp.txt" show nowhere, because
    // a pattern must match up to the end of the name. GIF is in no filter.
    const Case kCases[] = {
        {"cat.bmp", true, true, false},     {"CAT.BMP", true, true, false},  {"Cat.Bmp", true, true, false},
        {"sea.jpg", true, false, true},     {"SEA.JPG", true, false, true},  {"sea.jpeg", true, false, true},
        {"Sea.JpEg", true, false, true},    {"map.png", true, false, false}, {"MAP.PNG", true, false, false},
        {"notes.txt", false, false, false}, {"bmp", false, false, false},    {"x.bmp.txt", false, false, false},
        {"photo.gif", false, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(shows(filters[0], c.file), c.all);
        EXPECT_EQ(shows(filters[1], c.file), c.bmp);
        EXPECT_EQ(shows(filters[2], c.file), c.jpeg);
    }
}

// Only positions 0, 2 and 3 of the zenity line are checked. Zenity gets the folder with a trailing
// slash and kdialog gets it without one. Kdialog takes every filter in one argument, one line
// each, with the patterns before the bar and the name after it, in lower and upper case only.
TEST(PictureChooser, BothProgramsOpenInTheFolderWithTheSameFilters) {
    const std::vector<std::string> zenity = pictureChooserArguments(DialogProgram::Zenity, "/home/p/Pictures");
    EXPECT_EQ(zenity[0], "zenity");
    EXPECT_EQ(zenity[2], "--title=Open Image File");
    EXPECT_EQ(zenity[3], "--filename=/home/p/Pictures/");

    const std::vector<std::string> kdialog = pictureChooserArguments(DialogProgram::Kdialog, "/home/p/Pictures");
    const std::vector<std::string> expected = {
        "kdialog", "--title", "Open Image File", "--getopenfilename", "/home/p/Pictures",
        "*.bmp *.BMP *.jpg *.JPG *.jpeg *.JPEG *.png *.PNG|All pictures\n"
        "*.bmp *.BMP|Image files (*.bmp)\n"
        "*.jpg *.JPG *.jpeg *.JPEG| JPEG files(*.jpg, *.jpeg)"};
    EXPECT_EQ(kdialog, expected);
    EXPECT_TRUE(pictureChooserArguments(DialogProgram::None, "/").empty());
}

TEST(MessageBoxes, TabsReadAsOneSpaceAndTheTextIsNeverMarkup) {
    EXPECT_EQ(screenText("Puzzle file should be no more than 320x240 and no less\t\t\t\tthan 100x74"),
              "Puzzle file should be no more than 320x240 and no less than 100x74");
    // Runs at the start and end turn into a space as well, so the text keeps one space at each
    // end.
    EXPECT_EQ(screenText("\ta\tb\t\t"), " a b ");
    EXPECT_EQ(screenText(""), "");

    struct Case {
        DialogProgram program;
        bool question, error;
        std::vector<std::string> expected;
    };
    // The text holds markup signs, a backslash and a tab, to show which of them each program's
    // line changes.
    const std::string text = "Is <b> & C:\\new\tok?";
    // Zenity turns markup off and doubles the backslash in --text, while kdialog keeps a single
    // one; both get the tab as a space. A question gives --question or --yesno, an error gives
    // --error, and neither gives --info. No program gives an empty line.
    const Case kCases[] = {
        {DialogProgram::Zenity, true, false,
         {"zenity", "--question", "--title=Caption", "--no-markup", "--text=Is <b> & C:\\\\new ok?"}},
        {DialogProgram::Zenity, false, true,
         {"zenity", "--error", "--title=Caption", "--no-markup", "--text=Is <b> & C:\\\\new ok?"}},
        {DialogProgram::Zenity, false, false,
         {"zenity", "--info", "--title=Caption", "--no-markup", "--text=Is <b> & C:\\\\new ok?"}},
        {DialogProgram::Kdialog, true, false, {"kdialog", "--title", "Caption", "--yesno", "Is <b> & C:\\new ok?"}},
        {DialogProgram::Kdialog, false, true, {"kdialog", "--title", "Caption", "--error", "Is <b> & C:\\new ok?"}},
        {DialogProgram::None, true, false, {}},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(messageBoxArguments(c.program, text, "Caption", c.question, c.error), c.expected);
    }
}

// The colour dialogs open on the colour passed in (0x00BBGGRR), written #rrggbb.
TEST(ColourChooser, BothProgramsOpenOnTheCurrentColour) {
    struct Case {
        DialogProgram program;
        uint32_t colour;
        std::vector<std::string> expected;
    };
    // 0x8C2110 holds red 0x10, green 0x21 and blue 0x8C, so it reads #10218c. Digits are lower
    // case and padded to two per channel, as #000000 shows. The top byte of 0x00FFFFFF plays no
    // part.
    const Case kCases[] = {
        {DialogProgram::Zenity, 0x8C2110,
         {"zenity", "--color-selection", "--title=Background colour", "--color=#10218c"}},
        {DialogProgram::Zenity, 0x000000,
         {"zenity", "--color-selection", "--title=Background colour", "--color=#000000"}},
        {DialogProgram::Kdialog, 0xFF1008, {"kdialog", "--getcolor", "--default", "#0810ff"}},
        {DialogProgram::Kdialog, 0x00FFFFFF, {"kdialog", "--getcolor", "--default", "#ffffff"}},
        {DialogProgram::None, 0x123456, {}},
    };
    for (const Case& c : kCases) EXPECT_EQ(colourChooserArguments(c.program, c.colour), c.expected) << c.colour;
}

}  // namespace
