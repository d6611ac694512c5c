/*
 * Drives one modeless progress window with a status line and a 0..100 bar. OpenProgress creates it
 * at most once and stores its handle in InstallerState::progressDialog, and every status function
 * checks that handle, so calls made without a window only pump messages. SetStatusText and
 * MarkStatusTime stamp statusTime, which HoldStatus measures against. Each status call ends with
 * pumpMessages and returns its result.
 */
#include "ui/Progress.h"

#include "app/ExitProgram.h"
#include "app/InstallerState.h"
#include "archive/portable/Language.h"
#include "core/String.h"
#include "platform/Win32.h"
#include "ui/Dialog.h"
#include "ui/DialogIds.h"
#include "ui/Questions.h"

#include <commctrl.h>

#include <cstdarg>

namespace {

// Bit number passed to productFlag; when set, Cancel is disabled and any cancel request is
// ignored.
constexpr int kNoCancelFlag = 21;  // 0x200000
constexpr int kHoldStepMs = 50;

class ProgressDialog : public Dialog {
public:
    HWND bar() const { return bar_; }

protected:
    bool onInit() override
    {
        const InstallerState& state = installerState();
        setText(message(state.uninstallMode ? 55 : 54));
        setItemText(QSX_ID_HEADING, message(state.uninstallMode ? 71 : 39));
        CentreOnScreen(window());
        RECT frame;
        GetWindowRect(item(QSX_ID_PROGRESS_FRAME), &frame);
        // The RECT is passed as two POINTs, turning the frame's screen corners into dialog client
        // coordinates so the bar covers the frame exactly.
        MapWindowPoints(nullptr, window(), reinterpret_cast<POINT*>(&frame), 2);
        // The manifest (ui/resources/Manifest.rc) names the common controls of version 6, which
        // WinMain loaded from the system's side-by-side store (loadCommonControls). A copy loaded
        // by its path in the system folder would be version 5, whose class would then be taken.
        bar_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, frame.left, frame.top,
                               frame.right - frame.left, frame.bottom - frame.top, window(), nullptr,
                               state.instance, nullptr);
        // A 0..100 range lets SetProgress pass its percent straight through as the position.
        SendMessageA(bar_, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        setItemText(QSX_ID_CANCEL, message(49));
        if (state.uninstallMode || state.productFlag(kNoCancelFlag))
            EnableWindow(item(QSX_ID_CANCEL), FALSE);
        return true;
    }

    bool onCommand(int id, int) override
    {
        if (id != QSX_ID_CANCEL && id != IDCANCEL)
            return false;
        // Handles both the Cancel button and IDCANCEL (Esc or close), and reports both as handled
        // whatever the answer; the program exits only after the user confirms.
        if (!installerState().productFlag(kNoCancelFlag) && IsWindowEnabled(item(QSX_ID_CANCEL)) &&
            MessageBoxA(window(), message(28).CStr(), message(20).CStr(), MB_YESNO | MB_ICONQUESTION) == IDYES)
            exitProgram();
        return true;
    }

    // Clearing the handle keeps SetProgress from posting to a destroyed bar.
    void onDestroy() override { bar_ = nullptr; }

private:
    HWND bar_ = nullptr;
};

ProgressDialog progressDialog;
// Tick count of the last SetStatusText or MarkStatusTime.
DWORD statusTime = 0;

void showStatus(const String& text)
{
    HWND dialog = installerState().progressDialog;
    if (!dialog)
        return;
    SetDlgItemTextA(dialog, QSX_ID_STATUS, text.CStr());
    HWND status = GetDlgItem(dialog, QSX_ID_STATUS);
    // Repaints at once, because the caller may be busy and not reach the message loop before
    // pumpMessages.
    InvalidateRect(status, nullptr, TRUE);
    UpdateWindow(status);
}

} // namespace

void OpenProgress()
{
    InstallerState& state = installerState();
    if (state.progressDialog)
        return;
    state.progressDialog = progressDialog.createModeless("ProgressDlg", state.mainWindow);
}

void CloseProgress()
{
    InstallerState& state = installerState();
    if (!state.progressDialog)
        return;
    HWND dialog = state.progressDialog;
    // The handle is cleared before DestroyWindow, so status calls made during destruction find no
    // window.
    state.progressDialog = nullptr;
    DestroyWindow(dialog);
}

bool SetStatus(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    String text;
    text.FormatArgs(format, args);
    va_end(args);
    showStatus(text);
    return pumpMessages();
}

void MarkStatusTime()
{
    statusTime = GetTickCount();
}

bool SetStatusText(int number)
{
    MarkStatusTime();
    showStatus(message(number));
    return pumpMessages();
}

bool SetProgress(int percent)
{
    if (installerState().progressDialog && progressDialog.bar())
        PostMessageA(progressDialog.bar(), PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    return pumpMessages();
}

bool Step(int number, int percent)
{
    const bool statusClosed = SetStatusText(number);
    // SetProgress sits on the left of the ||, so it always runs even when the status call already
    // saw a close request.
    return SetProgress(percent) || statusClosed;
}

void HoldStatus(int ms)
{
    if (installerState().automaticMode || ms < 1)
        return;
    // The counter only caps the loop at ms steps of 50 ms; the elapsed check normally ends it
    // first. For example, with ms = 1000 and the status shown 200 ms earlier, it returns after
    // about 16 steps.
    for (int i = 0; i < ms; ++i) {
        if (pumpMessages())
            return;
        const int elapsed = static_cast<int>(GetTickCount() - statusTime);
        // A tick difference above INT_MAX turns negative in the cast, and that also ends the wait.
        if (elapsed < 0 || elapsed >= ms)
            return;
        Sleep(kHoldStepMs);
    }
}
