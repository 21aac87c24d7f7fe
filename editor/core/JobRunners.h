#pragma once
// The editor's engine jobs: validation of a document or a file, and the text tools.

#include "editor/core/EngineNetwork.h"

#include <cstdint>
#include <string>

class fileinfoclass;

enum ValidationFlags : int32_t {
    ValidateQuiet = 2,
    ValidateFile = 4,
    ValidateNoCounts = 8,
    ValidateKeepProgress = 0x20,
};
enum ToolFlags : int32_t { ToolTakeOutput = 1, ToolQuiet = 2, ToolOnFile = 4 };
// The editor's numbers of its tools, as the Tools menu and the drop window's stored default name them.
enum ToolNumber : int32_t {
    ToolLowercase = 1,
    ToolUppercase = 2,
    ToolStripTags = 3,
    ToolTemplate = 4,
    ToolConvert = 5,
};
// The engine's job type that does what the tool's name says.
int32_t EngineJobTypeOfTool(int32_t tool);
// The tool's name as the Tools menu gives it, without its access letter.
std::string ToolTitle(int32_t tool);

// The answer of RunValidationJob when the user gave up waiting for another program's hold on the
// engine: the status line already says so, and no failure is to be told.
inline constexpr int32_t ValidationCancelled = -8;
// The answer of RunValidationJob for a page whose characters the check cannot read (its character
// set is not told by its bytes): a box has said so (unless quiet), and nothing was checked.
inline constexpr int32_t ValidationRefused = -9;

// The answer of RunTool for a document whose text the tools cannot take whole (it holds a NUL): a
// box has said why (unless quiet), and nothing was changed.
inline constexpr int32_t ToolRefused = -9;
// The answer of RunTool on a file whose output was its text byte for byte: the file was not written.
inline constexpr int32_t ToolLeftFileAsItWas = 1;

int32_t RunValidationJob(fileinfoclass* document, int32_t mode, int32_t flags);
int32_t RunTool(int32_t tool, int32_t flags);
int32_t LoadNetworkConfig(NetworkConfigClass* record, int32_t flags);
int32_t RevalidateLastDocument();
