// tribolog-cli: the station's logic without windows. Commands arrive with their subsystems.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    std::fprintf(stderr, "usage: tribolog-cli [--as-of \"MM/DD/YYYY HH:MM:SS\"] COMMAND [ARGS]\n");
    return 2;
}
