/*
 * Captures a top-level window, usually of another process, for matching and reporting. Read
 * records class, caption and style, then EnumChildWindows calls AddChild and ReadControl for each
 * visible descendant. Control texts go into one store as NUL-terminated strings addressed by
 * offsets, and optional JSON fragments (rect, check state, items, comctl32 paths) into a second
 * store, one entry per control. Messages to the window's thread go through SendMessageTimeout so a
 * hung program cannot stall the reader. Signature and AppendJson use only what the last Read
 * stored, so Read comes first and each Read replaces the previous content.
 */
#include "tools/uidriver/WindowSnapshot.h"

#include <psapi.h>

#include <cstdio>
#include <cstring>

namespace {

// Each cross-process message waits at most two seconds, and SMTO_ABORTIFHUNG gives up sooner when
// the system deems the target hung.
const UINT kSendTimeoutMs = 2000;

bool sendTimeout(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    DWORD_PTR r = 0;
    // On failure result is left untouched, so callers preset it: a length stays 0 and a selection
    // stays -1.
    if (!SendMessageTimeoutA(w, msg, wp, lp, SMTO_ABORTIFHUNG, kSendTimeoutMs, &r)) return false;
    result = static_cast<LRESULT>(r);
    return true;
}

// 64-bit FNV-1a over the bytes of s. The extra 0xFF after each string marks its end, so "ab" then
// "c" hashes differently from "a" then "bc".
void fnv(uint64_t& h, const char* s) {
    for (; *s; ++s) {
        h ^= static_cast<unsigned char>(*s);
        h *= 1099511628211ull;
    }
    h ^= 0xFF;
    h *= 1099511628211ull;
}

// Only check boxes, radio buttons and three-state boxes have a check state; push buttons and group
// boxes do not.
bool isCheckable(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: case BS_3STATE: case BS_AUTO3STATE:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Rich edit classes match by a case-sensitive prefix in two spellings, so "RichEdit20A" and
// "RICHEDIT50W" are Edit, while the other names are compared whole, ignoring case.
ControlKind KindOfClass(const char* c) {
    if (!lstrcmpiA(c, "Static")) return ControlKind::Static;
    if (!lstrcmpiA(c, "Edit") || !strncmp(c, "RichEdit", 8) || !strncmp(c, "RICHEDIT", 8))
        return ControlKind::Edit;
    if (!lstrcmpiA(c, "Button")) return ControlKind::Button;
    if (!lstrcmpiA(c, "ListBox")) return ControlKind::ListBox;
    if (!lstrcmpiA(c, "ComboBox")) return ControlKind::ComboBox;
    return ControlKind::Other;
}

void ReadWindowText(HWND w, ControlKind kind, Buffer& out) {
    // Other kinds are read with GetWindowTextA into a 4096-byte buffer, so their text is cut at
    // 4095 characters.
    if (kind != ControlKind::Edit && kind != ControlKind::ComboBox) {
        char text[4096];
        int n = GetWindowTextA(w, text, sizeof text);
        out.Append(text, n > 0 ? n : 0);
        return;
    }
    LRESULT length = 0;
    // Nothing is appended when the length cannot be read or is 0.
    if (!sendTimeout(w, WM_GETTEXTLENGTH, 0, 0, length) || length <= 0) return;
    // The length is capped at 65536; WM_GETTEXT gets length + 1 as its size to leave room for the
    // terminator, and at most length characters are appended.
    if (length > 65536) length = 65536;
    char* text = new char[length + 2];
    LRESULT got = 0;
    if (sendTimeout(w, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text), got) && got > 0)
        out.Append(text, static_cast<int>(got < length ? got : length));
    delete[] text;
}

bool ReadListItem(HWND control, bool listBox, int index, Buffer& out) {
    // The wide messages: Wine hands the ANSI ones of another process's list the wide text.
    DWORD_PTR length = 0;
    // LB_ERR (-1) for a bad index shows as a negative length and fails; lengths over 65536 fail
    // too, which bounds the allocation.
    if (!SendMessageTimeoutW(control, listBox ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, index, 0,
                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &length) ||
        static_cast<LRESULT>(length) < 0 || length > 65536)
        return false;
    WCHAR* wide = new WCHAR[length + 2];
    DWORD_PTR got = 0;
    bool ok = SendMessageTimeoutW(control, listBox ? LB_GETTEXT : CB_GETLBTEXT, index,
                                  reinterpret_cast<LPARAM>(wide), SMTO_ABORTIFHUNG,
                                  kSendTimeoutMs, &got) && static_cast<LRESULT>(got) >= 0;
    if (ok) {
        // Passing the count n rather than -1 converts without a terminator, so bytes is the text's
        // own length, and an empty item appends nothing yet still returns true.
        int n = static_cast<int>(got <= length ? got : length);
        int bytes = WideCharToMultiByte(CP_ACP, 0, wide, n, nullptr, 0, nullptr, nullptr);
        char* ansi = new char[bytes + 1];
        WideCharToMultiByte(CP_ACP, 0, wide, n, ansi, bytes, nullptr, nullptr);
        out.Append(ansi, bytes);
        delete[] ansi;
    }
    delete[] wide;
    return ok;
}

bool WindowSnapshot::Read(HWND window, bool full) {
    // All fields are reset before the IsWindow check, so a failed Read leaves an empty snapshot
    // rather than the previous window's.
    window_ = window;
    controlCount_ = 0;
    texts_.Clear();
    itemsJson_.Clear();
    full_ = full;
    className_[0] = caption_[0] = 0;
    if (!IsWindow(window)) {
        window_ = nullptr;
        return false;
    }
    GetWindowThreadProcessId(window, &pid_);
    style_ = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    GetClassNameA(window, className_, sizeof className_);
    GetWindowTextA(window, caption_, sizeof caption_);
    // EnumChildWindows also visits children of children, so controls inside nested containers are
    // recorded too, in enumeration order.
    EnumChildWindows(window, AddChild, reinterpret_cast<LPARAM>(this));
    // A window that closed while it was read (a console that flashes up and goes) left empty
    // or partial figures: it showed no page.
    if (!IsWindow(window)) {
        window_ = nullptr;
        return false;
    }
    return true;
}

BOOL CALLBACK WindowSnapshot::AddChild(HWND child, LPARAM self) {
    reinterpret_cast<WindowSnapshot*>(self)->ReadControl(child);
    return TRUE;
}

void WindowSnapshot::ReadControl(HWND child) {
    // Hidden controls are skipped, and after kMaxControls entries further controls are dropped.
    if (controlCount_ >= kMaxControls || !IsWindowVisible(child)) return;
    Control& c = controls_[controlCount_];
    c.hwnd = child;
    c.id = GetDlgCtrlID(child);
    c.className[0] = 0;
    GetClassNameA(child, c.className, sizeof c.className);
    c.kind = KindOfClass(c.className);
    // Offsets rather than pointers stay valid while the store grows; TextOf adds the offset to the
    // store's current text.
    c.textOffset = texts_.Length();
    // Without full, edit texts are not read and their entry is the empty string, because reading
    // them needs a message to a possibly busy thread.
    if (full_ || c.kind != ControlKind::Edit) ReadWindowText(child, c.kind, texts_);
    texts_.AppendByte(0);
    // The byte appended keeps texts separate; Buffer keeps its own NUL behind the last one.
    itemsOffset_[controlCount_] = itemsJson_.Length();
    if (full_) ReadItems(c);
    itemsJson_.AppendByte(0);
    ++controlCount_;
}

void WindowSnapshot::ReadItems(const Control& c) {
    // Where the control lies in the window's client area, to see that nothing is cut off.
    RECT r;
    if (GetWindowRect(c.hwnd, &r)) {
        // MapWindowPoints with a null source maps the screen rectangle into the window's client
        // coordinates.
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
        itemsJson_.Format(",\"rect\":[%ld,%ld,%ld,%ld]", r.left, r.top, r.right, r.bottom);
    }
    // For a progress bar, the common controls its process has loaded: version 6 comes from its
    // side-by-side assembly (which a manifest asks for), version 5 from the system folder.
    if (!lstrcmpiA(c.className, "msctls_progress32")) ReadCommonControls();
    DWORD style = static_cast<DWORD>(GetWindowLongA(c.hwnd, GWL_STYLE));
    // A checkable button reports its BM_GETCHECK state (0 unchecked, 1 checked, 2 indeterminate)
    // and has no items, so it returns here.
    if (c.kind == ControlKind::Button && isCheckable(style)) {
        LRESULT state = 0;
        if (sendTimeout(c.hwnd, BM_GETCHECK, 0, 0, state))
            itemsJson_.Format(",\"checked\":%d", static_cast<int>(state));
        return;
    }
    if (c.kind != ControlKind::ListBox && c.kind != ControlKind::ComboBox) return;
    bool list = c.kind == ControlKind::ListBox;
    LRESULT count = 0, selected = -1;
    // Nothing is written if the count cannot be read; a count of 0 writes an empty items array.
    if (!sendTimeout(c.hwnd, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0, count) || count < 0) return;
    itemsJson_.Append(",\"items\":[");
    // At most 1000 items are listed. An item that cannot be read is still written as an empty
    // string, so positions keep matching item indexes.
    for (LRESULT i = 0; i < count && i < 1000; ++i) {
        Buffer item;
        ReadListItem(c.hwnd, list, static_cast<int>(i), item);
        if (i) itemsJson_.AppendByte(',');
        itemsJson_.AppendJsonString(item.Text());
    }
    itemsJson_.AppendByte(']');
    // The selection is -1 when nothing is selected, since LB_ERR and CB_ERR are -1.
    if (sendTimeout(c.hwnd, list ? LB_GETCURSEL : CB_GETCURSEL, 0, 0, selected))
        itemsJson_.Format(",\"selected\":%d", static_cast<int>(selected));
}

void WindowSnapshot::ReadCommonControls() {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid_);
    HMODULE modules[512];
    DWORD size = 0;
    // When the process cannot be opened or its modules listed, no comctl32 field is written.
    if (process && EnumProcessModules(process, modules, sizeof modules, &size)) {
        itemsJson_.Append(",\"comctl32\":[");
        bool first = true;
        // size is the byte count the whole module list needs, which can exceed the array, so the
        // index is also bounded by 512.
        for (DWORD i = 0; i < size / sizeof(HMODULE) && i < 512; ++i) {
            char path[MAX_PATH] = "";
            if (!GetModuleFileNameExA(process, modules[i], path, sizeof path)) continue;
            const char* name = strrchr(path, '\\');
            // Only modules whose file name, without its directory and in any case, is comctl32.dll
            // are listed, with their full paths.
            if (lstrcmpiA(name ? name + 1 : path, "comctl32.dll")) continue;
            if (!first) itemsJson_.AppendByte(',');
            itemsJson_.AppendJsonString(path);
            first = false;
        }
        itemsJson_.AppendByte(']');
    }
    if (process) CloseHandle(process);
}

