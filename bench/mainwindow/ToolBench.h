#pragma once
// A tag tool run on a large page in zel.exe, from its key to the changed document, beside the
// engine alone running the same tool over a copy of the page's file.
#include <string>
#include <vector>

// mainwindow_bench --tool <page>...: every page gets Quick Lowercase and Quick Strip HTML Tags; a
// page that begins with a template block gets the template tool instead.
int ToolReport(const std::vector<std::string>& Pages);
// mainwindow_bench --engine-tool <job type> <file> <report>: the engine alone, in a process of its
// own, runs the tool over the file as the editor's tools on a file do; its time and memory go to
// the report file.
int EngineToolProcess(int JobType, const std::string& File, const std::string& Report);
