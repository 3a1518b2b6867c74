/*
 * Gives today's date from the system's local time, unless fixLocalDate has set a date with a year
 * other than 0.
 */
#include "platform/local_date.h"

#include <ctime>

namespace {

// The year of 0 means no date is fixed.
LocalDate fixedDate{0, 1, 1};

}  // namespace

LocalDate localDate() {
    if (fixedDate.year != 0) return fixedDate;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // When the local time cannot be worked out, the answer is the default date, 1970-01-01.
    if (localtime_r(&now, &parts) == nullptr) return LocalDate{};
    return LocalDate{parts.tm_year + 1900, static_cast<uint32_t>(parts.tm_mon + 1), static_cast<uint32_t>(parts.tm_mday)};
}

void fixLocalDate(const LocalDate& date) { fixedDate = date; }
