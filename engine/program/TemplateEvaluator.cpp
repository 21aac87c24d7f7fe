#include "engine/program/TemplateEvaluator.h"

#include "engine/program/Tokenizer.h"
#include "framework/core/DiskFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Joins b to a, locations included when both carry them.
void appendValue(StrStoreEx& a, const StrStoreEx& b) {
    if (a.getStringLength() == 0 && b.hasLocations()) {
        a = b;
    } else if (a.hasLocations() && b.hasLocations()) {
        a << b;
    } else {
        a.append(b);
    }
}

void recordf(ErrorStore& errors, int32_t number, const char* format, const char* argument) {
    errors.setf(number, format, argument);
}

// FileContents() calls inside the name of a file: a file may name the file to read, a few levels
// deep; a document that nests them past any sensible depth gets an error, not an exhausted stack.
constexpr int32_t kMaxNesting = 32;

StrStoreEx evaluateTerm(Interpreter& context, StrStoreEx& source, ErrorStore& errors, int32_t depth);

StrStoreEx fileContents(Interpreter& context, StrStoreEx& source, ErrorStore& errors, int32_t depth) {
    StrStoreEx empty;
    if (depth >= kMaxNesting) {
        errors.setfii(TEMPLATE_NESTED_TOO_DEEPLY, "FileContents() nested more than %d deep", kMaxNesting);
        return empty;
    }
    auto addSuffix = [&] {
        std::string text = std::string(errors.text().getString()) + " for FileContents()";
        const int32_t number = errors.number();
        errors.clear();
        errors.set(number, text.c_str());
    };
    if (!expectOpenParenthesis(source, errors)) {
        addSuffix();
        return empty;
    }
    StrStoreEx name = evaluateTerm(context, source, errors, depth + 1);
    if (errors.number() != 0)
        return empty;
    if (!expectCloseParenthesis(source, errors)) {
        addSuffix();
        return empty;
    }
    std::string refusal;
    FILE* f = OpenDiskFileStream(name.getString(), refusal);
    if (!f) {
        errors.setf(TEMPLATE_CANNOT_OPEN, "cannot open file \"%s\" for reading%s%s", name.getString(),
                    refusal.empty() ? "" : ": ", refusal.c_str());
        return empty;
    }
    StrStoreEx value;
    std::vector<char> buffer(65536); // not on the stack, which the calls nested above share
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
        value.append(buffer.data(), static_cast<int32_t>(n));
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        recordf(errors, TEMPLATE_CANNOT_READ, "cannot read file \"%s\"", name.getString());
        return empty;
    }
    return value;
}

// One literal or function call.
StrStoreEx evaluateOne(Interpreter& context, StrStoreEx& source, ErrorStore& errors, int32_t depth) {
    StrStoreEx value;
    Token token;
    nextToken(token, source, errors);
    if (errors.number() != 0)
        return value;
    if (token.type == TokenType::String) {
        value = token.text;
        value.decodeBackslashEscapes();
    } else if (token.type == TokenType::Identifier && token.text.equals("FileContents")) {
        value = fileContents(context, source, errors, depth);
    } else {
        recordf(errors, TEMPLATE_UNKNOWN_FUNCTION, "unknown function name \"%s\"", token.text.getString());
    }
    return value;
}

// The terms joined by "+" are read one after another: a line of many terms needs no deeper stack
// than a line of one.
StrStoreEx evaluateTerm(Interpreter& context, StrStoreEx& source, ErrorStore& errors, int32_t depth) {
    if (errors.number() != 0)
        return StrStoreEx();
    StrStoreEx value = evaluateOne(context, source, errors, depth);
    while (errors.number() == 0 && !atSourceEnd(source)) {
        Token token;
        nextToken(token, source, errors);
        if (errors.number() != 0)
            break;
        if (!token.is("+")) {
            source.putBack();
            break;
        }
        StrStoreEx next = evaluateOne(context, source, errors, depth);
        if (errors.number() == 0)
            appendValue(value, next);
    }
    if (errors.number() != 0)
        return StrStoreEx();
    return value;
}

} // namespace

StrStoreEx evaluateTemplateTerm(Interpreter& context, StrStoreEx& source, ErrorStore& errors) {
    return evaluateTerm(context, source, errors, 0);
}

StrStoreEx evaluateTemplateLine(Interpreter& context, const StrStoreEx& line, ErrorStore& errors) {
    if (errors.number() != 0)
        return StrStoreEx();
    const char* s = line.getString();
    int32_t start = 0, end = line.getStringLength();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (start < end && space(s[start]))
        ++start;
    while (end > start && space(s[end - 1]))
        --end;
    StrStoreEx source = line.hasLocations() && end > start ? line.getStringWithLoc(start, end - 1)
                                                           : line.slice(start, end - start);
    source.setReadPosition(0);
    StrStoreEx value = evaluateTemplateTerm(context, source, errors);
    if (errors.number() == 0 && !atSourceEnd(source))
        errors.set(TEMPLATE_TRAILING_TEXT, "unrecognized text at end of line");
    if (errors.number() != 0)
        return StrStoreEx();
    return value;
}
