#include "engine/run/DocumentLines.h"

#include <cstring>

#include "engine/utils/FileStore.h"

namespace zel::run {

DocumentLines& DocumentLines::operator=(std::vector<std::string> lines) {
    owned_ = std::move(lines);
    store_ = nullptr;
    shared_.reset();
    storeLines_ = 0;
    lastIndex_ = SIZE_MAX;
    return *this;
}

void DocumentLines::refer(FileStore& store) {
    owned_.clear();
    store_ = &store;
    shared_ = store.share();
    const int32_t count = store.lineCount();
    storeLines_ = static_cast<size_t>(count);
    lastIndex_ = SIZE_MAX;
    // The store is left on its last line, as when the run read every line up front.
    if (count > 0)
        store.lineNoMove(count - 1);
}

std::string_view DocumentLines::operator[](size_t i) const {
    if (!shared_)
        return owned_[i];
    // A line's length is taken once for as long as it is the line asked for: the writers ask
    // for a message's line once for every message, and on a long line with many messages a
    // length taken each time would cost their number times the line's length.
    if (i != lastIndex_) {
        const char* line = shared_->at(static_cast<int32_t>(i), scratch_);
        lastText_ = line ? line : "";
        lastLength_ = std::strlen(lastText_);
        lastIndex_ = i;
        measured_ += lastLength_;
    }
    return std::string_view(lastText_, lastLength_);
}

const std::vector<FileStore::Position>& DocumentLines::nulCharacters() const {
    static const std::vector<FileStore::Position> none;
    return store_ ? store_->nulCharacters() : none;
}

int64_t documentByteSize(const DocumentLines& lines) {
    // A store of kept lines counts its characters as they come: no walk over the document.
    if (const auto& shared = lines.shared(); shared && static_cast<size_t>(shared->count()) == lines.size())
        if (const int64_t characters = shared->characters(); characters >= 0)
            return characters + static_cast<int64_t>(lines.size());
    int64_t size = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        size += static_cast<int64_t>(lines[i].size()) + 1;
    return size;
}

} // namespace zel::run
