// Paths between UTF-8 and the saved game's UTF-16: every byte string comes back as it was, valid text
// takes its standard UTF-16 form.
#include <gtest/gtest.h>

#include <string>

#include "platform/utf16.h"

namespace {

TEST(Utf16, EveryPathSurvivesTheRoundTrip) {
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;  // empty: not checked
    };
    const Case cases[] = {
        {"ascii", "/home/ann/cat.jpg", u"/home/ann/cat.jpg"},
        {"two bytes", "caf\xc3\xa9.png", u"caf\u00e9.png"},
        {"three bytes", "\xe6\x97\xa5\xe6\x9c\xac", u"\u65e5\u672c"},
        {"surrogate pair", "\xf0\x9f\x90\xb1", u"\U0001F431"},
        {"stray byte", "a\xff" "b", u"a\xdcff" "b"},
        {"cut sequence", "\xe6\x97", u"\xdce6\xdc97"},
        {"overlong slash", "\xc0\xaf", u"\xdcc0\xdcaf"},
        {"encoded surrogate", "\xed\xa0\x80", u"\xdced\xdca0\xdc80"},
        {"past unicode", "\xf4\x90\x80\x80", u""},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string wide = utf16FromUtf8(c.utf8);
        if (!c.utf16.empty()) {
            EXPECT_EQ(wide, c.utf16);
        }
        EXPECT_EQ(utf8FromUtf16(wide), c.utf8);
    }
}

TEST(Utf16, LoneSurrogatesFromAFileBecomeReplacementCharacters) {
    EXPECT_EQ(utf8FromUtf16(u"a\xd800" "b"), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(utf8FromUtf16(u"\xdc10"), "\xef\xbf\xbd");
}

}  // namespace
