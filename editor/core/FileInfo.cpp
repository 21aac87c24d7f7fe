#include "editor/core/FileInfo.h"

#include "controls/textmodel/CommandScope.h"
#include "controls/textmodel/MemoSource.h"
#include "controls/textmodel/TextCodePage.h"
#include "controls/textmodel/TextEncoding.h"
#include "editor/core/AppState.h"
#include "editor/core/EditorLink.h"
#include "editor/core/EngineCalls.h"
#include "editor/core/ListView.h"
#include "editor/core/MessageInfo.h"
#include "editor/core/PathHelpers.h"
#include "editor/core/SaveLeftovers.h"
#include "editor/core/ToolOutput.h"
#include "editor/core/ViewSetup.h"
#include "framework/core/CodePage.h"
#include "framework/core/FileName.h"
#include "framework/core/QuotedNames.h"
#include "framework/core/SafeSave.h"
#include "framework/core/ScopeGuard.h"
#include "framework/ui/ComCtrls.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

int deleteMessage(void* element) {
    delete static_cast<msginfoclass*>(element);
    return 1;
}
int deleteText(void* element) {
    delete static_cast<StrStore*>(element);
    return 1;
}

StrStore nameBuffer;

// The extension as a whole item of a comma-separated list, ignoring case.
bool kindInList(const StrStore& list, const char* extension) {
    if (!*extension)
        return false;
    std::string l = std::string(",") + list.getString() + ",";
    std::string item = std::string(",") + extension + ",";
    for (char& c : l)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    for (char& c : item)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return l.find(item) != std::string::npos;
}

TOutFormatType formatOf(int32_t fileFormat) {
    switch (fileFormat) {
    case 2:
        return ofUnix;
    case 3:
        return ofMac;
    default:
        return ofWindows;
    }
}

// The text's file bytes handed to the one file writer a piece at a time: a long text is never made
// whole in memory for a copy of it.
class TSourceText : public TSaveText {
public:
    explicit TSourceText(const TCustomMemoSource& source) : FSource(source) {}
    uint32_t Read(const TPut& put) const override {
        try {
            FSource.PutFileData(put);
        } catch (const std::bad_alloc&) {
            return ERROR_NOT_ENOUGH_MEMORY;
        }
        return 0;
    }

private:
    const TCustomMemoSource& FSource;
};

// A copy of the text written as target through the program's one file writer: a file there keeps
// its other names and is left whole when the write fails. note takes what the save kept beside it.
bool WriteCopy(const std::string& target, const TCustomMemoSource& source, std::string& note,
               std::string& error) {
    TSaveFailure failure;
    switch (SaveFileSafely(target, TSourceText(source), std::string(), failure)) {
    case TSaveOutcome::Saved:
        note = failure.Note;
        return true;
    case TSaveOutcome::Failed:
        error = failure.Text();
        return false;
    case TSaveOutcome::Stopped:
        break;
    }
    error = "The save of " + ShownFileName(target) + " was stopped.";
    return false;
}

