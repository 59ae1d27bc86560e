// The planted-DLL test's control: loads each DLL named on its command line as a careless program would.
// By bare name, with the default search order: a probe beside this program must then leave its
// marker, or the test could pass without its probes ever loading.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    int failures = 0;
    for (int i = 1; i < argc; ++i)
        if (!LoadLibraryW(argv[i])) ++failures;
    return failures;
}
