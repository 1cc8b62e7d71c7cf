#pragma once

#include <cstdint>

// Message records and the message, command and hit-test numbers the program's windows exchange.
// The numbers are the ones the program was written against, so stored and computed values
// (canvas operations packed into wParam, control notifications) keep their meaning.
namespace ui {

// A window handle is a number given out once per creation and never reused, so a message for a
// destroyed window finds no object instead of a dangling pointer.
enum class UIHandle : std::uint32_t { None = 0 };

struct UIMessage {
    UIHandle window = UIHandle::None;
    std::uint32_t message = 0;
    std::uint32_t wParam = 0;
    std::int32_t lParam = 0;
    // Messages that carried a pointer in lParam (a drawing context, a text) carry it here: a
    // 32-bit lParam cannot hold one. Only synchronous sends keep it; a posted record drops it,
    // because nothing guarantees the pointee outlives the queue.
    void* payload = nullptr;
};

using UIResult = std::int32_t;

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_MOVE = 0x0003;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_SETTEXT = 0x000C;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr std::uint32_t WM_FONTCHANGE = 0x001D;
inline constexpr std::uint32_t WM_TIMECHANGE = 0x001E;
inline constexpr std::uint32_t WM_SETCURSOR = 0x0020;
inline constexpr std::uint32_t WM_GETMINMAXINFO = 0x0024;
inline constexpr std::uint32_t WM_DRAWITEM = 0x002B;
inline constexpr std::uint32_t WM_MEASUREITEM = 0x002C;
inline constexpr std::uint32_t WM_NCHITTEST = 0x0084;
inline constexpr std::uint32_t WM_NCPAINT = 0x0085;
inline constexpr std::uint32_t WM_NCACTIVATE = 0x0086;
inline constexpr std::uint32_t WM_NCMOUSEMOVE = 0x00A0;
inline constexpr std::uint32_t WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr std::uint32_t WM_NCLBUTTONUP = 0x00A2;
inline constexpr std::uint32_t WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr std::uint32_t WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr std::uint32_t WM_NCRBUTTONUP = 0x00A5;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_INITDIALOG = 0x0110;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_EXITMENULOOP = 0x0212;
inline constexpr std::uint32_t WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr std::uint32_t WM_CTLCOLOREDIT = 0x0133;
inline constexpr std::uint32_t WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr std::uint32_t WM_CTLCOLORBTN = 0x0135;
inline constexpr std::uint32_t WM_CTLCOLORDLG = 0x0136;
inline constexpr std::uint32_t WM_CTLCOLORSTATIC = 0x0138;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_MOUSEHOVER = 0x02A1;
inline constexpr std::uint32_t WM_MOUSELEAVE = 0x02A3;
inline constexpr std::uint32_t WM_QUERYNEWPALETTE = 0x030F;
inline constexpr std::uint32_t WM_PALETTECHANGED = 0x0311;
inline constexpr std::uint32_t WM_USER = 0x0400;

// System commands (wParam of WM_SYSCOMMAND; the low four bits are free for the caller).
inline constexpr std::uint32_t SC_SIZE = 0xF000;
inline constexpr std::uint32_t SC_MOVE = 0xF010;
inline constexpr std::uint32_t SC_MINIMIZE = 0xF020;
inline constexpr std::uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr std::uint32_t SC_CLOSE = 0xF060;
inline constexpr std::uint32_t SC_MOUSEMENU = 0xF090;
inline constexpr std::uint32_t SC_KEYMENU = 0xF100;
inline constexpr std::uint32_t SC_RESTORE = 0xF120;
inline constexpr std::uint32_t WMSZ_BOTTOMRIGHT = 8;

// Hit-test codes (result of WM_NCHITTEST, wParam of the non-client mouse messages).
inline constexpr std::int32_t HTNOWHERE = 0;
inline constexpr std::int32_t HTCLIENT = 1;
inline constexpr std::int32_t HTCAPTION = 2;
inline constexpr std::int32_t HTGROWBOX = 4;
inline constexpr std::int32_t HTMINBUTTON = 8;
inline constexpr std::int32_t HTMAXBUTTON = 9;
inline constexpr std::int32_t HTLEFT = 10;
inline constexpr std::int32_t HTRIGHT = 11;
inline constexpr std::int32_t HTTOP = 12;
inline constexpr std::int32_t HTTOPLEFT = 13;
inline constexpr std::int32_t HTTOPRIGHT = 14;
inline constexpr std::int32_t HTBOTTOM = 15;
inline constexpr std::int32_t HTBOTTOMLEFT = 16;
inline constexpr std::int32_t HTBOTTOMRIGHT = 17;
inline constexpr std::int32_t HTCLOSE = 20;

// Key state flags of the mouse messages.
inline constexpr std::uint32_t MK_LBUTTON = 0x0001;
inline constexpr std::uint32_t MK_RBUTTON = 0x0002;
inline constexpr std::uint32_t MK_SHIFT = 0x0004;
inline constexpr std::uint32_t MK_CONTROL = 0x0008;
inline constexpr std::uint32_t MK_MBUTTON = 0x0010;

inline constexpr std::uint32_t WA_INACTIVE = 0;
inline constexpr std::uint32_t WA_ACTIVE = 1;
inline constexpr std::uint32_t SIZE_RESTORED = 0;
inline constexpr std::uint32_t SIZE_MINIMIZED = 1;
inline constexpr std::uint32_t SIZE_MAXIMIZED = 2;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Window styles understood by UIWindow::create.
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
// Asks create() for the default child style and a call of prepareCreate.
inline constexpr std::uint32_t WS_DEFAULT = 0xFFFFFFFF;

// Class styles of UIWindowClass.
inline constexpr std::uint32_t CS_VREDRAW = 0x0001;
inline constexpr std::uint32_t CS_HREDRAW = 0x0002;
inline constexpr std::uint32_t CS_DBLCLKS = 0x0008;
inline constexpr std::uint32_t CS_SAVEBITS = 0x0800;

constexpr std::uint16_t loWord(std::uint32_t value)
{
    return std::uint16_t(value & 0xFFFF);
}
constexpr std::uint16_t hiWord(std::uint32_t value)
{
    return std::uint16_t(value >> 16);
}
constexpr std::uint32_t makeWParam(std::uint32_t low, std::uint32_t high)
{
    return (low & 0xFFFF) | ((high & 0xFFFF) << 16);
}
// Coordinates travel as two signed 16-bit halves, x low.
constexpr std::int32_t makeLParam(int x, int y)
{
    return std::int32_t((std::uint32_t(y) & 0xFFFF) << 16 | (std::uint32_t(x) & 0xFFFF));
}
constexpr int xFromLParam(std::int32_t lParam)
{
    return std::int16_t(std::uint32_t(lParam) & 0xFFFF);
}
constexpr int yFromLParam(std::int32_t lParam)
{
    return std::int16_t(std::uint32_t(lParam) >> 16);
}

} // namespace ui
