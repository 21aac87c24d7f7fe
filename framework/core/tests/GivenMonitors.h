#pragma once
// Monitors given by a test in place of the platform's, for as long as the object lives. The
// nearest is found as the platform finds it: the least distance from the place to the monitor.
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "framework/core/ScreenPlaces.h"

class GivenMonitors {
public:
    // Work areas; the one holding 0,0 is the primary.
    explicit GivenMonitors(std::vector<RECT> Works) : Works(std::move(Works)) {
        SetWorkAreaFinder([this](const RECT& Place, RECT& Work) {
            long Best = LONG_MAX;
            for (const RECT& W : this->Works) {
                const long Dx = std::max({W.left - Place.right, Place.left - W.right, 0L});
                const long Dy = std::max({W.top - Place.bottom, Place.top - W.bottom, 0L});
                if (Dx + Dy < Best)
                    Best = Dx + Dy, Work = W;
            }
            return Best == 0;
        });
    }
    ~GivenMonitors() { SetWorkAreaFinder(nullptr); }
    GivenMonitors(const GivenMonitors&) = delete;
    GivenMonitors& operator=(const GivenMonitors&) = delete;

private:
    std::vector<RECT> Works;
};
