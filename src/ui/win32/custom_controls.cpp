// The window classes the renderer draws itself.
#include "ui/win32/custom_controls.h"

#include "ui/win32/gdi.h"
#include "ui/win32/window_class.h"

namespace velmora::win32 {

namespace {

LRESULT CALLBACK containerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_NEXTDLGCTL:  // a multi-line edit's Tab asks its parent to move the focus on
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT: return SendMessageW(GetParent(window), message, wParam, lParam);
        case WM_PAINT: {
            PaintScope paint(window);
            if (GetWindowLongPtrW(window, GWLP_USERDATA) & kContainerRaisedBevel) {
                RECT rect;
                GetClientRect(window, &rect);
                DrawEdge(paint.dc(), &rect, BDR_RAISEDINNER, BF_RECT);
            }
            return 0;
        }
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

// A vertical banner: a deep blue-to-teal gradient, a light rule, and the product name set
// vertically, read from bottom to top, as installers of the period did.
void paintBanner(HWND window, HDC dc) {
    RECT rect;
    GetClientRect(window, &rect);
    TRIVERTEX vertices[2] = {{rect.left, rect.top, 0x0A00, 0x2400, 0x5200, 0},
                             {rect.right, rect.bottom, 0x0F00, 0x8000, 0x8C00, 0}};
    GRADIENT_RECT gradient{0, 1};
    // gdi32's own entry point: msimg32's GradientFill only forwards to it, and msimg32 is not a
    // known DLL, so importing it would let a copy beside Setup.exe load first.
    if (!GdiGradientFill(dc, vertices, 2, &gradient, 1, GRADIENT_FILL_RECT_V)) {
        // The banner's deep blue all over rather than whatever was behind it.
        GdiObject<HBRUSH> plain(CreateSolidBrush(RGB(0x0A, 0x24, 0x52)));
        if (plain.valid()) FillRect(dc, &rect, plain.get());
    }

    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    RECT rule{width / 2 + width / 5, height / 12, width / 2 + width / 5 + 2, height - height / 12};
    GdiObject<HBRUSH> ruleBrush(CreateSolidBrush(RGB(0xC8, 0xE6, 0xEB)));
    FillRect(dc, &rule, ruleBrush.get());

    SetBkMode(dc, TRANSPARENT);
    LOGFONTW title{};
    title.lfHeight = -(width * 2 / 5);
    title.lfWeight = FW_BOLD;
    title.lfEscapement = 900;
    title.lfOrientation = 900;
    title.lfQuality = ANTIALIASED_QUALITY;
    lstrcpynW(title.lfFaceName, L"Tahoma", LF_FACESIZE);
    GdiObject<HFONT> titleFont(CreateFontIndirectW(&title));
    {
        SelectedObject select(dc, titleFont.get());
        SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
        TextOutW(dc, width / 8, height - height / 10, L"Velmora", 7);
    }
    LOGFONTW subtitle = title;
    subtitle.lfHeight = -(width / 6);
    subtitle.lfWeight = FW_NORMAL;
    GdiObject<HFONT> subtitleFont(CreateFontIndirectW(&subtitle));
    SelectedObject select(dc, subtitleFont.get());
    SetTextColor(dc, RGB(0xC8, 0xE6, 0xEB));
    TextOutW(dc, width / 8 + width * 2 / 5 + 2, height - height / 10, L"2006 Standard Edition", 21);
}

void paintMeter(HWND window, HDC dc) {
    RECT rect;
    GetClientRect(window, &rect);
    DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
    const int blocks = static_cast<int>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const int width = rect.right - rect.left;
    GdiObject<HBRUSH> blue(CreateSolidBrush(RGB(0, 0, 0xFF)));
    for (int i = 0; i < blocks && i < 10; ++i) {
        RECT block{rect.left + width * i / 10 + 1, rect.top + 1, rect.left + width * (i + 1) / 10 - 1, rect.bottom - 1};
        FillRect(dc, &block, blue.get());
    }
}

// A window that only paints itself (the banner, the meter), with `paint`.
template <void (*paint)(HWND, HDC)>
LRESULT CALLBACK paintedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PaintScope scope(window);
        paint(window, scope.dc());
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool registerCustomControlClasses(HINSTANCE instance) {
    return registerWindowClass(instance, dialogFaceClass(kContainerClass, containerProc)) &&
           registerWindowClass(instance, dialogFaceClass(kBannerClass, paintedWindowProc<paintBanner>)) &&
           registerWindowClass(instance, dialogFaceClass(kMeterClass, paintedWindowProc<paintMeter>));
}

void setMeterBlocks(HWND meter, int blocks) {
    SetWindowLongPtrW(meter, GWLP_USERDATA, blocks);
    InvalidateRect(meter, nullptr, FALSE);
}

}  // namespace velmora::win32