// The preview copy goes beside the document, where the user's own files are: its name is taken
// only where nothing holds it yet ("~zel_page.html", else "~zel_2_page.html" and on), so that a
// file of the user's that happens to bear the name is neither replaced now nor deleted with the
// record. The copy is the program's own file, yet written as every file is, by the one writer.
bool WritePreviewCopy(const std::string& folder, const std::string& part, const TCustomMemoSource& source,
                      std::string& written, std::string& note, std::string& error) {
    constexpr int MaxTries = 100;
    for (int i = 1; i <= MaxTries; ++i) {
        std::string target =
            folder + PreviewPrefix + (i == 1 ? std::string() : std::to_string(i) + "_") + part;
        HANDLE made = CreateFileA(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (made == INVALID_HANDLE_VALUE) {
            const DWORD why = GetLastError();
            if (why == ERROR_FILE_EXISTS || why == ERROR_ALREADY_EXISTS)
                continue;
            error = "\"" + target + "\": cannot create the file";
            return false;
        }
        CloseHandle(made);
        if (!WriteCopy(target, source, note, error)) {
            DeleteFileA(target.c_str());
            return false;
        }
        written = target;
        return true;
    }
    error = "\"" + folder + PreviewPrefix + part + "\": every name for a preview copy is taken";
    return false;
}

// Gives a new document the form of the character set its text declares; false where it keeps the
// code page's, with `note` saying why when the page declares a set the file is then not in.
bool TakeDeclaredForm(TCustomMemoSource& source, std::string& note) {
    std::string head;
    bool beyondAscii = false;
    for (int32_t i = 0; i < source.GetStrCount(); ++i) {
        const std::string_view line = source.Strings().GetRaw(i);
        if (head.size() < 1024)
            head.append(line.substr(0, 1024 - head.size())).append("\r\n");
        beyondAscii =
            beyondAscii || std::any_of(line.begin(), line.end(), [](char c) { return uint8_t(c) >= 0x80; });
    }
    TFileEncoding form;
    std::string declared;
    if (!DeclaredFormOfNewText(head, beyondAscii, form, declared)) {
        note = "It is in code page 1252, not in \"" + declared +
               "\" as the page declares: a new document is written in the character set it declares only "
               "when that is UTF-8 or its text is plain ASCII.";
        return false;
    }
    if (form == TFileEncoding())
        return false;
    source.SetFileEncoding(form);
    return true;
}

// A file's last-write time and size read by its name, as a save compares them to tell that someone
// wrote it; no file has none.
TFileStamp StampOf(const char* name) {
    int32_t ok = 0, size = 0;
    FILETIME time{};
    if (GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES)
        GetFileTimeAndSize(name, &time, &size, &ok);
    return ok ? TFileStamp{uint32_t(size), time, true} : TFileStamp{};
}
} // namespace

fileinfoclass::fileinfoclass(PointerArrayManager* shared, PointerArrayManager* docs)
    : sharedList(shared), documentList(docs) {
    memoSource = NewMemoSource();
    InitMemoSource(memoSource, 0);
    // Until it is loaded from a file or saved to one, the document's text takes its character set
    // from a page pasted into it while it is empty.
    memoSource->SetFormFollowsText(true);
    // The editing check boxes of the options hold from the start, whichever way the text comes in.
    ApplyEditorOptions(memoSource, 1);
    messages = new PointerArrayManager(deleteMessage);
    groupA = new PointerArrayManager(deleteText);
    groupB = new PointerArrayManager(deleteText);
    sortState = p && p->iface && (p->iface->flags2 & If2SortResults) ? 7 : 0;
}

fileinfoclass::~fileinfoclass() {
    for (int32_t& pos : listPositions) {
        if (pos >= 0 && sharedList)
            sharedList->setPointer(pos, nullptr);
        pos = -1;
    }
    TEditorLink& link = EditorLink();
    bool current = link.GetCurrentFileInfo && link.GetCurrentFileInfo() == this;
    ClearResults(current ? 3 : 1);
    delete outputSource;
    outputSource = nullptr;
    delete messages;
    delete groupA;
    delete groupB;
    messages = groupA = groupB = nullptr;
    delete memoSource;
    memoSource = nullptr;
    if (!tempFile.isEmpty())
        DeleteFileA(tempFile.getString());
}

