#pragma once
// The benchmarks' clock: seconds from the platform's performance counter, and the best of a few
// runs of a piece of work.
#include <windows.h>

#include <algorithm>
#include <functional>

inline double BenchNow() {
    static const LARGE_INTEGER Frequency = [] {
        LARGE_INTEGER F;
        QueryPerformanceFrequency(&F);
        return F;
    }();
    LARGE_INTEGER T;
    QueryPerformanceCounter(&T);
    return double(T.QuadPart) / double(Frequency.QuadPart);
}

// The shortest of Runs timings of Work, which is given the run's number.
inline double BenchBest(int Runs, const std::function<void(int)>& Work) {
    double Best = 1e30;
    for (int I = 0; I < Runs; ++I) {
        const double T0 = BenchNow();
        Work(I);
        Best = std::min(Best, BenchNow() - T0);
    }
    return Best;
}
