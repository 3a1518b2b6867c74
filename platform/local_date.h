// Today's date on the player's calendar, for today's puzzle. Tests and the replay tool fix it, so that a
// run gives the same puzzle on any day.
#pragma once

#include <cstdint>

struct LocalDate {
    int32_t year = 1970;
    uint32_t month = 1;  // 1..12
    uint32_t day = 1;    // 1..31
};

LocalDate localDate();
// From now on localDate gives this date; a year of 0 goes back to the calendar.
void fixLocalDate(const LocalDate& date);