const char* fileinfoclass::GetName(int32_t f) {
    if (f & 0x200)
        f = (f & ~0x200) | 10;
    const char* result = nullptr;
    if (f & 128) {
        nameBuffer = fileName.extension(0);
        result = nameBuffer.getString();
    }
    if (f & 64) {
        if (sourceType == 0) {
            nameBuffer = p ? p->vol->tempFolder : StrStore("");
            char address[32];
            std::snprintf(address, sizeof address, "%llu",
                          static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
            nameBuffer << "\\" << address << ".html";
            result = nameBuffer.getString();
        } else {
            result = fileName.getString();
        }
    }
    if (f & 1) {
        nameBuffer = ExtractFileNamePart(fileName.getString());
        result = nameBuffer.getString();
    }
    if (f & 2)
        result = fileName.getString();
    if (f & 16) {
        nameBuffer = (flags & 2) ? StrStore("WB Source") : ExtractFileNamePart(fileName.getString());
        if (!(f & 0x100) && memoSource && memoSource->Modified())
            nameBuffer << "**";
        result = nameBuffer.getString();
    }
    if (!result && (f & 4))
        result = "";
    return result;
}

StrStore fileinfoclass::QuoteFileName(const char* name, int32_t f) {
    StrStore s;
    if (f & 1)
        s = ::QuoteFileName(name ? name : "").c_str();
    else
        s = name ? name : "";
    return s;
}

bool fileinfoclass::IsEditable() const {
    return memoSource && !memoSource->ReadOnly();
}
bool fileinfoclass::HasUnshownCharacters() const {
    return memoSource && memoSource->FileEncoding().HasUnshownCharacters();
}

bool fileinfoclass::IsReadOnly() const {
    return memoSource && memoSource->GetReadOnly();
}

int32_t fileinfoclass::SetFileTime(const char* name) {
    return SetFileTime(StampOf(name));
}

int32_t fileinfoclass::SetFileTime(const TFileStamp& stamp) {
    toldValid = 0;
    if (stamp.Known) {
        fileTime = stamp.Written;
        // As GetFileTimeAndSize gives it, which CheckChangedOnDisk compares with: the low 32 bits.
        fileSize = int32_t(uint32_t(stamp.Size));
        fileTimeValid = 1;
    } else {
        if (EditorLink().ShowMessageBox)
            EditorLink().ShowMessageBox("fileinfoclass::SetFileTime() failed", "Orvalent: Error", 513);
        fileTime = FILETIME{};
        fileSize = 0;
        fileTimeValid = 0;
    }
    return stamp.Known ? 1 : 0;
}

int32_t fileinfoclass::CheckChangedOnDisk(int32_t f) {
    if (sourceType == 0)
        return 0;
    if (GetFileAttributesA(fileName.getString()) != INVALID_FILE_ATTRIBUTES) {
        int32_t ok = 0, size = 0;
        FILETIME t{};
        GetFileTimeAndSize(fileName.getString(), &t, &size, &ok);
        if (!ok)
            return -1;
        return CompareFileTime(&t, &fileTime) == 0 && size == fileSize ? 0 : 1;
    }
    if ((f & 1) && KnowsFileTime()) {
        fileTime = FILETIME{};
        fileSize = 0;
        fileTimeValid = 0;
        SetModifiedState(10);
    }
    return 2;
}

bool fileinfoclass::DiskChangeTold() const {
    if (!toldValid || sourceType == 0)
        return false;
    int32_t ok = 0, size = 0;
    FILETIME t{};
    GetFileTimeAndSize(fileName.getString(), &t, &size, &ok);
    return ok && CompareFileTime(&t, &toldTime) == 0 && size == toldSize;
}

void fileinfoclass::NoteDiskChangeTold() {
    int32_t ok = 0, size = 0;
    FILETIME t{};
    GetFileTimeAndSize(fileName.getString(), &t, &size, &ok);
    toldTime = t;
    toldSize = size;
    toldValid = ok;
}

int32_t fileinfoclass::LoadFromFile(const char* name, int32_t f) {
    if (!(f & 1) || !memoSource || !name)
        return 0;
    const int settled = SettleUnfinishedSave(name, memoSource->GetBackupName(name));
    openedUnsettled = settled < 0 && HasUnfinishedSave(name) ? std::string(name) : std::string();
    TStringsOptions old = memoSource->Options();
    memoSource->SetOptions(old | soUseTabCharacter);
    try {
        memoSource->LoadFromFile(name);
    } catch (const std::exception& e) {
        memoSource->SetOptions(old);
        lastError = e.what();
        return -1;
    }
    memoSource->SetOptions(old);
    // A file whose bytes announce UTF-16 or UTF-32 but hold a code that is no character is held as
    // its bytes: a key would go in between the bytes of a unit, or before the byte-order mark, and
    // make every character after it another. It is only shown, as a browser's page is.
    memoSource->SetROnly(memoSource->FileEncoding().Undecodable || (flags & 2));
    SetModifiedState(9);
    // What the loader saw of the file before it read the bytes: a write by another program since
    // is a change on disk.
    SetFileTime(memoSource->FileStamp());
    return 0;
}

int32_t fileinfoclass::Reload(int32_t f) {
    int32_t r = 0;
    if (sourceType != 0) {
        if (LoadFromFile(fileName.getString(), 1) == 0) {
            SetModifiedState(9);
            r = 1;
        } else {
            r = -1;
        }
    }
    (void)f;
    ClearResults(3);
    return r;
}

int32_t fileinfoclass::SaveToFile(const char* name, int32_t f, const std::function<bool()>& overChange) {
    if (!memoSource)
        return -1;
    // A document that came from a file keeps that file's own line ends; the chosen format is for
    // new documents.
    if (sourceType == 0 && p)
        memoSource->SetOutFormat(formatOf(p->config->fileFormat));
    saveNote.clear();
    formNote.clear();
    // A new document goes to its file in the character set its text declares, as a page opened with
    // that declaration is kept; a preview copy or a failed save leaves it in the form it had.
    const TFileEncoding formBefore = memoSource->FileEncoding();
    bool formTaken = false;
    if (sourceType == 0 && formBefore == TFileEncoding())
        formTaken = TakeDeclaredForm(*memoSource, formNote);
    bool saved = false;
    TScopeGuard keepForm([&] {
        if (formTaken && !saved)
            memoSource->SetFileEncoding(formBefore);
    });
    if (f & 1) {
        if (!tempFile.isEmpty())
            DeleteFileA(tempFile.getString());
        tempFile.clear();
        if (name && *name) {
            // A name the caller chose is the caller's to replace, and the caller's file is
            // written as any: through the one writer, so a failed write leaves it as it was.
            if (!WriteCopy(name, *memoSource, saveNote, lastError))
                return -1;
            tempFile = name;
            return 0;
        }
        StrStore folder(sourceType == 0 ? GetName(64) : fileName.getString());
        folder.toParent(1);
        const StrStore part = ExtractFileNamePart(fileName.getString());
        std::string written;
        if (!WritePreviewCopy(folder.getString() ? folder.getString() : "",
                              part.getString() ? part.getString() : "", *memoSource, written, saveNote,
                              lastError))
            return -1;
        tempFile = written.c_str();
        return 0;
    }
    if (!name || !*name) {
        lastError = "no file name";
        return -1;
    }
    // An earlier save of the file that never ended (cut by a program that held the file for a
    // moment, say) is settled with the user's answer first, as its open would: the text in the
    // editor is newer than both of its texts, and the save then goes on.
    // A document loaded while that could not be settled holds what the file held then, neither text
    // of that save: the texts of that save are kept beside the file, so that no save takes the only
    // copy of one away.
    const bool overUnsettled = !openedUnsettled.empty() && SameFileName(openedUnsettled, name);
    // The file as the save found it, or as the settling's own write left it: any other change came
    // from another program while a box of the settling stood, and is not written over unasked.
    TFileStamp seen = StampOf(name);
    SettleUnfinishedSave(name, memoSource->GetBackupName(name),
                         overUnsettled ? TSettleRoad::SaveOverUnsettled : TSettleRoad::Save,
                         [&] { seen = StampOf(name); });
    if (overChange && !(StampOf(name) == seen) && !overChange())
        return 1;
    try {
        // What the settling of an earlier cut save kept beside the file is said with the save.
        if (const std::string kept = memoSource->SaveToFile(name); !kept.empty())
            saveNote += (saveNote.empty() ? "" : " ") + kept;
    } catch (const std::exception& e) {
        lastError = e.what();
        return -1;
    }
    if (overUnsettled)
        openedUnsettled.clear();
    SetFlags(2, false);
    // What the save saw of the file through its own hold, with its bytes in place: a write by
    // another program after it is a change on disk, and the next save asks before it goes over it.
    SetFileTime(memoSource->FileStamp());
    saved = true;
    return 0;
}

int32_t fileinfoclass::Save() {
    if (sourceType == 0) {
        lastError = "the document has no file name yet";
        return -1;
    }
    if (SaveToFile(fileName.getString(), 0) != 0)
        return -1;
    SetModifiedState(9);
    return 0;
}

int32_t fileinfoclass::SaveAs(const char* name) {
    // The document takes the new name, and counts as saved, only once the write succeeded.
    if (SaveToFile(name, 0) != 0)
        return -1;
    fileName = name;
    sourceType = 1;
    memoSource->SetFormFollowsText(false);
    SetModifiedState(9);
    return 0;
}

void fileinfoclass::SetFlags(uint32_t bits, bool on) {
    bool wasBrowser = (flags & 2) != 0;
    if (on)
        flags |= bits;
    else
        flags &= ~bits;
    if ((bits & 2) && memoSource) {
        if (on)
            memoSource->SetROnly(true);
        else if (wasBrowser)
            memoSource->SetROnly(false);
    }
}

void fileinfoclass::SetReadOnly(bool on) {
    if (memoSource)
        memoSource->SetROnly(on);
}

int32_t fileinfoclass::SetModifiedState(int32_t mode) {
    int32_t state;
    if (mode & 1)
        state = 1;
    else if (mode & 2)
        state = 0;
    else if (mode & 4)
        state = (!memoSource || !memoSource->Modified()) ? 1 : 0;
    else
        state = 1;
    if ((mode & 8) && memoSource)
        memoSource->SetModified(state == 0);
    if (state != lastModifiedState) {
        lastModifiedState = state;
        if (EditorLink().RefreshTab)
            EditorLink().RefreshTab(this);
    }
    return 0;
}

int32_t fileinfoclass::GetFileKind(const char* name, int32_t f) {
    StrStore n(name ? name : "");
    StrStore ext = n.extension((f & 2) ? 6 : 2);
    if (ext.isEmpty())
        return (f & 1) && p ? p->config->noExtensionFileType : KindNoExtension;
    if (!p)
        return KindOther;
    const prgconfigclass& c = *p->config;
    const char* e = ext.getString();
    struct {
        const StrStore& list;
        int32_t kind;
    } order[] = {
        {c.htmlExtensions, KindHTML},         {c.textExtensions, KindText},     {c.cssExtensions, KindCSS},
        {c.perlExtensions, KindPerl},         {c.javaExtensions, KindJava},     {c.cExtensions, KindC},
        {c.vbScriptExtensions, KindVBScript}, {c.delphiExtensions, KindPascal}, {c.sqlExtensions, KindSQL}};
    for (const auto& o : order)
        if (kindInList(o.list, e))
            return o.kind;
    return KindOther;
}

void fileinfoclass::ApplyEditorOptions(TCustomMemoSource* source, int32_t f) {
    if (!source || !p)
        return;
    if (f & 1) {
        const uint32_t F = p->iface->flags, F2 = p->iface->flags2;
        TStringsOptions o = source->Options();
        auto follow = [&](bool on, TStringsOption bit) {
            o = on ? (o | bit) : (o & ~static_cast<uint32_t>(bit));
        };
        // The text model holds tab characters and Smart Tab apart, and drops whichever of the two
        // was not just switched on: asked for both, a second application would turn the tab
        // characters off again. With both on, the tab character wins, as its option says.
        const bool tabCharacters = (F & IfUseTabCharacter) != 0;
        follow((F & IfSmartTab) && !tabCharacters, soSmartTab);
        follow(F & IfAutoIndent, soAutoIndent);
        follow(F & IfLimitEOL, soLimitEOL);
        follow(F & IfBackUnindents, soBackUnindents);
        follow(tabCharacters, soUseTabCharacter);
        follow(F & IfCursorOnTabs, soCursorOnTabs);
        follow(F2 & If2PersistentBlocks, soPersistentBlocks);
        follow(F2 & If2OverwriteBlocks, soOverwriteBlocks);
        source->SetOptions(o);
    }
    if (f & 2)
        source->SetDelimeters(p->config->delimiters.getString());
}

int32_t fileinfoclass::UpdateSyntaxParser(int32_t) {
    if (!memoSource || !p)
        return 0;
    ApplyEditorOptions(memoSource, 3);
    const char* name = GetName(14);
    if (!*name) {
        if (!(flags & 4))
            kind = forcedKind >= 0 ? forcedKind : KindOther;
    } else {
        kind = GetFileKind(name, 0);
        if (kind == KindOther || kind == KindNoExtension) {
            if (p->config->noExtensionFileType >= 0)
                kind = p->config->noExtensionFileType;
            if (forcedKind >= 0)
                kind = forcedKind;
        }
    }
    const uint32_t o = p->config->flags;
    const bool master = (o & OptSyntaxColouring) != 0;
    volatileclass& v = *p->vol;
    TSimpleParser* parser = nullptr;
    auto pick = [&](uint32_t bit, TSimpleParser* candidate) {
        parser = master && (o & bit) ? candidate : nullptr;
    };
    switch (kind) {
    case KindHTML:
        pick(OptHTMLColouring, v.htmlParser.get());
        break;
    case KindC:
        pick(OptCColouring, v.cParser.get());
        break;
    case KindPascal:
        pick(OptDelphiColouring, v.delphiParser.get());
        break;
    case KindPerl:
        pick(OptPerlColouring, v.perlParser.get());
        break;
    case KindJava:
        pick(OptJavaColouring, v.javaParser.get());
        break;
    case KindVBScript:
        pick(OptVBScriptColouring, v.vbScriptParser.get());
        break;
    case KindSQL:
        pick(OptSQLColouring, v.sqlParser.get());
        break;
    case KindCSS:
        pick(OptCSSColouring, EditorLink().CSSParser ? EditorLink().CSSParser() : v.cssParser);
        break;
    default:
        break;
    }
    memoSource->SetSyntaxParser(parser);
    ColourMessageLines();
    return 0;
}

int32_t fileinfoclass::UpdateAllSyntaxParsers(PointerArrayManager* list) {
    if (!list)
        return 1;
    int32_t failed = 0;
    for (int32_t i = 0; i < list->usableLength(); ++i)
        if (auto* d = static_cast<fileinfoclass*>(list->at(i)))
            if (d->UpdateSyntaxParser(0) < 0)
                failed = 1;
    return failed;
}

int32_t fileinfoclass::ClearLineStyles(TCustomMemoSource* source) {
    if (!source)
        return 1;
    for (int32_t i = 0; i < source->GetStrCount(); ++i)
        if (source->GetLineTextStyle(i) != 0)
            source->SetLineTextStyle(i, 0);
    return 0;
}

int32_t fileinfoclass::Assign(fileinfoclass* o, int32_t f) {
    if (!o)
        return -2;
    fileName = o->fileName;
    secondName = o->secondName;
    sourceType = o->sourceType;
    tabIndex = o->tabIndex;
    stateWords[0] = o->stateWords[0];
    stateWords[1] = o->stateWords[1];
    kind = o->kind;
    flags = o->flags;
    listPositions[0] = o->listPositions[0];
    listPositions[1] = o->listPositions[1];
    forcedKind = o->forcedKind;
    displayWords[0] = o->displayWords[0];
    displayWords[1] = o->displayWords[1];
    sortState = o->sortState;
    spare = o->spare;
    fileTime = o->fileTime;
    fileTimeValid = o->fileTimeValid;
    fileSize = o->fileSize;
    toldTime = o->toldTime;
    toldSize = o->toldSize;
    toldValid = o->toldValid;
    if (!tempFile.isEmpty())
        DeleteFileA(tempFile.getString());
    tempFile.clear();
    if (f & 4) {
        sharedList = nullptr;
        documentList = nullptr;
    } else {
        sharedList = o->sharedList;
        documentList = o->documentList;
    }
    if (!(f & 2)) {
        ClearResults(1);
        resultsHandle = o->resultsHandle;
        o->ClearResults(9);
    } else {
        ClearResults(1);
    }
    messages->clear(true);
    groupA->clear(true);
    groupB->clear(true);
    messagesValid = false;
    return 0;
}

fileinfoclass* fileinfoclass::FindFileInfoBySource(PointerArrayManager* list, TCustomMemoSource* source,
                                                   int32_t f) {
    if (!(f & 1) || !list)
        return nullptr;
    for (int32_t i = 0; i < list->usableLength(); ++i)
        if (auto* d = static_cast<fileinfoclass*>(list->at(i)))
            if (d->memoSource == source)
                return d;
    return nullptr;
}

int32_t fileinfoclass::AreAllFilesSaved(PointerArrayManager* list) {
    if (!list)
        return -1;
    for (int32_t i = 0; i < list->usableLength(); ++i)
        if (auto* d = static_cast<fileinfoclass*>(list->at(i)))
            if (d->memoSource && d->memoSource->Modified())
                return 0;
    return 1;
}

namespace {

// The lines of one results store (count identifier, line identifier); -1 when a line cannot be read,
// -2 for a negative count.
int32_t readRunLines(int32_t handle, int32_t countId, int32_t lineId, std::vector<std::string>& lines) {
    if (!Engine.ZELGetIntegerEZ || !Engine.ZELGetString2)
        return -1;
    int32_t n = Engine.ZELGetIntegerEZ(handle, countId);
    if (n < 0)
        return -2;
    lines.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const char* line = Engine.ZELGetString2(handle, lineId, i);
        if (!line)
            return -1;
        lines.emplace_back(line);
    }
    return 0;
}

// Fills a text model with the lines of one results store; with fromUtf8, each line that is UTF-8 of
// code-page characters as those characters.
int32_t fillFromRun(TCustomMemoSource* source, int32_t handle, int32_t countId, int32_t lineId,
                    bool fromUtf8 = false) {
    std::vector<std::string> lines;
    if (int32_t r = readRunLines(handle, countId, lineId, lines); r < 0)
        return r;
    if (fromUtf8)
        for (std::string& line : lines)
            TextCodePage::FromUtf8(line, line);
    bool readOnly = source->ReadOnly();
    source->SetROnly(false);
    source->LoadFromStrings(lines);
    source->SetROnly(readOnly);
    return 0;
}

// The undo step of a tool's output, grouped as a paste is.
constexpr uint8_t ToolOutputReason = 21;

} // namespace

