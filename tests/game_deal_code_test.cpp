// Deal codes: every deal comes back from its code, codes use only the unmistakable characters, a
// mistyped code does not decode, and today's deal follows the calendar date.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "game/deal_code.h"

namespace {

// The code alphabet has no 0, 1, I, L or O, so every character outside it below (such as 0, O or
// !) must make decoding fail.
const std::string kAllowed = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

TEST(DealCodeTest, EveryDealComesBackFromItsCode) {
    const Deal cases[] = {
        {0, 0, 0, false, 0},
        {7, 3, 25, true, 0xFFFFFFFFu},
        {3, 1, 12, false, 12345},
        {5, 2, 7, true, 0x80000000u},
    };
    std::set<std::string> codes;
    // Each case must round-trip: a code of exactly kDealCodeLength characters drawn only from
    // kAllowed, which decodes back to an equal Deal; the cases reach the top values of each field
    // and seeds with all bits or only the top bit set.
    for (const Deal& deal : cases) {
        const std::string code = encodeDeal(deal);
        ASSERT_EQ(code.size(), kDealCodeLength);
        EXPECT_EQ(code.find_first_not_of(kAllowed), std::string::npos) << code;
        Deal read;
        ASSERT_TRUE(decodeDeal(code, read)) << code;
        EXPECT_EQ(read, deal) << code;
        codes.insert(code);
    }
    // The set keeps only distinct codes, so matching the case count shows no two deals share a
    // code.
    EXPECT_EQ(codes.size(), std::size(cases));
    // Deals one seed apart get codes that differ in more than their last places.
    const std::string a = encodeDeal({3, 1, 12, false, 100}), b = encodeDeal({3, 1, 12, false, 101});
    // Seeds 100 and 101 must already differ within the first six characters, so a change in the
    // seed is spread over the front of the code.
    EXPECT_NE(a.substr(0, 6), b.substr(0, 6));
}

TEST(DealCodeTest, ACodeIsReadAsTypedAndAMistypedOneFails) {
    const Deal deal{2, 3, 9, true, 987654321};
    const std::string code = encodeDeal(deal);
    std::string lower;
    for (const char c : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Hyphens, spaces and lower case are all accepted as the same code.
    const std::string spaced = code.substr(0, 4) + "-" + code.substr(4, 4) + " " + code.substr(8);
    for (const std::string& typed : {lower, spaced, " " + code + " "}) {
        Deal read;
        EXPECT_TRUE(decodeDeal(typed, read)) << typed;
        EXPECT_EQ(read, deal) << typed;
    }

    const std::string wrong[] = {"", code.substr(0, 11), code + "2", code.substr(0, 11) + "0",
                                 code.substr(0, 11) + "O", code.substr(0, 11) + "!", "ZZZZZZZZZZZZ"};
    for (const std::string& text : wrong) {
        // The out value is filled beforehand, so a failed decode is also checked to leave it
        // untouched.
        Deal read{1, 1, 1, false, 1};
        EXPECT_FALSE(decodeDeal(text, read)) << text;
        EXPECT_EQ(read, (Deal{1, 1, 1, false, 1}));
    }
    // Every single mistyped character, and every swap of two neighbours, is caught by the check.
    for (size_t i = 0; i < code.size(); ++i) {
        for (const char c : kAllowed) {
            if (c == code[i]) continue;
            std::string typo = code;
            typo[i] = c;
            Deal read;
            EXPECT_FALSE(decodeDeal(typo, read)) << typo;
        }
        // Equal neighbours are skipped, since swapping them leaves the code unchanged.
        if (i + 1 < code.size() && code[i] != code[i + 1]) {
            std::string swapped = code;
            std::swap(swapped[i], swapped[i + 1]);
            Deal read;
            EXPECT_FALSE(decodeDeal(swapped, read)) << swapped;
        }
    }
}

TEST(DealCodeTest, FieldsOutOfRangeHaveNoCode) {
    // Each deal here has one field one past the largest value used in the round-trip cases, and
    // gets the empty string instead of a code.
    for (const Deal& deal : {Deal{8, 0, 0, false, 0}, Deal{0, 4, 0, false, 0}, Deal{0, 0, 26, false, 0}})
        EXPECT_EQ(encodeDeal(deal), "");
}

TEST(DealCodeTest, TodaysDealFollowsTheDate) {
    struct Case {
        int32_t year;
        uint32_t month, day;
        int32_t days;
    };
    // These cases include a leap day in a year divisible by 400, the day after it, and a day after
    // February in 2100, which is not a leap year.
    const Case cases[] = {{1970, 1, 1, 0},         {1969, 12, 31, -1},    {2000, 2, 29, 11016},
                          {2000, 3, 1, 11017},     {2026, 12, 14, 20801}, {2100, 3, 1, 47541}};
    for (const Case& c : cases) EXPECT_EQ(daysSince1970(c.year, c.month, c.day), c.days) << c.year;

    std::set<std::string> codes;
    // Across thirty consecutive days, each day gives the same deal every time and a non-empty
    // code, and all thirty codes differ.
    for (int32_t day = 20800; day < 20830; ++day) {
        const Deal deal = dealOfTheDay(day);
        EXPECT_EQ(dealOfTheDay(day), deal);
        const std::string code = encodeDeal(deal);
        ASSERT_FALSE(code.empty()) << day;
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 30u);
}

}  // namespace
