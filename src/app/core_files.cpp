/*
 * Zeroes core-file limits and makes the process undumpable.
 */
#include "app/core_files.h"

#include <sys/prctl.h>
#include <sys/resource.h>

void ForbidCoreFiles()
{
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0);
}
