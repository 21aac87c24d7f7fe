#pragma once
// Included last by the writer's own sources (SafeSave.cpp, SaveRecovery.cpp): the platform's file
// calls are refused there, so that every file call goes through SaveFiles, where a test reaches it.
// A call that changes or reads a file added to the save's flow then either goes through SaveFiles
// or does not build.

#pragma GCC poison CreateFileA ReadFile WriteFile SetEndOfFile FlushFileBuffers MoveFileA MoveFileExA
#pragma GCC poison DeleteFileA CreateHardLinkA SetFileInformationByHandle SetFileTime SetFileAttributesA
#pragma GCC poison SetFileSecurityA LockFileEx UnlockFileEx ReplaceFileA CopyFileA CopyFileExA
#pragma GCC poison GetFileAttributesA GetFileAttributesExA FindFirstFileA GetVolumeInformationA
