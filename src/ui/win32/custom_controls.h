// The window classes the renderer draws itself: containers (panels, pages), the side banner and
// the item meter.
#pragma once

#include <windows.h>

namespace velmora::win32 {

inline constexpr const wchar_t* kContainerClass = L"VelmoraContainer";
inline constexpr const wchar_t* kBannerClass = L"VelmoraBanner";
inline constexpr const wchar_t* kMeterClass = L"VelmoraMeter";

// Window styles private to the container class.
inline constexpr LONG_PTR kContainerRaisedBevel = 1;

// Registers the three classes (once per process). Returns false with GetLastError set when a
// registration fails.
bool registerCustomControlClasses(HINSTANCE instance);

// Container windows hand WM_COMMAND, WM_NEXTDLGCTL and WM_CTLCOLOR* up to their parent, so that
// the main window sees every child's notifications and focus requests wherever the child sits.
// The meter's blocks (0-10) are its window's GWLP_USERDATA; set it and invalidate to repaint.
void setMeterBlocks(HWND meter, int blocks);

}  // namespace velmora::win32
