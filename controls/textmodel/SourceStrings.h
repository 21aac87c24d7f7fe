#pragma once
// Views of a text source's text as string lists: the whole text and the selection.

#include <cstdint>
#include <string>

#include "framework/core/Streams.h"
#include "framework/core/Strings.h"

class TCustomMemoSource;

// The text of a source as a string list: a view, not a copy. Changes made through it cannot be
// undone (each clears undo and redo).
class TExternalStrings : public TStrings {
public:
    explicit TExternalStrings(TCustomMemoSource& source) : FSource(source) {}
    // Display text of a line (tabs expanded).
    std::string Get(int index) const override;
    int GetCount() const override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Put(int index, const std::string& s) override;
    // Stored lines (tabs kept) joined by CR LF, no final line end.
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    std::string GetTextStr() const { return GetText(); }
    void SetTextStr(const std::string& text) { SetText(text); }
    void Clear() override;
    void Delete(int index) override;
    void Insert(int index, const std::string& s) override;
    void Exchange(int, int) override {}
    void Assign(TPersistent* source) override;
    // Writes the stored lines with the source's line ends (see TCustomMemoSource::SaveToString).
    std::string SaveToString() const;
    void SaveToStream(TStream& stream) const override;

protected:
    void SetUpdateState(bool updating) override;

private:
    TCustomMemoSource& FSource;
};

// The selected text as a list of lines: a view, not a copy.
class TSelectionStrings : public TStrings {
public:
    explicit TSelectionStrings(TCustomMemoSource& source) : FSource(source) {}
    int GetCount() const override;
    std::string Get(int index) const override;
    // The stored colour bytes of the same cut.
    std::string GetColorData(int32_t index) const;
    // Where line `index` of the selection lies in its stored line: from stored character From up
    // to To. A column block's part may reach past the line's end (its cut is padded with blanks
    // there); the rest of a line that the block runs through has To at the line's end.
    struct TPart {
        int32_t Line = 0, From = 0, To = 0;
        bool Padded = false;
    };
    TPart Part(int32_t index) const;
    // Deletes the block from the source; the selection cannot be changed line by line.
    void Clear() override;
    void Delete(int) override {}
    void Insert(int, const std::string&) override {}
    void Exchange(int, int) override {}

private:
    std::string Cut(int32_t index, bool colours) const;
    TCustomMemoSource& FSource;
};
