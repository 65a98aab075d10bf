#pragma once

// Ending the program goes through this seam so that tests can see it without the process ending.
// After calling end() a handler must return at once.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void end(int exitCode) = 0;
    virtual bool ended() const = 0;
};
