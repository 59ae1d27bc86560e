// Holds a file open as a running program holds its files (a database program its database):
// reading and writing, sharing reading and writing with others but not deleting, so that it can be
// neither renamed nor replaced while it is held. Copied over the installed Velmora.exe and started
// from there, it also plays the running product.
//
//   file_holder.exe FILE READY-FILE RELEASE-FILE
//
// Opens FILE, then makes READY-FILE, and holds FILE until RELEASE-FILE exists (at most five
// minutes). Ends with 0; 100 for wrong arguments, 101 when FILE cannot be opened, 102 when
// READY-FILE cannot be made, 103 when no release came.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 100;
    const HANDLE held = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 101;
    const HANDLE ready = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) {
        CloseHandle(held);
        return 102;
    }
    CloseHandle(ready);
    int status = 103;
    for (int waited = 0; waited < 300000; waited += 50) {
        if (GetFileAttributesW(argv[3]) != INVALID_FILE_ATTRIBUTES) {
            status = 0;
            break;
        }
        Sleep(50);
    }
    CloseHandle(held);
    return status;
}
