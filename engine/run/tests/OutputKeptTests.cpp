// A run's output file written over what a cut write of it left: whatever the settling keeps beside
// the output is named to the user, though the run writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/ConfigClass.h"
#include "engine/EngineContext.h"
#include "engine/OptionBits.h"
#include "engine/config/CfgStore.h"
#include "engine/include/ZelValidator.h"
#include "engine/tests/EngineFixture.h"
#include "framework/core/SafeSave.h"

namespace {

class OutputKept : public EngineTest {
protected:
    int32_t options = -1;
    TempFolder temp;

    void SetUp() override {
        EngineTest::SetUp();
        options = newOptionsWithDefaults();
        optionsObject(options)->tools.Flags40 = 0;
    }
};

// A run settles what a cut write of its output left by keeping the newest whole text, and goes
// on. What that settling kept beside the output (the mixed text the cut left in it, or the text of
// a write whose output was removed since) stands there under a name of its own, which the run's
// box names.
TEST_F(OutputKept, WhatTheSettlingKeptBesideAnOutputIsNamedThoughTheRunWrites) {
    const std::string out = temp.path("out.html"), kept = SaveSideName(out, ".~kept");
    std::string doc, before, after;
    for (int i = 0; i < 100; ++i) {
        doc += "<P>Line " + std::to_string(i) + "\n";
        before += "<P>Line " + std::to_string(i) + "\r\n";
        after += "<p>Line " + std::to_string(i) + "\r\n";
    }
    doc.pop_back();
    auto convert = [&] {
        const int32_t job = ZELGetNewHandle(ZEL_HANDLE_JOB);
        ZELSetInteger(job, ZELID_JOB_TYPE, 2);
        for (const std::string& line : documentLines(doc))
            ZELSetString(job, ZELID_JOB_ADDPATH, line.c_str());
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_SHOWPROGRESS, 0);
        ZELSetString(job, ZELID_JOB_INPUT, temp.path("in.html").c_str());
        ZELSetFlag(job, ZELID_JOB_FLAGS, ZEL_JOB_WRITEOUTPUT, 1);
        ZELSetString(job, ZELID_JOB_OUTPUTFILE, out.c_str());
        return ZELRunJob(nullptr, options, job, 0);
    };
    const struct {
        const char* name;
        bool removed; // the output removed after the cut
        std::string kept;
    } cases[] = {
        {"the cut left the output mixed", false, "<p>Li" + before.substr(5)},
        {"the output was removed after the cut", true, before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(kept.c_str());
        std::ofstream(out, std::ios::binary | std::ios::trunc) << before;
        {
            TSaveSeam seam;
            if (c.removed) {
                seam.OnStep = [](TSaveStep step) { return step != TSaveStep::CopyMade; };
            } else {
                seam.BytesLeft = int64_t(before.size() + 5);
                seam.StopAtLimit = true;
            }
            TSaveSeamScope useSeam(seam);
            ASSERT_GE(convert(), 0);
        }
        if (c.removed) {
            ASSERT_EQ(std::remove(out.c_str()), 0);
        }
        ASSERT_TRUE(FindSaveLeftovers(out).Any());
        recordedBoxes().clear();
        const int32_t results = convert();
        ASSERT_GE(results, 0);
        EXPECT_EQ(ZELGetFlag(results, ZELID_RESULT_FLAGS, ZEL_RESULT_OUTPUTFAILED), 0);
        EXPECT_TRUE(readFileBytes(out) == after);
        EXPECT_TRUE(readFileBytes(kept) == c.kept);
        const BoxRecord box = onlyBox();
        EXPECT_EQ(box.caption, "Orvalent: Unfinished Save");
        EXPECT_NE(box.text.find("kept whole in \"" + kept + "\"."), std::string::npos) << box.text;
        EXPECT_FALSE(FindSaveLeftovers(out).Any());
    }
}

} // namespace
