#pragma once

#include <QtGlobal>

// What a seeded fuzz run plays: STATION_FUZZ_SEED and STATION_FUZZ_STEPS choose another run than
// the one CTest plays; STATION_FUZZ_TRACE (see fuzzTrace) prints every step.
struct FuzzRun {
    quint32 seed;
    int steps;
};

inline FuzzRun fuzzRun(int defaultSteps)
{
    constexpr quint32 kDefaultSeed = 20261213;
    return {qEnvironmentVariableIsSet("STATION_FUZZ_SEED") ? quint32(qEnvironmentVariableIntValue("STATION_FUZZ_SEED"))
                                                           : kDefaultSeed,
            qEnvironmentVariableIsSet("STATION_FUZZ_STEPS") ? qEnvironmentVariableIntValue("STATION_FUZZ_STEPS")
                                                            : defaultSteps};
}

inline bool fuzzTrace()
{
    return qEnvironmentVariableIsSet("STATION_FUZZ_TRACE");
}
