// Combiner: merges the stations' test logs into the central one.
#include <cstdio>

int main() {
    std::fprintf(stderr, "tribolog-combiner: the log merge is not ready yet.\n");
    return 1;
}
