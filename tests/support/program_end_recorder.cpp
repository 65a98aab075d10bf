/*
 * Keeps the exit code of the first request only and counts every request, so a test can see a
 * program that asked to end twice.
 */
#include "support/program_end_recorder.h"

void ProgramEndRecorder::end(int exitCode)
{
    if (calls_ == 0)
        exitCode_ = exitCode;
    ++calls_;
}
