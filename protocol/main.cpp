#include "protocol/mainLoop.h"

int main(int argc, char** argv) {
    startUp(argc, argv);
    runMainLoop();
    return 0;
}
