#pragma once

#include "kit/program_end.h"

// Ends the real process at once, as the station's exit paths require.
class ProcessEnd : public ProgramEnd {
public:
    void end(int exitCode) override;
    bool ended() const override { return ended_; }

private:
    bool ended_ = false;
};
