// Makes the product's links with the real link steps, into this Wine prefix's own shell folders,
// so that check_links.sh can read them with lnkinfo from outside.
//
//   link_writer.exe all|user
//
// The install directory is C:\Program Files\Velmora (made, with dummy target files, as after the
// extraction). Exits 0 when the steps ran without a message.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "install/link_steps.h"
#include "platform/win32/text.h"
#include "support/win32_test_files.h"
#include "win32/install/real_machine.h"

namespace {

std::string shellFolder(int csidl) {
    wchar_t path[MAX_PATH + 1] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) ? velmora::win32::narrow(path)
                                                                                          : std::string();
}

int writeLinks(bool currentUser) {
    using namespace velmora;
    testing::RealMachine machine;
    install::LinkPlan& plan = machine.plan;
    plan.installDir = "C:\\Program Files\\Velmora";
    plan.folders.windows = shellFolder(CSIDL_WINDOWS);
    plan.folders.commonDesktop = shellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    plan.folders.commonPrograms = shellFolder(CSIDL_COMMON_PROGRAMS);
    plan.folders.desktop = shellFolder(CSIDL_DESKTOPDIRECTORY);
    plan.folders.programs = shellFolder(CSIDL_PROGRAMS);
    if (currentUser) plan.options.scope = install::LinkScope::CurrentUser;

    testing::makeFolder(plan.installDir);
    for (const char* target : {"\\VLNotivo.exe", "\\Velmora.exe", "\\VLTools.exe", "\\Velmora Users Guide.pdf",
                               "\\Velmora Tools Users Guide.pdf"})
        if (!testing::writeTestFile(plan.installDir + target, "x")) return 10;
    if (!testing::writeTestFile(plan.folders.windows + "\\VLRemove.exe", "x")) return 11;

    machine.runLinkSteps();
    for (const auto& dialog : machine.driver.dialogs()) std::fprintf(stderr, "message: %s\n", dialog.text.c_str());
    return machine.driver.dialogs().empty() ? 0 : 12;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    const std::wstring scope = argv[1];
    if (scope != L"all" && scope != L"user") return 2;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 3;
    const int result = writeLinks(scope == L"user");
    CoUninitialize();
    return result;
}
