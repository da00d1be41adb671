// Names: merges the stations' employee files into the central one.
#include <cstdio>

int main() {
    std::fprintf(stderr, "tribolog-names: the names merge is not ready yet.\n");
    return 1;
}
