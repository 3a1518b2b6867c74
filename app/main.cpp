#include <cstring>

#include "app/app.h"

// `--deal CODE` plays that deal at once.
int main(int argc, char** argv) {
    const char* deal = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--deal") == 0) deal = argv[i + 1];
    return appMain(deal);
}
