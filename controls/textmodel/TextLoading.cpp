#include "controls/textmodel/TextLoading.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <utility>

#include "framework/core/SafeSave.h"
#include "framework/core/DiskFile.h"
#include "framework/core/SysUtils.h"
#include "framework/core/CodePage.h"

namespace {

// Cuts the text into lines after those `out` holds; `consumed`, when given, hears now and then how
// much of the text's start has become lines and is not read again.
void AppendLines(std::string_view data, TLoadedLines& out, const std::function<void(size_t)>& consumed) {
    TInternalStrings& lines = out.Lines;
    // Line ends and tabs are found together, eight bytes at a time: a search for either line end
    // (find_first_of) would call memchr once per character, under Wine a byte loop in another module.
    const char* const begin = data.data();
    const char* const end = begin + data.size();
    const char* p = begin;
    // The text already cut is given back in steps of this many bytes.
    constexpr size_t kReportStep = size_t(4) << 20;
    size_t reported = 0;
    while (p < end) {
        const char* e = p;
        for (;; ++e) {
            e = begin + TextRoutines::FindLowByte(begin, size_t(e - begin), data.size());
            if (e == end || *e == '\r' || *e == '\n')
                break;
            out.AnyTab = out.AnyTab || *e == '\t';
        }
        if (e > p && (e[-1] == ' ' || e[-1] == '\t'))
            out.AnyTrailingBlank = true;
        TStringItem* item = lines.Item(lines.AddText(std::string_view(p, size_t(e - p))));
        uint8_t lineEnd = leDefault;
        if (e == end) {
            p = end;
        } else if (*e == '\r' && e + 1 < end && e[1] == '\n') {
            lineEnd = leCRLF;
            p = e + 2;
        } else {
            lineEnd = *e == '\r' ? leCR : leLF;
            p = e + 1;
        }
        item->LineEnd = lineEnd;
        ++out.EndCounts[lineEnd];
        if (consumed && size_t(p - begin) >= reported + kReportStep) {
            reported = size_t(p - begin);
            consumed(reported);
        }
    }
}

// Cuts the text into lines in place of those `out` held (AppendLines).
void SplitText(std::string_view data, TLoadedLines& out, const std::function<void(size_t)>& consumed) {
    TInternalStrings& lines = out.Lines;
    lines.Clear();
    const size_t guess = size_t(std::count(data.begin(), data.end(), '\n')) + 1;
    lines.SetCapacity(int32_t(std::min<size_t>(guess, INT32_MAX)));
    AppendLines(data, out, consumed);
}

// A file's bytes in memory of their own, given back to the system a part at a time as they become
// lines: a large file and its lines never stand whole side by side.
class TFileBytes {
public:
    TFileBytes() = default;
    TFileBytes(const TFileBytes&) = delete;
    TFileBytes& operator=(const TFileBytes&) = delete;
    ~TFileBytes() { Free(); }
    // Room for this many bytes; std::bad_alloc when the system has none, as for any string.
    char* Allocate(size_t size) {
        Free();
        if (size == 0)
            return nullptr;
        FBase = static_cast<char*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (!FBase)
            throw std::bad_alloc();
        FSize = size;
        return FBase;
    }
    void Free() {
        if (FBase)
            VirtualFree(FBase, 0, MEM_RELEASE);
        FBase = nullptr;
        FSize = 0;
        FReleased = 0;
    }
    std::string_view View() const { return std::string_view(FBase, FSize); }
    // Every whole page before `offset` goes back to the system; nothing reads them again.
    void Release(size_t offset) {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        const size_t page = std::max<size_t>(info.dwPageSize, 1);
        const size_t end = std::min(offset, FSize) / page * page;
        if (end > FReleased) {
            VirtualFree(FBase + FReleased, end - FReleased, MEM_DECOMMIT);
            FReleased = end;
        }
    }

private:
    char* FBase = nullptr;
    size_t FSize = 0;
    size_t FReleased = 0;
};

} // namespace

void SplitLoadedText(const std::string& data, TLoadedLines& out) {
    SplitText(data, out, nullptr);
}

void SplitFileBytes(std::string bytes, TLoadedLines& out) {
    std::string text;
    const TFileEncoding encoding = DecodeFileText(std::move(bytes), text);
    SplitLoadedText(text, out);
    out.Encoding = encoding;
}

