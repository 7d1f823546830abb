// kc68: compiles each C source file named on the command line into NAME.s, the
// 68000 assembly program, and NAME.lis, the listing.
#include "driver/driver.h"

int main(int argc, char** argv) {
    return run_compiler(argc, argv);
}
