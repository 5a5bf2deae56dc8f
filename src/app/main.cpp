#include "app/runner/game_main.h"

int main(int argc, char** argv) {
    return furrow::gameMain(std::vector<std::string>(argv + 1, argv + argc));
}
