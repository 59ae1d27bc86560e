// A small program the whole-program tests start to play a running product: copied over the
// installed Velmora.exe and started from there, it runs from that file and holds another of the
// product's files open from its process.
//
//   file_holder.exe FILE READY-FILE RELEASE-FILE
//
// Opens FILE for reading, sharing reads only (so nobody can replace or delete it), then creates
// READY-FILE, waits until RELEASE-FILE exists (at most two minutes), closes FILE and exits with 0.
// Exit codes 1-3: bad arguments, FILE or READY-FILE could not be opened, no release in time.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 1;
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    const HANDLE ready = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (ready == INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return 2;
    }
    CloseHandle(ready);
    int status = 3;
    for (int waited = 0; waited <= 120000; waited += 50) {
        if (GetFileAttributesW(argv[3]) != INVALID_FILE_ATTRIBUTES) {
            status = 0;
            break;
        }
        Sleep(50);
    }
    CloseHandle(file);
    return status;
}
