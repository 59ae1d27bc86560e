// A planted-DLL probe: whichever process loads it writes "<its own file>.loaded", naming itself.
// Built once under each name the planted-DLL test puts beside Setup.exe.
#include <windows.h>

// Kernel32 only and no C runtime: the probe stands in for DLLs that load before or instead of
// the runtime, and must load under any name without pulling anything else in.
BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t marker[MAX_PATH + 16];
    const DWORD length = GetModuleFileNameW(self, marker, MAX_PATH);
    // No marker can be written: refusing the load makes the process that tried it fail instead
    // of the test passing unseen.
    if (length == 0 || length >= MAX_PATH) return FALSE;
    lstrcpyW(marker + length, L".loaded");

    wchar_t process[MAX_PATH];
    const DWORD processLength = GetModuleFileNameW(NULL, process, MAX_PATH);
    char text[3 * MAX_PATH + 2];
    int textLength = processLength == 0 ? 0
                         : WideCharToMultiByte(CP_UTF8, 0, process, (int)processLength, text,
                                               (int)sizeof text - 2, NULL, NULL);
    text[textLength++] = '\r';
    text[textLength++] = '\n';

    HANDLE file = CreateFileW(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, text, (DWORD)textLength, &written, NULL);
    CloseHandle(file);
    return wrote && written == (DWORD)textLength;
}