int32_t fileinfoclass::LoadRunText(int32_t handle, int32_t f) {
    if (f & 4) {
        int32_t r = fillFromRun(memoSource, handle, ZELID_RESULT_LINES1, ZELID_RESULT_LINE1);
        if (r < 0)
            return r;
        memoSource->JumpTo(0, 0);
        memoSource->ClearUndoBuffer();
    }
    if (f & 8) {
        std::vector<std::string> lines;
        bool holdAsUtf8 = false;
        if (int32_t r = ReadToolOutput(handle, lines, holdAsUtf8); r < 0)
            return r;
        // The change of form and the output are one step: Undo takes both back.
        TUndoStepScope step(*memoSource, ToolOutputReason);
        if (holdAsUtf8 && !memoSource->HoldTextAsUtf8())
            return -5;
        PutToolOutput(*memoSource, lines, ToolOutputReason);
    }
    if (f & 1)
        SetModifiedState(10);
    if (f & 2) {
        delete outputSource;
        outputSource = NewMemoSource();
        if (p)
            outputSource->SetSyntaxParser(p->vol->htmlParser.get());
        // The listing quotes the page as its run was given it.
        int32_t r = fillFromRun(outputSource, handle, ZELID_RESULT_LINES2, ZELID_RESULT_LINE2,
                                handle == resultsHandle && resultsOfUtf8Lines);
        outputSource->SetROnly(true);
        // Its quotes are the page's held bytes, shown in the page's characters.
        if (memoSource)
            outputSource->SetFileEncoding(memoSource->FileEncoding());
        if (r < 0)
            return r;
    }
    return 0;
}

