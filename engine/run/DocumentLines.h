#pragma once
// The lines of the document a run reads. The job runner lets the run read the job's own line
// store in place (a large document is not copied again), and the run's results keep them for the
// output's listing of the document; tests hand over lines of their own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/utils/FileStore.h"

namespace zel::run {

class DocumentLines {
public:
    DocumentLines() = default;
    DocumentLines(std::vector<std::string> lines) { *this = std::move(lines); } // NOLINT: tests pass lines
    DocumentLines(const DocumentLines&) = delete;
    DocumentLines& operator=(const DocumentLines&) = delete;
    DocumentLines(DocumentLines&&) = default;
    DocumentLines& operator=(DocumentLines&&) = default;

    DocumentLines& operator=(std::vector<std::string> lines);
    // Reads the store's lines where they stand (the lines it holds now; its file's details are
    // read from the store, which must outlive the run).
    void refer(FileStore& store);

    size_t size() const { return shared_ ? storeLines_ : owned_.size(); }
    // Where the store's file held NUL characters (blanks in the lines); none for lines of one's own.
    const std::vector<FileStore::Position>& nulCharacters() const;
    bool empty() const { return size() == 0; }
    // The lines were read from a file (not handed over one by one).
    bool readFromFile() const { return store_ && store_->property(FileStore::FileSize) >= 0; }
    // The code page the store's file of a Unicode form was decoded into; 0 where the lines are the
    // bytes as they came.
    uint32_t heldPage() const { return store_ ? store_->heldPage() : 0; }
    // A view that stays valid while the lines are kept.
    std::string_view operator[](size_t i) const;
    // The store's lines as the run read them, for a reader that keeps them; none for lines of
    // one's own.
    const std::shared_ptr<const FileStore::Lines>& shared() const { return shared_; }
    // How many characters were read to find the lengths of lines asked for: a measure of the
    // work that a reader's way of asking costs.
    uint64_t charactersMeasured() const { return measured_; }

private:
    std::vector<std::string> owned_;
    const FileStore* store_ = nullptr;
    std::shared_ptr<const FileStore::Lines> shared_;
    size_t storeLines_ = 0;
    // The line asked for last, and its length.
    mutable size_t lastIndex_ = SIZE_MAX;
    mutable const char* lastText_ = "";
    mutable size_t lastLength_ = 0;
    mutable uint64_t measured_ = 0;
    mutable std::string scratch_;
};

// Size in bytes of a document given as lines: every line with one line end.
int64_t documentByteSize(const DocumentLines& lines);

} // namespace zel::run
