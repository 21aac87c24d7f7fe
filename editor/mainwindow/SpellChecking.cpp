#include "editor/mainwindow/SpellChecking.h"

#include <exception>
#include <functional>

#include "framework/core/SysUtils.h"
#include "spell/CustomDictionary.h"
#include "spell/MemoParser.h"
#include "spell/OrthosSpell.h"

TOrthosSpell3* CreateEditorSpellChecker(TComponent* Owner, const std::string& ProgramFolder) {
    TOrthosSpell3* Checker = nullptr;
    try {
        Checker = new TOrthosSpell3(Owner);
    } catch (const std::exception&) {
        return nullptr;
    }
    TOrthosSpell3& S = *Checker;
    S.SetName("SpellChecker");
    S.ConfigDictionaryDir.Clear();
    S.ConfigDictionaryDir.Add(ProgramFolder + "\\Dictionary");
    S.ConfigDefaultMain.Clear();
    for (const char* Dict : {"American.wdm", "FHTMLAdd.wdm", "KivraAdd.wdm"})
        S.ConfigDefaultMain.Add(Dict);
    S.ConfigUseMSWordCustom = true;
    S.ConfigDefaultUseMSWordCustom = true;
    S.WriteKeepDictionariesActive(true);
    TSpellOptions Defaults = S.ConfigDefaultOptions;
    Defaults |= SpellOptionBit(soNumbers) | SpellOptionBit(soHTML) | SpellOptionBit(soInternet) |
                SpellOptionBit(soRepeated);
    Defaults &= ~SpellOptionBit(soUpcase);
    S.ConfigDefaultOptions = Defaults;
    S.ConfigAvailableOptions =
        (Defaults & ~(SpellOptionBit(soLiveSpelling) | SpellOptionBit(soLiveCorrect))) |
        SpellOptionBit(soUpcase) | SpellOptionBit(soNumbers) | SpellOptionBit(soHTML) |
        SpellOptionBit(soInternet) | SpellOptionBit(soQuoted) | SpellOptionBit(soPrimaryOnly) |
        SpellOptionBit(soRepeated);
    S.PhoneticSuggestions = true;
    S.CommandsVisible = (S.CommandsVisible & ~SpellCommandBit(sdcHelp)) | SpellCommandBit(sdcAddedEdit) |
                        SpellCommandBit(sdcExcludedEdit) | SpellCommandBit(sdcInternalEdit);
    S.ConfigStorage = TConfigStorage::csRegistry;
    S.ConfigID = "%UserName%";
    S.ConfigRegistryKey = "Software\\Nortavia\\ZEL Orvalent Lite v2\\Dictionary";
    return Checker;
}

std::string CheckMemoSpelling(TOrthosSpell3* Checker, TCustomHSMemo* Memo, bool Selected, bool EndMessage) {
    if (!Checker || !Memo)
        return "there is no spell checker.";
    // A check is never stopped from here: its dialog's modal loop may be below us on the stack,
    // and would come back to a dialog and parser freed under it. The user finds the running one.
    if (ShowRunningSpellCheck(Checker))
        return {};
    Checker->DialogShowModal = true;
    Checker->DialogSelectionAvoid = saNone;
    Checker->EndMessage = EndMessage ? emAlways : emNever;
    // The checker frees the parser when the check ends, so it lives on the heap. The plain memo
    // adapter hands every character to the checker, so that its markup option decides what of a
    // tag is skipped: the whole tag with its attribute values when it is on, nothing when it is off.
    auto* Parser = new THSMemoParser;
    Parser->Initialize(Memo);
    try {
        Checker->CheckNewParser(Parser, Selected ? ctSelected : ctAll);
    } catch (const std::exception& E) {
        return E.what();
    }
    return {};
}

bool ShowRunningSpellCheck(TOrthosSpell3* Checker) {
    if (!Checker || !Checker->Checking())
        return false;
    Checker->BringDialogForward();
    return true;
}

bool SpellCheckCancelled(TOrthosSpell3* Checker) {
    return Checker && Checker->Cancelled();
}

void BindEditorSpellEvents(TOrthosSpell3* Checker,
                           std::function<void(const std::string& Text, bool Failed)> Report) {
    if (!Checker)
        return;
    Checker->OnGetString = [Checker](TObject*, TSpellLanguageString Id, std::string& Text) {
        if (Id == lsEndMessage)
            Text = Checker->Cancelled() ? "The spell check was cancelled." : "The spell check is complete.";
    };
    Checker->OnCompleteCheck = [Checker, Report](TObject*) {
        // Words added during the check are written at once, not only when the program ends.
        std::string Failed, Kept;
        auto KeptToo = [&](const std::string& Note) {
            if (!Note.empty() && Kept.find(Note) == std::string::npos)
                Kept += (Kept.empty() ? "" : " ") + Note;
        };
        try {
            KeptToo(Checker->Configuration().SaveConfiguration());
        } catch (const std::exception& E) {
            Failed += std::string("\nThe spelling configuration: ") + E.what();
        }
        auto Save = [&](TCustomDictionary* D) {
            if (!D)
                return;
            if (!D->Save())
                Failed += "\n" + D->GetFilename() + (D->LastError().empty() ? "" : ": " + D->LastError());
            KeptToo(D->LastKept());
        };
        Save(Checker->ActiveCustomDictionary());
        for (int I = 0; I < Checker->CustomDictionaryCount(); ++I)
            Save(Checker->CustomDictionary(I));
        if (!Report)
            return;
        if (!Failed.empty())
            Report("These could not be saved; their changes stay only until the program ends:" + Failed,
                   true);
        // What a save kept beside a file it wrote is told, as a save of a page tells it.
        if (!Kept.empty())
            Report(Kept, false);
    };
}

void SetUpSpellChecker(TOrthosSpell3* Checker) {
    if (Checker)
        Checker->Setup();
}

std::string StoreSpellCheckerSettings(TOrthosSpell3* Checker) {
    if (!Checker)
        return std::string();
    try {
        Checker->Configuration().SaveConfiguration();
        return std::string();
    } catch (const std::exception& E) {
        // Told inside a sentence of the caller's.
        return *E.what() ? WithoutClosingStop(E.what()) : "the settings' store refused the write";
    }
}
