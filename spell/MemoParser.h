#pragma once
// Text sources over the code editor: THSMemoParser walks a memo view's text model (X counts
// from 1 within a line, 0 is the place before the first character; each line is seen with CR LF),
// and THSMemoHTMLParser also steps over tag and attribute-name characters. The checker reads
// code-page characters: a text held as UTF-8 is seen as such (TCodePageLine), one X a character.

#include <optional>
#include <string>

#include "controls/textmodel/TextEncoding.h"
#include "spell/ParserInterfaces.h"

class TCustomHSMemo;
class TCustomMemoSource;

class THSMemoParser : public TControlParser {
public:
    ~THSMemoParser() override;
    // Target is the memo view (TCustomHSMemo*).
    void Initialize(void* Target) override;
    char GetChar() override;
    std::string GetLine() override;
    bool MoveNext() override;
    bool MovePrevious() override;
    void SetPosition(int X, int Y, TPositionType Kind) override;
    void GetPosition(int& X, int& Y) override;
    // Selects the Length characters before the position in the text model.
    void SelectWord(int Length) override;
    // One undo step of the editor takes the replacement back.
    void ReplaceWord(const std::string& Text, int State) override;
    void IgnoreWord(int State) override;
    void CenterSelection() override;
    void GetCursorPosition(int& X, int& Y) override;
    void GetSelectionPosition(int& X1, int& Y1, int& X2, int& Y2) override;
    void GetControlScreenPosition(RECT& R) override;
    void GetSelectionScreenPosition(RECT& R) override;
    void UndoLast(int, int, int&) override {}
    // Each change of a check is one undo step of the text model, together with the check's caret
    // moves that follow it (those before the first change are a step of their own): one undo
    // after a check takes back its last change, the next one the change before. Blocks still open
    // when the parser is rebound or freed are closed.
    void BeginCheck() override;
    void EndCheck() override;

protected:
    virtual bool EnsureLineCurrent();
    // The text model's column of a place between the checker's characters of a line, and back.
    int ToSource(int Column, int Line) const;
    int ToChecker(int Column, int Line) const;
    TCustomHSMemo* FMemo = nullptr;
    int FColumn = 0, FLine = 0;

private:
    // The line as the checker sees it, made once while the line stays the same.
    const TCodePageLine& LineView(int Line) const;
    void CloseCheckBlocks();
    void UndoSourceFreed(TObject* Source);
    // The selection (or the caret) in the text model's own columns.
    void SourceSelection(int& X1, int& Y1, int& X2, int& Y2) const;
    TCustomMemoSource* FUndoSource = nullptr;
    int FCheckDepth = 0;
    int FEndColumn = 0, FEndLine = 0;
    bool FEndSet = false;
    std::string FHeld;
    int FHeldLine = -1;
    int FHeldLength = 0;
    int FLineCount = 0;
    bool FReload = true;
    mutable std::optional<TCodePageLine> FView;
    // The line FView shows; -1 once the text may have changed.
    mutable int FViewLine = -1;
};

class THSMemoHTMLParser : public THSMemoParser {
public:
    bool MoveNext() override;

private:
    bool NextIsMarkup();
};
