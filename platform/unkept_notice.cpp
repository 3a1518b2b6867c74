/*
 * Remembers in one set each thing whose last write failed, so tellNotKept prints and shows its
 * message once, until noteKept or forgetNotKept removes the entry.
 */
#include "platform/unkept_notice.h"

#include <cstdio>
#include <set>

#include "platform/os.h"

namespace {

std::set<std::string>& failing() {
    static std::set<std::string> things;
    return things;
}

}  // namespace

void tellNotKept(const std::string& what, const std::string& why) {
    const std::string text = what + " could not be kept: " + why + ".";
    if (!failing().insert(what).second) return;
    std::fprintf(stderr, "tavorinex: %s\n", text.c_str());
    os::showMessageBox(text.c_str(), "Error", os::MessageBoxKind::Ok);
}

void noteKept(const std::string& what) { failing().erase(what); }

void forgetNotKept() { failing().clear(); }