const Control* WindowSnapshot::FindById(int id) const {
    // The first control in enumeration order with this id wins; later controls with the same id
    // are not reachable through it.
    for (int i = 0; i < controlCount_; ++i)
        if (controls_[i].id == id) return &controls_[i];
    return nullptr;
}

uint64_t WindowSnapshot::Signature() const {
    // Starts from the FNV-1a offset basis; each control adds its id, class and, except for edits
    // and combo boxes, its text.
    uint64_t h = 14695981039346656037ull;
    fnv(h, className_);
    fnv(h, caption_);
    for (int i = 0; i < controlCount_; ++i) {
        const Control& c = controls_[i];
        char id[16];
        // The id is hashed as decimal text because fnv takes strings.
        snprintf(id, sizeof id, "%d", c.id);
        fnv(h, id);
        fnv(h, c.className);
        if (c.kind != ControlKind::Edit && c.kind != ControlKind::ComboBox) fnv(h, TextOf(c));
    }
    return h;
}

void WindowSnapshot::AppendJson(Buffer& out) const {
    // The hwnd is written as a hex string such as "0x1a2b".
    out.Format("\"pid\":%lu,\"hwnd\":\"0x%llx\",\"class\":", static_cast<unsigned long>(pid_),
               static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window_)));
    out.AppendJsonString(className_);
    out.Append(",\"caption\":");
    out.AppendJsonString(caption_);
    RECT client = {0, 0, 0, 0};
    // A client rectangle starts at 0,0, so right and bottom are its width and height; if the call
    // fails they stay 0.
    GetClientRect(window_, &client);
    out.Format(",\"style\":\"0x%08lX\",\"client\":[%ld,%ld],\"controls\":[", static_cast<unsigned long>(style_),
               client.right, client.bottom);
    for (int i = 0; i < controlCount_; ++i) {
        const Control& c = controls_[i];
        if (i) out.AppendByte(',');
        out.Format("{\"id\":%d,\"class\":", c.id);
        out.AppendJsonString(c.className);
        out.Append(",\"text\":");
        out.AppendJsonString(TextOf(c));
        // The disabled flag is read from the control when the JSON is written, not at Read time.
        if (!IsWindowEnabled(c.hwnd)) out.Append(",\"disabled\":true");
        // Appends this control's stored fragment, which begins with a comma, or nothing when it is
        // empty.
        out.Append(itemsJson_.Text() + itemsOffset_[i]);
        out.AppendByte('}');
    }
    out.AppendByte(']');
}
