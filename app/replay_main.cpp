#include "platform/virtual_screen.h"
#include "settings/main_flow.h"
int main() {
    velmarin::VirtualScreen screen;
    velmarin::Program program(screen);
    velmarin::run_program(program);
    return 0;
}
