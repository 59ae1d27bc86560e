// The Win32 calls the file-system adapter makes, as a table it is built with.
#pragma once

#include <windows.h>

namespace velmora::win32 {

// Each slot holds the system's own call unless a test puts another there: as SQLite's os_win.c
// keeps its system calls in a table, so that a test under Wine can make any one of them fail and
// run the adapter's way out of that failure. The adapter calls the file system only through it.
struct FileSystemCalls {
    decltype(&::CreateFileW) createFile = &::CreateFileW;
    decltype(&::ReadFile) readFile = &::ReadFile;
    decltype(&::WriteFile) writeFile = &::WriteFile;
    decltype(&::FlushFileBuffers) flushFileBuffers = &::FlushFileBuffers;
    decltype(&::CloseHandle) closeHandle = &::CloseHandle;
    decltype(&::GetFileSizeEx) getFileSizeEx = &::GetFileSizeEx;
    decltype(&::SetFileTime) setFileTime = &::SetFileTime;
    decltype(&::SetFileInformationByHandle) setFileInformationByHandle = &::SetFileInformationByHandle;
    decltype(&::GetFileInformationByHandleEx) getFileInformationByHandleEx = &::GetFileInformationByHandleEx;
    decltype(&::GetFinalPathNameByHandleW) getFinalPathNameByHandle = &::GetFinalPathNameByHandleW;
    decltype(&::GetFileAttributesW) getFileAttributes = &::GetFileAttributesW;
    decltype(&::SetFileAttributesW) setFileAttributes = &::SetFileAttributesW;
    decltype(&::CreateDirectoryW) createDirectory = &::CreateDirectoryW;
    decltype(&::RemoveDirectoryW) removeDirectory = &::RemoveDirectoryW;
    decltype(&::DeleteFileW) deleteFile = &::DeleteFileW;
    decltype(&::CopyFileW) copyFile = &::CopyFileW;
    decltype(&::MoveFileExW) moveFileEx = &::MoveFileExW;
    decltype(&::ReplaceFileW) replaceFile = &::ReplaceFileW;
    decltype(&::FindFirstFileW) findFirstFile = &::FindFirstFileW;
    decltype(&::FindNextFileW) findNextFile = &::FindNextFileW;
    decltype(&::SetCurrentDirectoryW) setCurrentDirectory = &::SetCurrentDirectoryW;
    decltype(&::GetCurrentDirectoryW) getCurrentDirectory = &::GetCurrentDirectoryW;
};

}  // namespace velmora::win32
