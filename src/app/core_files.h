#pragma once

// Called first thing in main: the station holds the database password in memory, so a crash
// must leave no core file with it, and no other process of the same user may read its memory
// (ptrace, /proc/PID/mem). Sets the core file limit to nothing, soft and hard, and makes the
// process not dumpable. Failures change nothing and are not reported: the station starts anyway.
void ForbidCoreFiles();
