#pragma once
// What a device context shows, read back as pixels for tests that look at what was drawn.

#include <windows.h>

#include <cstdint>
#include <vector>

// The pixels of a rectangle of Source's, 4 bytes each, top row first.
inline std::vector<uint8_t> PixelsOf(HDC Source, const RECT& R) {
    const int W = R.right - R.left, H = R.bottom - R.top;
    HDC Mem = CreateCompatibleDC(Source);
    HBITMAP Bitmap = CreateCompatibleBitmap(Source, W, H);
    HGDIOBJ Old = SelectObject(Mem, Bitmap);
    BitBlt(Mem, 0, 0, W, H, Source, R.left, R.top, SRCCOPY);
    SelectObject(Mem, Old);
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = W;
    Info.bmiHeader.biHeight = -H;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    std::vector<uint8_t> Bgra(size_t(W) * size_t(H) * 4);
    GetDIBits(Mem, Bitmap, 0, UINT(H), Bgra.data(), &Info, DIB_RGB_COLORS);
    DeleteObject(Bitmap);
    DeleteDC(Mem);
    return Bgra;
}