namespace {

// Where a step of about `step` characters from `from` ends: just after a line end, so that it ends
// a line and a character of every form (the forms are stateless, a line end is one byte in each,
// and a CR LF stays one end).
size_t WideStepEnd(std::wstring_view wide, size_t from, size_t step) {
    size_t to = from + std::min(std::max<size_t>(step, 1), wide.size() - from) - 1;
    while (to < wide.size() && wide[to] != L'\n' && wide[to] != L'\r')
        ++to;
    if (to < wide.size() && wide[to] == L'\r' && to + 1 < wide.size() && wide[to + 1] == L'\n')
        ++to;
    return std::min(to + 1, wide.size());
}

void ClearWideLines(TLoadedLines& out) {
    out.Lines.Clear();
    std::fill(std::begin(out.EndCounts), std::end(out.EndCounts), 0);
    out.AnyTab = out.AnyTrailingBlank = false;
}

// Empties `out` and makes room for this many line ends' lines and `roomBeside` more.
void StartWideLines(TLoadedLines& out, size_t lineEnds, int32_t roomBeside) {
    ClearWideLines(out);
    const size_t guess = lineEnds + 1 + size_t(std::max(roomBeside, 0));
    out.Lines.SetCapacity(int32_t(std::min<size_t>(guess, INT32_MAX)));
}

// The lines of `wide` after those `out` holds, a step at a time; false when the form lacks one of
// its characters.
bool AppendWideLines(std::wstring_view wide, const TFileEncoding& encoding, TLoadedLines& out,
                     uint32_t& missing, size_t step, std::string& held) {
    for (size_t from = 0; from < wide.size();) {
        const size_t to = WideStepEnd(wide, from, step);
        if (!encoding.FromWideText(wide.substr(from, to - from), held, missing))
            return false;
        AppendLines(held, out, nullptr);
        from = to;
    }
    return true;
}

} // namespace

bool SplitWideText(std::wstring_view wide, const TFileEncoding& encoding, TLoadedLines& out,
                   uint32_t& missing, int32_t roomBeside, size_t step) {
    StartWideLines(out, size_t(std::count(wide.begin(), wide.end(), L'\n')), roomBeside);
    std::string held;
    if (!AppendWideLines(wide, encoding, out, missing, step, held)) {
        ClearWideLines(out);
        return false;
    }
    out.Encoding = encoding;
    return true;
}

std::vector<std::wstring> WideTextSteps(std::wstring_view wide, size_t step) {
    std::vector<std::wstring> steps;
    for (size_t from = 0; from < wide.size();) {
        const size_t to = WideStepEnd(wide, from, step);
        steps.emplace_back(wide.substr(from, to - from));
        from = to;
    }
    return steps;
}

bool SplitWideText(std::vector<std::wstring>& steps, const TFileEncoding& encoding, TLoadedLines& out,
                   uint32_t& missing, int32_t roomBeside) {
    size_t lineEnds = 0;
    for (const std::wstring& wide : steps)
        lineEnds += size_t(std::count(wide.begin(), wide.end(), L'\n'));
    StartWideLines(out, lineEnds, roomBeside);
    std::string held;
    for (std::wstring& wide : steps) {
        if (!AppendWideLines(wide, encoding, out, missing, wide.size(), held)) {
            ClearWideLines(out);
            steps.clear();
            return false;
        }
        std::wstring().swap(wide);
    }
    steps.clear();
    out.Encoding = encoding;
    return true;
}

namespace {

// Cuts a file's bytes into lines where they are the text itself, giving the bytes back as they
// are cut; others are decoded first (TextEncoding.h).
void SplitReadBytes(TFileBytes& bytes, TLoadedLines& out) {
    size_t from = 0;
    TFileEncoding form;
    if (!FileBytesAreText(bytes.View(), form, from)) {
        std::string copy(bytes.View());
        bytes.Free();
        SplitFileBytes(std::move(copy), out);
        return;
    }
    SplitText(bytes.View().substr(from), out, [&](size_t consumed) { bytes.Release(from + consumed); });
    out.Encoding = form;
}

// Reads the open file into the room `allocate` makes for its size.
bool ReadOpenFile(HANDLE h, const std::string& fileName, const std::function<char*(size_t)>& allocate,
                  std::string& error, TFileStamp* stamp) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info)) {
        error = "Cannot read file " + ShownFileName(fileName) + ": " + SysErrorMessage(GetLastError());
        return false;
    }
    const ULONGLONG size = (ULONGLONG(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size >= 0x7FFFFFFF) {
        error = "Cannot read file \"" + fileName + "\": it is too large to edit";
        return false;
    }
    // Taken before the bytes, through the handle that shares no writing: what the bytes are.
    if (stamp)
        *stamp = {size, info.ftLastWriteTime, true};
    char* data = allocate(size_t(size));
    DWORD got = 0;
    if (size > 0 && !(ReadFile(h, data, DWORD(size), &got, nullptr) && got == size)) {
        error = "Cannot read file " + ShownFileName(fileName) + ": " + SysErrorMessage(GetLastError());
        return false;
    }
    return true;
}

