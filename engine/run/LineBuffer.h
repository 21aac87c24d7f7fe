#pragma once
// Where output lines go. The run writes through this interface so the same writers fill a
// results object's line stores, a log entry or a test's buffer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/utils/LineSource.h"

namespace zel::run {

class LineSink {
public:
    virtual ~LineSink() = default;
    // Adds text as lines: "\n" splits it, one trailing "\n" is dropped; with continueLine the
    // next text added goes on the last line. 0 on success, negative on failure.
    virtual int addLine(const std::string& text, bool continueLine) = 0;
    // Adds the source's lines first..first + count - 1, each a line of its own (none holds
    // "\n"), as addLine does; a sink that keeps lines may keep the source instead of their text.
    virtual int addLines(const std::shared_ptr<const LineSource>& source, int32_t first, int32_t count);
    // Adds all the source's lines (as many as its count()); a sink may count them only when they
    // are first read, as long as nothing is added after them before.
    virtual int addCountedWhenRead(const std::shared_ptr<const LineSource>& source) {
        return addLines(source, 0, source->count());
    }
    virtual int32_t lineCount() const = 0;
};

// A plain list of lines with the same adding rules as the engine's file store.
class LineBuffer : public LineSink {
public:
    int addLine(const std::string& text, bool continueLine) override;
    int32_t lineCount() const override { return static_cast<int32_t>(lines_.size()); }
    const std::vector<std::string>& lines() const { return lines_; }
    std::string joined(const char* lineEnd = "\n") const;

private:
    std::vector<std::string> lines_;
    bool continuation_ = false;
};

} // namespace zel::run
