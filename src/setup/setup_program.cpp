// The setup program: host set-up, the wizard window and the message loop.
#include "setup/setup_program.h"

#include <commctrl.h>
#include <objbase.h>

#include <exception>

#include "platform/win32/text.h"
#include "setup/host_adapters.h"
#include "ui/application.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/renderer.h"
#include "wizard/main_form.h"
#include "wizard/product.h"

namespace velmora {

namespace {

// COM for the thread (shell links, the folder browser, the database provider).
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool ok() const { return SUCCEEDED(result_); }

private:
    HRESULT result_;
};

constexpr int kExitCannotStart = 1;

}  // namespace

int runSetupProgram(HINSTANCE instance) {
    ComApartment com;
    if (!com.ok()) return kExitCannotStart;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    HostAdapters adapters;
    const std::string programPath = win32::narrow(ownProgramPath());
    const std::string sourceDir = programPath.substr(0, programPath.find_last_of('\\'));
    Services services{adapters.fileSystem, adapters.registry,   adapters.systemInfo,
                      adapters.launcher,   adapters.shellLinks, programPath,
                      loadArchivePassword(adapters.fileSystem, sourceDir)};

    win32::Win32Renderer renderer(instance);
    win32::Win32Dialogs dialogs([&renderer] { return renderer.mainWindow(); });
    ui::Application application(dialogs, renderer);
    application.setTitle(product::kApplicationTitle);

    TfmMain form(application, services);
    try {
        renderer.attach(application, form);
    } catch (const std::exception& error) {
        // No window can be made (no desktop): say why where a box can still appear.
        MessageBoxW(nullptr, win32::widen(error.what()).c_str(), win32::widen(application.title()).c_str(),
                    MB_OK | MB_ICONERROR);
        return kExitCannotStart;
    }
    application.runHandler([&form] { form.FormCreate(); });
    renderer.showMainWindow();
    application.runHandler([&form] { form.FormShow(); });
    renderer.runMessageLoop();
    return 0;
}

}  // namespace velmora
