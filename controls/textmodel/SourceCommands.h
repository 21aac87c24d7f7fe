#pragma once
// Hands the command library's editing bodies (Enter, copy, cut, paste, find, replace, find next)
// to every source. Start-up code calls it once, before any source edits; calling it again is
// harmless.
void RegisterSourceCommands();
