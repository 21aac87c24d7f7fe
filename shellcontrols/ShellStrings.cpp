// Strings of the system's code page that may hold double-byte characters: trimming, a trailing
// character, a command line split into its parameters; and texts with numbered inserts.
#include "shellcontrols/ShellUtils.h"

#include "framework/core/Strings.h"
#include "framework/core/SysUtils.h"

namespace {
bool IsLead(char C) {
    return IsDBCSLeadByte(static_cast<BYTE>(C)) != 0;
}

// Whether the byte at Pos (0-based) is the trail byte of a double-byte character.
bool IsTrailAt(const std::string& S, size_t Pos) {
    size_t I = 0;
    while (I < Pos)
        I += (IsLead(S[I]) && I + 1 < S.size()) ? 2 : 1;
    return I > Pos;
}
} // namespace

std::string EnsureTrailingCharDB(const std::string& S, char Ch) {
    if (S.empty())
        return S;
    if (IsTrailAt(S, S.size() - 1) || S.back() != Ch)
        return S + Ch;
    return S;
}

std::string TrimRightDB(const std::string& S) {
    size_t End = S.size();
    while (End > 0 && static_cast<unsigned char>(S[End - 1]) < 33 && !IsTrailAt(S, End - 1))
        --End;
    return S.substr(0, End);
}

void CopyCharDB(int& Index, const std::string& S, std::string& Dest) {
    if (Index < 1 || static_cast<size_t>(Index) > S.size())
        return;
    size_t I = static_cast<size_t>(Index - 1);
    Dest += S[I];
    ++Index;
    if (IsLead(S[I]) && I + 1 < S.size()) {
        Dest += S[I + 1];
        ++Index;
    }
}

void ParametizeCmdLineDB(const std::string& CmdLine, TStrings* Params) {
    enum { Start, InWord, InQuotes } State = Start;
    std::string Cur;
    auto Finish = [&]() {
        std::string P = TrimRightDB(Cur);
        if (!P.empty())
            Params->Add(P);
        Cur.clear();
    };
    int Index = 1;
    const int Len = static_cast<int>(CmdLine.size());
    while (Index <= Len) {
        char C = CmdLine[static_cast<size_t>(Index - 1)];
        bool Lead = IsLead(C);
        switch (State) {
        case Start:
            if (!Lead && (C == ' ' || C == '\t')) {
                ++Index;
            } else if (!Lead && C == '"') {
                State = InQuotes;
                ++Index;
            } else {
                State = InWord;
                CopyCharDB(Index, CmdLine, Cur);
            }
            break;
        case InWord:
            if (!Lead && (C == ' ' || C == '\t' || C == '"')) {
                Finish();
                State = C == '"' ? InQuotes : Start;
                ++Index;
            } else {
                CopyCharDB(Index, CmdLine, Cur);
            }
            break;
        case InQuotes:
            if (!Lead && C == '"') {
                Finish();
                State = Start;
                ++Index;
            } else {
                CopyCharDB(Index, CmdLine, Cur);
            }
            break;
        }
    }
    Finish();
}

std::string FormatStrPos(const std::string& Fmt, const std::vector<std::string>& Args) {
    if (Args.size() > 50)
        throw Exception("FormatStrPos: Too many substitution strings");
    if (Fmt.empty())
        return std::string();
    std::vector<DWORD_PTR> Ptrs;
    for (const std::string& A : Args)
        Ptrs.push_back(reinterpret_cast<DWORD_PTR>(A.c_str()));
    // The formatter reads every insert that the text names: give it empty strings for the rest.
    static const char EmptyText[] = "";
    while (Ptrs.size() < 99)
        Ptrs.push_back(reinterpret_cast<DWORD_PTR>(EmptyText));
    char* Buffer = nullptr;
    DWORD N = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY,
        Fmt.c_str(), 0, 0, reinterpret_cast<char*>(&Buffer), 0, reinterpret_cast<va_list*>(Ptrs.data()));
    std::string S;
    if (N && Buffer)
        S.assign(Buffer, N);
    if (Buffer)
        LocalFree(Buffer);
    // The formatter writes its line breaks as CR LF; the family's texts use LF alone.
    if (Fmt.find('\r') == std::string::npos)
        S = StringReplaceAll(S, "\r\n", "\n");
    return S;
}
