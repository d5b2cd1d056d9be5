// roomquest: the command line (check, run, ...). The commands live in their modules;
// see `roomquest --help`.
#include "frontend/CommandLine.h"

int main(int argc, char** argv) {
    return frontend::runCommandLine(argc, argv);
}