bool ReadFileWithStamp(const std::string& fileName, const std::function<char*(size_t)>& allocate,
                       std::string& error, TFileStamp* stamp) {
    std::string refusal;
    HANDLE h = OpenDiskFile(fileName, GENERIC_READ, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL, refusal);
    if (h == INVALID_HANDLE_VALUE) {
        error = "Cannot open file " + ShownFileName(fileName) + ": " +
                (refusal.empty() ? SysErrorMessage(GetLastError()) : refusal);
        return false;
    }
    const bool ok = ReadOpenFile(h, fileName, allocate, error, stamp);
    CloseHandle(h);
    return ok;
}

// Preloading holds at most this much text at once; files beyond it load when they are opened.
constexpr ULONGLONG kPreloadLimit = 256ull << 20;

struct TPreload {
    std::string FullName;
    bool Done = false;
    TFileStamp Stamp;
    std::unique_ptr<TLoadedLines> Lines;
};

// Only the program's main thread starts, takes and drops; the worker fills the entries it was given.
struct TPreloader {
    std::mutex Lock;
    std::condition_variable Ready;
    std::vector<std::shared_ptr<TPreload>> Files;
    std::thread Worker;

    ~TPreloader() {
        if (Worker.joinable())
            Worker.join();
    }

    void Run(std::vector<std::shared_ptr<TPreload>> files) {
        ULONGLONG total = 0;
        for (const auto& file : files) {
            std::unique_ptr<TLoadedLines> lines;
            TFileStamp stamp;
            if (total < kPreloadLimit) {
                try {
                    TFileBytes bytes;
                    std::string error;
                    if (ReadFileWithStamp(
                            file->FullName, [&](size_t size) { return bytes.Allocate(size); }, error,
                            &stamp)) {
                        total += stamp.Size;
                        lines = std::make_unique<TLoadedLines>();
                        SplitReadBytes(bytes, *lines);
                        lines->Stamp = stamp;
                    }
                } catch (...) {
                    // Out of memory, say: the file is read again when it is opened, and fails there
                    // with its reason.
                    lines.reset();
                }
            }
            std::lock_guard<std::mutex> hold(Lock);
            file->Done = true;
            file->Stamp = stamp;
            file->Lines = std::move(lines);
            Ready.notify_all();
        }
    }
};

TPreloader& Preloader() {
    static TPreloader preloader;
    return preloader;
}

} // namespace

bool LoadTextFile(const std::string& fileName, TLoadedLines& out, std::string& error) {
    TFileBytes bytes;
    TFileStamp stamp;
    if (!ReadFileWithStamp(
            fileName, [&](size_t size) { return bytes.Allocate(size); }, error, &stamp))
        return false;
    SplitReadBytes(bytes, out);
    out.Stamp = stamp;
    return true;
}

void PreloadTextFiles(const std::vector<std::string>& fileNames) {
    TPreloader& P = Preloader();
    DropPreloadedText();
    std::vector<std::shared_ptr<TPreload>> files;
    for (const std::string& name : fileNames) {
        auto file = std::make_shared<TPreload>();
        file->FullName = ExpandFileName(name);
        // A file that a save which never ended left traces beside is not read ahead: its open
        // settles them before anything reads the file, and nothing may hold it open meanwhile.
        if (!file->FullName.empty() && !HasUnfinishedSave(file->FullName))
            files.push_back(file);
    }
    if (files.empty())
        return;
    P.Files = files;
    try {
        P.Worker = std::thread(&TPreloader::Run, &P, std::move(files));
    } catch (...) {
        // No thread: every file loads when it is opened.
        P.Files.clear();
    }
}

std::unique_ptr<TLoadedLines> TakePreloadedText(const std::string& fileName) {
    TPreloader& P = Preloader();
    if (P.Files.empty())
        return nullptr;
    const std::string full = ExpandFileName(fileName);
    auto it = std::find_if(P.Files.begin(), P.Files.end(), [&](const std::shared_ptr<TPreload>& f) {
        return SameFileName(f->FullName, full);
    });
    if (full.empty() || it == P.Files.end())
        return nullptr;
    std::shared_ptr<TPreload> file = *it;
    P.Files.erase(it);
    std::unique_lock<std::mutex> hold(P.Lock);
    P.Ready.wait(hold, [&] { return file->Done; });
    std::unique_ptr<TLoadedLines> lines = std::move(file->Lines);
    hold.unlock();
    // Changed since it was read: the caller reads it again.
    WIN32_FILE_ATTRIBUTE_DATA now{};
    if (!lines || !GetFileAttributesExA(full.c_str(), GetFileExInfoStandard, &now))
        return nullptr;
    const TFileStamp current{(uint64_t(now.nFileSizeHigh) << 32) | now.nFileSizeLow, now.ftLastWriteTime,
                             true};
    return current == file->Stamp ? std::move(lines) : nullptr;
}

void DropPreloadedText() {
    TPreloader& P = Preloader();
    if (P.Worker.joinable())
        P.Worker.join();
    P.Files.clear();
}
