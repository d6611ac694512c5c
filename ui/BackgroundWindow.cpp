/*
 * Draws the installer's background: a popup window whose erase handler fills a vertical gradient
 * or a solid colour and may place a bitmap, and whose paint handler writes the installer title in
 * a bold italic font that shrinks to fit, with an optional shadow. Colours and bitmap come from a
 * lazily created settings object that starts from system colours and is overwritten by
 * applyBackgroundSettings; RepaintBackground then invalidates the main window so both handlers run
 * again. Gradients use GradientFill from msimg32.dll when it can be loaded and fall back to solid
 * bands.
 */
#include "ui/BackgroundWindow.h"

#include "app/InstallerState.h"
#include "archive/portable/ProductSettings.h"
#include "core/Fatal.h"
#include "core/String.h"
#include "platform/SystemLibrary.h"
#include "platform/Win32.h"
#include "ui/BackgroundBitmap.h"
#include "ui/BackgroundSettings.h"
#include "ui/portable/BackgroundGeometry.h"

namespace {

const char kClassName[] = "QSX Window Class";
const char kWindowFailedText[] =
    "Failed to create the installer's window.  Please reboot your machine and try again.";
const char kTitleFont[] = "Times New Roman";

typedef BOOL(WINAPI* GradientFillFunction)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

GradientFillFunction gradientFunction()
{
    // The lookup runs once; a missing library or export leaves the pointer null for good, and
    // FillGradient then uses bands.
    static bool looked = false;
    static GradientFillFunction function = nullptr;
    if (!looked) {
        looked = true;
        if (HMODULE module = loadSystemLibrary("msimg32.dll"))
            function = reinterpret_cast<GradientFillFunction>(
                reinterpret_cast<void*>(GetProcAddress(module, "GradientFill")));
    }
    return function;
}

void fillSolid(HDC dc, const RECT& rect, uint32_t colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void eraseBackground(HWND window, HDC dc)
{
    const BackgroundSettings& s = backgroundSettings();
    const Bitmap& bitmap = backgroundBitmap();
    RECT client;
    GetClientRect(window, &client);
    // The colour fill is skipped only when a bitmap is loaded and bitmapSize is at least 100; with
    // a smaller positive size the bitmap is drawn over the fill, and with 0 no bitmap is drawn.
    if (!(bitmap.loaded() && s.bitmapSize >= 100)) {
        if (s.monoColor)
            fillSolid(dc, client, s.topColor);
        else
            FillGradient(dc, s.topColor, client.left, client.top, client.right, client.bottom, s.bottomColor);
    }
    if (bitmap.loaded() && s.bitmapSize > 0) {
        const PixelRect from{client.left, client.top, client.right, client.bottom};
        PixelRect to;
        if (bitmapRectangle(from, s.bitmapSize, bitmap.width(),
                            bitmap.height() < 0 ? -bitmap.height() : bitmap.height(), to)) {
            const RECT rect{to.left, to.top, to.right, to.bottom};
            DrawBitmap(dc, rect, SRCCOPY);
        }
    }
}

bool isBlank(const String& text)
{
    // True for an empty title as well, since no character outside the white-space set is found.
    return text.FindNotOf(" \t\r\n") < 0;
}

// Draws the title line by line from (x, y), lineHeight pixels apart.
void drawTitle(HDC dc, const String& title, int x, int y, int lineHeight)
{
    int pos = 0;
    while (pos < title.Length()) {
        // end bounds the drawn text of this line; next, from a second call, is where the following
        // line starts, and a negative value ends the loop.
        const int end = title.FindLineEnd(pos, kLineEndAtBreak | kLineEndOrLength);
        String line;
        title.Mid(line, pos, end - pos);
        // Trailing white space is dropped; an empty line draws nothing but still moves y down by
        // one line.
        line.TrimRight();
        if (!line.IsEmpty())
            TextOutA(dc, x, y, line.CStr(), line.Length());
        y += lineHeight;
        const int next = title.FindLineEnd(pos, 0);
        if (next < 0)
            break;
        pos = next;
    }
}

// The title font: 26 points, one point smaller while the title is too wide, down to 6.
HFONT titleFont(HDC dc, const String& title, int clientWidth, int& pixelHeight)
{
    const int pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    for (double size = 26.0;; size -= 1.0) {
        // Points convert to pixels at 72 per inch: at 96 dpi, 26 points gives 34 pixels.
        pixelHeight = static_cast<int>(pixelsPerInch * size / 72);
        HFONT font = CreateFontA(pixelHeight, 0, 0, 0, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, kTitleFont);
        // At 6 points the font is returned without measuring, so a very long title may still be
        // wider than the window.
        if (size <= 6.0)
            return font;
        HGDIOBJ old = SelectObject(dc, font);
        SIZE extent{0, 0};
        GetTextExtentPoint32A(dc, title.CStr(), title.Length(), &extent);
        SelectObject(dc, old);
        // The 2 pixels are the left margin drawTitle uses. A font that leaves the title narrower
        // than the client area is kept; otherwise it is deleted and one point smaller is tried.
        // The caller owns the returned font.
        if (extent.cx + 2 < clientWidth)
            return font;
        DeleteObject(font);
    }
}

void paintTitle(HWND window, HDC dc)
{
    const String& title = installerState().windowTitle;
    if (isBlank(title))
        return;
    const BackgroundSettings& s = backgroundSettings();
    RECT client;
    GetClientRect(window, &client);
    int lineHeight = 0;
    HFONT font = titleFont(dc, title, client.right - client.left, lineHeight);
    HGDIOBJ old = SelectObject(dc, font);
    // Transparent mode leaves the erased background visible around the glyphs.
    SetBkMode(dc, TRANSPARENT);
    // The shadow is drawn first in black, titleShadow pixels right of and below the title, so the
    // coloured title lands on top of it.
    if (s.titleShadow > 0) {
        SetTextColor(dc, RGB(0, 0, 0));
        drawTitle(dc, title, s.titleShadow + 2, s.titleShadow, lineHeight);
    }
    SetTextColor(dc, s.titleColor);
    drawTitle(dc, title, 2, 0, lineHeight);
    SelectObject(dc, old);
    DeleteObject(font);
}

LRESULT CALLBACK backgroundProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        eraseBackground(window, reinterpret_cast<HDC>(wParam));
        // Returning 1 tells the system the background is erased, since the class registers no
        // background brush.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint validates the update region; without it WM_PAINT would keep arriving.
        HDC dc = BeginPaint(window, &paint);
        paintTitle(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void registerClassOnce(HINSTANCE instance)
{
    static bool registered = false;
    // Registration happens once per process; a failure ends the program through fatalError.
    if (registered)
        return;
    WNDCLASSA wc = {};
    // The redraw flags repaint the whole window on every resize, so the gradient and title are
    // redrawn at the new size.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = backgroundProcedure;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    if (!RegisterClassA(&wc))
        fatalError(kWindowFailedText);
    registered = true;
}

TRIVERTEX vertex(int x, int y, uint32_t colour)
{
    TRIVERTEX v;
    v.x = x;
    v.y = y;
    // colour is laid out as a COLORREF with red in the low byte; TRIVERTEX takes 16-bit channels,
    // so each byte is shifted up, turning 0xFF into 0xFF00.
    v.Red = static_cast<COLOR16>((colour & 0xff) << 8);
    v.Green = static_cast<COLOR16>(((colour >> 8) & 0xff) << 8);
    v.Blue = static_cast<COLOR16>(((colour >> 16) & 0xff) << 8);
    v.Alpha = 0;
    return v;
}

} // namespace

BackgroundSettings& backgroundSettings()
{
    static bool initialised = false;
    static BackgroundSettings settings;
    // Defaults come from the system window-text and window colours on first use; later calls
    // return the same object, which applyBackgroundSettings overwrites.
    if (!initialised) {
        initialised = true;
        settings.titleColor = GetSysColor(COLOR_WINDOWTEXT);
        settings.topColor = GetSysColor(COLOR_WINDOW);
    }
    return settings;
}

void applyBackgroundSettings(const ProductSettings& p)
{
    BackgroundSettings& s = backgroundSettings();
    s.titleColor = p.titleColor;
    s.titleShadow = p.titleShadow;
    s.topColor = p.topColor;
    s.bottomColor = p.bottomColor;
    s.monoColor = p.monoColor;
    s.bitmapSize = static_cast<int>(p.bitmapSize);
    // An empty bitmap field clears the previously loaded bitmap rather than leaving it drawn.
    if (p.backgroundBitmap.IsEmpty())
        backgroundBitmap().clear();
    else
        LoadBitmapBytes(p.backgroundBitmap.CStr(), p.backgroundBitmap.Length());
}

void FillGradientBands(HDC dc, uint32_t topColour, int left, int top, int right, int bottom,
                       uint32_t bottomColour)
{
    GradientBands bands(top, bottom, topColour, bottomColour);
    int y0, y1;
    uint32_t colour;
    while (bands.next(y0, y1, colour)) {
        const RECT band{left, y0, right + 1, y1};
        fillSolid(dc, band, colour);
    }
}

void FillGradient(HDC dc, uint32_t topColour, int left, int top, int right, int bottom, uint32_t bottomColour)
{
    if (GradientFillFunction fill = gradientFunction()) {
        TRIVERTEX vertices[2] = {vertex(left, top, topColour), vertex(right, bottom, bottomColour)};
        // Vertex 0 is the upper left corner and vertex 1 the lower right; GRADIENT_FILL_RECT_V
        // blends from the top colour down to the bottom colour.
        GRADIENT_RECT rect = {0, 1};
        fill(dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
        return;
    }
    FillGradientBands(dc, topColour, left, top, right, bottom, bottomColour);
}

HWND CreateBackgroundWindow(HINSTANCE instance)
{
    registerClassOnce(instance);
    InstallerState& state = installerState();
    RECT area = {0, 0, 0, 0};
    // When the work area cannot be read, the window falls back to maximized, and that choice is
    // stored in the installer state.
    if (!state.maximizedBackground && !SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
        area = RECT{0, 0, 0, 0};
        state.maximizedBackground = true;
    }
    // For a maximized background the size is zero here; SW_SHOWMAXIMIZED below gives the window
    // its size.
    HWND window = CreateWindowExA(0, kClassName, "", WS_POPUP, area.left, area.top, area.right - area.left,
                                  area.bottom - area.top, nullptr, nullptr, instance, nullptr);
    if (!window)
        fatalError(kWindowFailedText);
    // The first ShowWindow of a process may take the show state its starter asked for instead of
    // its argument; the SW_HIDE call uses that up so the following call takes effect.
    ShowWindow(window, SW_HIDE);
    ShowWindow(window, state.maximizedBackground ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    // Invalidating with the erase flag set makes the first paint send WM_ERASEBKGND, so the
    // gradient or bitmap is drawn.
    InvalidateRect(window, nullptr, TRUE);
    return window;
}

void RepaintBackground()
{
    // Does nothing until the installer state holds a main window.
    if (HWND window = installerState().mainWindow)
        InvalidateRect(window, nullptr, TRUE);
}
