#pragma once

#include "kit/program_end.h"

// Stands in for the end of the process: notes that the end was asked for, and the exit code.
class ProgramEndRecorder : public ProgramEnd {
public:
    void end(int exitCode) override;
    bool ended() const override { return calls_ > 0; }

    int exitCode() const { return exitCode_; }
    // How often the end was asked for; a program that ends once asks once.
    int calls() const { return calls_; }

private:
    int exitCode_ = 0;
    int calls_ = 0;
};
