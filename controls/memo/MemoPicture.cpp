#include "controls/memo/Memo.h"

#include <cstring>
#include <vector>

#include "framework/core/Exceptions.h"
#include "framework/core/Streams.h"
#include "framework/ui/Clipbrd.h"
#include "framework/ui/Graphics.h"

void TCustomHSMemo::DrawToMetaFileEx(TMetafile& Metafile, HDC Reference, int YOffset, int Width, int Height) {
    const int W = Width > 0 ? Width : ClientWidth();
    const int H = Height > 0 ? Height : ClientHeight();
    if (W <= 0 || H <= 0)
        throw EMemoPrintError("The view has no area to draw.");
    const int32_t OldWinChar = WinChar();
    struct TRestore {
        TCustomHSMemo& V;
        int32_t Char;
        ~TRestore() { V.SetWinChar(Char); }
    } Restore{*this, OldWinChar};
    SetWinChar(0);
    TMetafileCanvas C(Metafile, Reference, W, H);
    SetViewportOrgEx(C.Handle(), 0, -YOffset, nullptr);
    TCanvasDrawSink Sink(C);
    PaintTo(Sink, RECT{0, 0, W, H + YOffset});
    C.Close();
}

void TCustomHSMemo::DrawToBitmap(TBitmap& Bitmap) {
    const int W = ClientWidth(), H = ClientHeight();
    if (W <= 0 || H <= 0)
        throw EMemoPrintError("The view has no area to draw.");
    Bitmap.SetSize(W, H);
    TCanvasDrawSink Sink(Bitmap.Canvas());
    PaintTo(Sink, RECT{0, 0, W, H});
}

std::string TCustomHSMemo::DrawToBMPFile(const std::string& FileName) {
    TBitmap B;
    DrawToBitmap(B);
    return B.SaveToFile(FileName);
}

namespace {

// The picture as a plain metafile (owned by the caller).
HMETAFILE PlainMetafile(TMetafile& M) {
    HDC Screen = GetDC(nullptr);
    const UINT Size = GetWinMetaFileBits(M.Handle(), 0, nullptr, MM_ANISOTROPIC, Screen);
    std::vector<BYTE> Bits(Size);
    const bool Ok =
        Size > 0 && GetWinMetaFileBits(M.Handle(), Size, Bits.data(), MM_ANISOTROPIC, Screen) == Size;
    ReleaseDC(nullptr, Screen);
    HMETAFILE WMF = Ok ? SetMetaFileBitsEx(Size, Bits.data()) : nullptr;
    if (!WMF)
        throw EMemoPrintError("The picture cannot be converted to a plain metafile.");
    return WMF;
}

} // namespace

std::string TCustomHSMemo::DrawToEMFWMF(const std::string& FileName, bool Enhanced) {
    TMetafile M;
    DrawToMetaFile(M, nullptr);
    if (Enhanced)
        return M.SaveToFile(FileName);
    // The platform's copy to a file would write straight over it: the records are taken into
    // memory and written through the one file writer. A metafile file holds them as they are, its
    // header marked as a metafile in memory: that is what the platform writes and what it reads.
    HMETAFILE WMF = PlainMetafile(M);
    const UINT Size = GetMetaFileBitsEx(WMF, 0, nullptr);
    std::string Records(Size, '\0');
    const bool Ok = Size >= sizeof(METAHEADER) &&
                    GetMetaFileBitsEx(WMF, Size, reinterpret_cast<BYTE*>(Records.data())) == Size;
    DeleteMetaFile(WMF);
    if (!Ok)
        throw EMemoPrintError("Cannot write \"" + FileName + "\": the metafile's records cannot be read.");
    try {
        return SaveBytesToFile(FileName, Records);
    } catch (const Exception& E) {
        throw EMemoPrintError("Cannot write \"" + FileName + "\". " + E.Message());
    }
}

std::string TCustomHSMemo::DrawToFile(const std::string& FileName, THSGraphicsFormat Format) {
    switch (Format) {
    case gfBitmap:
        return DrawToBMPFile(FileName);
    case gfMetafile:
        return DrawToEMFWMF(FileName, false);
    case gfEnhancedMetafile:
        return DrawToEMFWMF(FileName, true);
    }
    return std::string();
}

void TCustomHSMemo::DrawBitmapToClipboard() {
    TBitmap B;
    DrawToBitmap(B);
    BITMAPINFOHEADER Info{};
    Info.biSize = sizeof Info;
    Info.biWidth = B.Width();
    Info.biHeight = B.Height();
    Info.biPlanes = 1;
    Info.biBitCount = 24;
    Info.biCompression = BI_RGB;
    const size_t Stride = (static_cast<size_t>(B.Width()) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> Packed(sizeof Info + Stride * static_cast<size_t>(B.Height()));
    std::memcpy(Packed.data(), &Info, sizeof Info);
    HDC Screen = GetDC(nullptr);
    const int Rows =
        GetDIBits(Screen, B.Handle(), 0, static_cast<UINT>(B.Height()), Packed.data() + sizeof Info,
                  reinterpret_cast<BITMAPINFO*>(Packed.data()), DIB_RGB_COLORS);
    ReleaseDC(nullptr, Screen);
    if (Rows != B.Height())
        throw EMemoPrintError("The picture cannot be read for the clipboard.");
    Clipboard().SetBuffer(CF_DIB, Packed.data(), Packed.size());
}

void TCustomHSMemo::DrawMetaFileToClipboard(bool Enhanced) {
    TMetafile M;
    DrawToMetaFile(M, nullptr);
    if (Enhanced) {
        HENHMETAFILE Copy = CopyEnhMetaFileA(M.Handle(), nullptr);
        if (!Copy)
            throw EMemoPrintError("The picture cannot be copied for the clipboard.");
        Clipboard().SetMetafile(CF_ENHMETAFILE, Copy);
        return;
    }
    HMETAFILE WMF = PlainMetafile(M);
    HGLOBAL Mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    auto* Pict = Mem ? static_cast<METAFILEPICT*>(GlobalLock(Mem)) : nullptr;
    if (!Pict) {
        DeleteMetaFile(WMF);
        if (Mem)
            GlobalFree(Mem);
        throw EMemoPrintError("Out of memory for the clipboard.");
    }
    // The picture's size in hundredths of a millimetre, as readers of the format expect.
    HDC Screen = GetDC(nullptr);
    const int DpiX = GetDeviceCaps(Screen, LOGPIXELSX), DpiY = GetDeviceCaps(Screen, LOGPIXELSY);
    ReleaseDC(nullptr, Screen);
    Pict->mm = MM_ANISOTROPIC;
    Pict->xExt = MulDiv(M.Width(), 2540, DpiX > 0 ? DpiX : 96);
    Pict->yExt = MulDiv(M.Height(), 2540, DpiY > 0 ? DpiY : 96);
    Pict->hMF = WMF;
    GlobalUnlock(Mem);
    Clipboard().SetMetafile(CF_METAFILEPICT, Mem);
}

void TCustomHSMemo::CopyGraphicToClipboard(THSGraphicsFormat Format) {
    if (Format == gfBitmap)
        DrawBitmapToClipboard();
    else
        DrawMetaFileToClipboard(Format == gfEnhancedMetafile);
}
