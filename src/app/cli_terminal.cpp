#include "app/cli_terminal.h"

#if defined(_WIN32)
#include <io.h>
#define VANTREL_ISATTY _isatty
#define VANTREL_STDIN 0
#define VANTREL_STDERR 2
#else
#include <unistd.h>
#define VANTREL_ISATTY isatty
#define VANTREL_STDIN STDIN_FILENO
#define VANTREL_STDERR STDERR_FILENO
#endif

namespace vantrel::cli {

bool StandardInputIsTerminal() {
    return VANTREL_ISATTY(VANTREL_STDIN) != 0;
}

bool StandardErrorIsTerminal() {
    return VANTREL_ISATTY(VANTREL_STDERR) != 0;
}

} // namespace vantrel::cli
