#pragma once
// A file's text cut into line records, apart from any source: the cutting needs no window and no
// source's options, so a file named at start can be read and cut on another thread while the
// program makes its windows, and a source then takes the records whole.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/textmodel/LineStore.h"
#include "controls/textmodel/TextEncoding.h"
#include "framework/core/DiskFile.h"

struct TLoadedLines {
    // Each record holds its line's text as it stood and, in LineEnd, the end it had (leDefault for
    // a last line without one).
    TInternalStrings Lines;
    int32_t EndCounts[4] = {0, 0, 0, 0};
    bool AnyTab = false;
    bool AnyTrailingBlank = false;
    // How the text was decoded from the file's bytes, and so how to write it back.
    TFileEncoding Encoding;
    // The file's length and last-write time as they were when its bytes were read, taken through
    // the reader's handle; unknown for text that did not come from a file.
    TFileStamp Stamp;
};

// Cuts at CR LF, CR or LF.
void SplitLoadedText(const std::string& data, TLoadedLines& out);
// Decodes a file's bytes (TextEncoding.h), then cuts the text; the bytes are taken, so that the
// file is not held twice while it is cut.
void SplitFileBytes(std::string bytes, TLoadedLines& out);

// Characters (another program's text) in the form `encoding` holds text, cut into lines as
// SplitLoadedText cuts that form, a step of about `step` characters at a time: the whole text in
// that form is never made. False, with nothing in `out` and `missing` the first character the form
// lacks, when it cannot hold them all (TFileEncoding::FromWideText). `roomBeside` records are
// reserved besides, for the lines of a store these will join (TInternalStrings::Splice).
constexpr size_t kWideTextStep = size_t(1) << 20;
bool SplitWideText(std::wstring_view wide, const TFileEncoding& encoding, TLoadedLines& out,
                   uint32_t& missing, int32_t roomBeside = 0, size_t step = kWideTextStep);
// A copy of the characters in steps of about `step` cut as SplitWideText cuts them, for text that
// must outlive its source; the overload below makes their lines and gives each step back as soon
// as its lines are made, so that the copy and the lines never stand whole side by side.
std::vector<std::wstring> WideTextSteps(std::wstring_view wide, size_t step = kWideTextStep);
bool SplitWideText(std::vector<std::wstring>& steps, const TFileEncoding& encoding, TLoadedLines& out,
                   uint32_t& missing, int32_t roomBeside = 0);

// Reads a file and cuts it into lines (SplitFileBytes), the bytes given back as they become
// lines; false with the reason in `error` when it cannot be read.
bool LoadTextFile(const std::string& fileName, TLoadedLines& out, std::string& error);

// Starts reading and cutting these files on a thread of their own, one after the other.
void PreloadTextFiles(const std::vector<std::string>& fileNames);
// The preloaded lines of this file, once they are ready; null when it was not preloaded, could
// not be read, or has changed on disk since.
std::unique_ptr<TLoadedLines> TakePreloadedText(const std::string& fileName);
// Forgets what was not taken, once the thread has ended.
void DropPreloadedText();
