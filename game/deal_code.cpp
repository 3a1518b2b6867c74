/*
 * Packs a deal into 43 bits, derives a 16-bit check from them, XORs the payload with a mix of the
 * check, and writes the 59-bit result as twelve base-31 digits, most significant first. decodeDeal
 * undoes each step and refuses a code whose check does not match. The same mix also turns a day
 * number into the day's deal, and daysSince1970 gives that number for a calendar date.
 */
#include "game/deal_code.h"

#include <cctype>

#include "pieces/cut_pattern.h"

static_assert(kDealDifficultyCount == kDifficultyCount, "a deal names one of the main menu's difficulties");

namespace {

constexpr char kAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr uint64_t kBase = sizeof kAlphabet - 1;  // 31: twelve places hold 59 bits
constexpr uint32_t kCheckBits = 16;
constexpr uint64_t kPayloadBits = 43;  // 3 picture, 2 style, 5 difficulty, 1 rotation, 32 seed

uint64_t mix(uint64_t v) {
    v ^= v >> 33;
    v *= 0xFF51AFD7ED558CCDull;
    v ^= v >> 33;
    v *= 0xC4CEB9FE1A85EC53ull;
    return v ^ (v >> 33);
}

// The payload is scrambled by its check, so that deals that differ in one field get unlike codes.
uint64_t scramble(uint64_t payload, uint32_t check) {
    // Only the low 43 bits are flipped and the check itself stays plain in the low 16 bits, so
    // decoding can read the check first and undo the scramble before verifying it.
    return payload ^ (mix(check) & ((1ull << kPayloadBits) - 1));
}

// The low 16 bits of the mixed payload; a mistyped code decodes only when its recomputed 16 bits
// happen to match.
uint32_t checkOf(uint64_t payload) { return static_cast<uint32_t>(mix(payload ^ 0x7A5D) & 0xFFFF); }

}  // namespace

std::string encodeDeal(const Deal& deal) {
    if (deal.picture >= kDealPictureCount || deal.style >= kDealStyleCount ||
        deal.difficulty >= kDealDifficultyCount)
        return std::string();
    // Bits 0 to 2 picture, 3 to 4 style, 5 to 9 difficulty, 10 rotation, 11 to 42 seed. Picture 2,
    // style 1, difficulty 7, no rotation and seed 0 give 2 + 8 + 224 = 234.
    const uint64_t payload = static_cast<uint64_t>(deal.picture) | static_cast<uint64_t>(deal.style) << 3 |
                             static_cast<uint64_t>(deal.difficulty) << 5 |
                             static_cast<uint64_t>(deal.rotation ? 1 : 0) << 10 |
                             static_cast<uint64_t>(deal.seed) << 11;
    const uint32_t check = checkOf(payload);
    uint64_t value = scramble(payload, check) << kCheckBits | check;
    std::string code(kDealCodeLength, ' ');
    // Digits are filled from the right, so the most significant comes first; the value is below
    // 2^59 and 31^12 is larger, so twelve digits always hold it.
    for (uint32_t i = kDealCodeLength; i-- > 0;) {
        code[i] = kAlphabet[value % kBase];
        value /= kBase;
    }
    return code;
}

bool decodeDeal(const std::string& text, Deal& deal) {
    uint64_t value = 0;
    uint32_t digits = 0;
    for (const char c : text) {
        if (c == ' ' || c == '-') continue;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        uint64_t digit = 0;
        while (digit < kBase && kAlphabet[digit] != upper) ++digit;
        // Counting before accumulating stops at a thirteenth digit, so value stays below 31^12 and
        // cannot overflow 64 bits.
        if (digit == kBase || ++digits > kDealCodeLength) return false;
        value = value * kBase + digit;
    }
    // Twelve digits reach above 2^59, so a value with any bit above 59 was not made by encodeDeal.
    if (digits != kDealCodeLength || value >> (kPayloadBits + kCheckBits) != 0) return false;
    const uint32_t check = static_cast<uint32_t>(value & 0xFFFF);
    const uint64_t payload = scramble(value >> kCheckBits, check);
    if (checkOf(payload) != check) return false;
    Deal read;
    read.picture = static_cast<uint8_t>(payload & 7);
    read.style = static_cast<uint8_t>(payload >> 3 & 3);
    read.difficulty = static_cast<uint8_t>(payload >> 5 & 31);
    read.rotation = (payload >> 10 & 1) != 0;
    read.seed = static_cast<uint32_t>(payload >> 11);
    // Five bits allow up to 31, but only 26 difficulties exist; picture and style fields have no
    // value out of range.
    if (read.difficulty >= kDealDifficultyCount) return false;
    deal = read;
    return true;
}

Deal dealOfTheDay(int32_t days) {
    // The day is taken as its 32-bit pattern, so negative days map too; each field is cut from
    // separate bits of one hash.
    const uint64_t h = mix(static_cast<uint64_t>(static_cast<uint32_t>(days)) ^ 0x5EEDDA11ull);
    Deal deal;
    deal.picture = static_cast<uint8_t>(h % kDealPictureCount);
    deal.style = static_cast<uint8_t>(h >> 8 & 3);
    // A puzzle for a coffee break: 6 x 6 to 11 x 10 pieces.
    deal.difficulty = static_cast<uint8_t>(6 + (h >> 16) % 10);
    // Rotation in about one deal in four.
    deal.rotation = (h >> 24 & 3) == 0;
    deal.seed = static_cast<uint32_t>(h >> 32);
    return deal;
}

int32_t daysSince1970(int32_t year, uint32_t month, uint32_t day) {
    // The days-from-civil count: years start in March, so that the leap day ends the year.
    year -= month <= 2 ? 1 : 0;
    // Floor division for negative years: year -1 gives era -1 rather than 0.
    const int32_t era = (year >= 0 ? year : year - 399) / 400;
    const uint32_t yearOfEra = static_cast<uint32_t>(year - era * 400);
    // Months count from March here; 1 March gives (0 + 2) / 5 + 0 = 0, and 1 January, month 10 of
    // the year before, gives 1532 / 5 = 306.
    const uint32_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const uint32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1 January 1970 gives year 1969, era 4, year of era 369, day of year 306, day of era 134685 +
    // 92 - 3 + 306 = 135080; 4 * 146097 + 135080 = 719468, so that date is day 0.
    return era * 146097 + static_cast<int32_t>(dayOfEra) - 719468;
}
