// The sun position tool: its application and main window over the host link.

#include "tools/zelvora/app_controller.h"

int main(int argc, char** argv) { return RunZelvora(argc, argv); }
