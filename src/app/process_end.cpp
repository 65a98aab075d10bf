#include "app/process_end.h"

#include <cstdio>
#include <cstdlib>

void ProcessEnd::end(int exitCode)
{
    ended_ = true;
    // Nothing is held that needs a tidy shutdown: writes are transactional and the
    // single-instance lock goes with the process.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