bool fileinfoclass::LinesGoAsUtf8() const {
    return memoSource && memoSource->FileEncoding().Encoding == teUtf8 &&
           !memoSource->FileEncoding().HeldAsUtf8;
}

int32_t fileinfoclass::ReadToolOutput(int32_t handle, std::vector<std::string>& lines,
                                      bool& holdAsUtf8) const {
    holdAsUtf8 = false;
    if (int32_t r = readRunLines(handle, ZELID_RESULT_LINES1, ZELID_RESULT_LINE1, lines); r < 0)
        return r;
    if (!LinesGoAsUtf8())
        return 0;
    std::vector<std::string> held(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        if (!TextCodePage::FromUtf8(lines[i], held[i])) {
            // A character the code page lacks, or a byte that is no UTF-8 (as the file would be
            // written): the lines stay the file's bytes.
            holdAsUtf8 = true;
            return 0;
        }
    lines = std::move(held);
    return 0;
}

void fileinfoclass::ToHeldPlace(int32_t line, int32_t& character, int32_t& length) const {
    if (character < 1 || (!resultsOfUtf8Lines && !resultsMarkSize))
        return;
    const bool first = line == 1 && resultsMarkSize > 0;
    const int32_t mark = first ? resultsMarkSize : 0;
    // A place inside the mark is the line's first character.
    size_t from = static_cast<size_t>(std::max(character - 1 - mark, 0));
    size_t to = static_cast<size_t>(std::max(character - 1 + std::max(length, 0) - mark, 0));
    const TStringItem* item = memoSource && line >= 1 ? memoSource->GetStringItem(line - 1) : nullptr;
    if (resultsOfUtf8Lines && item) {
        const std::string_view held = item->Text.view();
        from = TextCodePage::IndexOfUtf8Offset(held, from);
        // The end lies after the character that holds the last byte of the span.
        to = to > 0 ? TextCodePage::IndexOfUtf8Offset(held, to - 1) + 1 : 0;
    }
    character = static_cast<int32_t>(from) + 1;
    if (length > 0)
        length = static_cast<int32_t>(std::max(to, from + 1) - from);
}

std::string fileinfoclass::HeldRunText(const char* text) const {
    std::string held = text ? text : "";
    // A text that quotes bytes no code-page character makes stays as it came.
    if (resultsOfUtf8Lines)
        TextCodePage::FromUtf8(held, held);
    return held;
}

int32_t fileinfoclass::RunTextIsText(int32_t handle) const {
    std::vector<std::string> lines;
    bool holdAsUtf8 = false;
    if (int32_t r = ReadToolOutput(handle, lines, holdAsUtf8); r < 0)
        return r;
    // Text the code page cannot hold is no text of the document's.
    if (!memoSource || holdAsUtf8 || static_cast<int32_t>(lines.size()) != memoSource->GetStrCount())
        return 0;
    for (int32_t i = 0; i < memoSource->GetStrCount(); ++i)
        if (memoSource->Strings().Get(i) != lines[static_cast<size_t>(i)])
            return 0;
    return 1;
}

int32_t fileinfoclass::SetResultsHandle(int32_t handle, int32_t f) {
    if (handle < 0)
        return -1;
    if ((f & 1) && handle != resultsHandle) {
        ClearResults(1);
        resultsHandle = handle;
        resultsOfUtf8Lines = (f & 2) != 0;
        resultsMarkSize = (f & 4) ? 3 : 0;
        UpdateSyntaxParser(0);
    }
    return 0;
}

TCustomMemoSource* fileinfoclass::StructureListing() {
    if (resultsHandle < 0)
        return nullptr;
    // A listing the engine could not give whole is shown as far as it went, and not asked again.
    if (!outputSource)
        LoadRunText(resultsHandle, 2);
    return outputSource;
}

std::string fileinfoclass::GetListItemSubText(TListView* view, int item, int32_t flags) {
    if (!view || !(flags & 1) || item < 0 || item >= view->Count())
        return std::string();
    return view->ItemText(item, 2);
}
