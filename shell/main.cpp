/*
 * Process entry point; everything happens in shell::run_app, which never returns.
 */
#include "lib.h"

int main(int argc, char** argv) { shell::run_app(argc, argv); }
