#include "controls/textmodel/RegExpr.h"

#include "framework/core/CodePage.h"
#include "framework/core/SysUtils.h"

// A compiled element: an atom, an anchor or a brace group, possibly repeated.
struct TRegExpr::Node {
    enum Kind : uint8_t { Literal, Any, Set, LineStart, LineEnd, Group };
    enum Repeat : uint8_t { Once, ZeroOrMore, OneOrMore };
    Kind kind = Literal;
    Repeat repeat = Once;
    char ch = 0;                // Literal: the character (upper-cased when the search ignores case)
    bool negated = false;       // Set
    std::bitset<256> set;       // Set
    std::vector<Node> children; // Group
};

// The pattern as a program for a backtracking machine whose pending choices live on the heap, so
// that neither a long line nor a group repeated many thousand times deepens the native stack.
struct TRegExpr::Op {
    enum Code : uint8_t {
        Atom,      // one character that `node` accepts
        Run,       // a repeated single character: the longest run first, `least` at the fewest
        LineStart, // "^"
        LineEnd,   // "$"
        Split,     // go on at `x`; when that fails, at `y` from the same place
        LoopStart, // an iteration of a repeated group begins (needs a character left); register `x`
        LoopEnd,   // an iteration ends: one that consumed nothing counts as no match
        Match
    };
    Code code = Match;
    const Node* node = nullptr;
    int32_t x = 0, y = 0;
    int32_t least = 0;
};

// A pending choice: where to go on, or a register to restore on the way back.
struct TRegExpr::Choice {
    enum Kind : uint8_t { Resume, ShorterRun, RestoreRegister };
    Kind kind = Resume;
    int32_t pc = 0;  // Resume, ShorterRun: where to go on; RestoreRegister: the register
    int32_t pos = 0; // Resume: the place; ShorterRun: where the run began; RestoreRegister: old value
    int32_t run = 0; // ShorterRun: the run's length to try next
};

namespace {

// A letter's other case is the program's code page's, as every command blind to case has it.
char UpperByte(char c) {
    static const std::array<char, 256>& upper = UpperBytesOf(ProgramCodePage);
    return upper[static_cast<unsigned char>(c)];
}
char LowerByte(char c) {
    static const std::array<char, 256>& lower = LowerBytesOf(ProgramCodePage);
    return lower[static_cast<unsigned char>(c)];
}

bool IsSetSpecial(char c) {
    switch (c) {
    case '$':
    case '\\':
    case '*':
    case '+':
    case '.':
    case '[':
    case ']':
    case '^':
    case '{':
    case '}':
    case '-':
        return true;
    default:
        return false;
    }
}

} // namespace

bool EmptyLineStr(const std::string& s) {
    return s == "^" || s == "$" || s == "^$";
}

TRegExpr::TRegExpr(const std::string& mask, bool caseSensitive)
    : FMask(mask), FCaseSensitive(caseSensitive), FRoot(std::make_unique<std::vector<Node>>()) {
    Compile();
    Emit(*FRoot);
    FProgram.push_back(Op{});
}

TRegExpr::~TRegExpr() = default;

void TRegExpr::InitRegStates(const std::string& mask) {
    TRegExpr fresh(mask, FCaseSensitive);
    FMask = std::move(fresh.FMask);
    // The program points into the node tree; both move together, so the nodes stay where they are.
    FRoot = std::move(fresh.FRoot);
    FProgram = std::move(fresh.FProgram);
    FRegisterCount = fresh.FRegisterCount;
    FStack.clear();
    FRegisters.clear();
    FLine = nullptr;
    FSteps = 0;
}

void TRegExpr::Compile() {
    const std::string& m = FMask;
    const int32_t n = static_cast<int32_t>(m.size());
    auto fail = [&](int32_t pos1) {
        throw ERegExprError(Format("%s is invalid mask at (%d)", m.c_str(), static_cast<int>(pos1)));
    };
    // Each level's sequence lives in the last node of the level below; only the top level grows,
    // so the pointers stay valid.
    std::vector<std::vector<Node>*> levels{FRoot.get()};
    // Whether the element just compiled may take a repeat (anchors and repeats may not).
    bool repeatable = false;

    int32_t i = 0;
    while (i < n) {
        const char c = m[static_cast<size_t>(i)];
        std::vector<Node>& seq = *levels.back();
        switch (c) {
        case '^':
        case '$': {
            Node a;
            a.kind = c == '^' ? Node::LineStart : Node::LineEnd;
            seq.push_back(std::move(a));
            repeatable = false;
            ++i;
            break;
        }
        case '.': {
            Node a;
            a.kind = Node::Any;
            seq.push_back(std::move(a));
            repeatable = true;
            ++i;
            break;
        }
        case '{': {
            Node g;
            g.kind = Node::Group;
            seq.push_back(std::move(g));
            levels.push_back(&seq.back().children);
            repeatable = false;
            ++i;
            break;
        }
        case '}':
            // A closing brace with no open group can never balance: report it where it stands.
            if (levels.size() == 1)
                fail(i + 1);
            levels.pop_back();
            repeatable = true;
            ++i;
            break;
        case '*':
        case '+':
            if (!repeatable || seq.empty())
                fail(i + 1);
            seq.back().repeat = c == '*' ? Node::ZeroOrMore : Node::OneOrMore;
            repeatable = false;
            ++i;
            break;
        case '\\': {
            if (i + 1 >= n)
                fail(i + 1);
            Node a;
            a.ch = FCaseSensitive ? m[static_cast<size_t>(i + 1)] : UpperByte(m[static_cast<size_t>(i + 1)]);
            seq.push_back(std::move(a));
            repeatable = true;
            i += 2;
            break;
        }
        case '[': {
            Node s;
            s.kind = Node::Set;
            int32_t j = i + 1;
            if (j < n && m[static_cast<size_t>(j)] == '^') {
                s.negated = true;
                ++j;
            }
            bool havePrev = false;
            unsigned char prev = 0;
            // Reads one set character at j (an escaped special character counts as itself).
            auto readChar = [&](int32_t& k) {
                if (m[static_cast<size_t>(k)] == '\\' && k + 1 < n &&
                    IsSetSpecial(m[static_cast<size_t>(k + 1)])) {
                    k += 2;
                    return static_cast<unsigned char>(m[static_cast<size_t>(k - 1)]);
                }
                ++k;
                return static_cast<unsigned char>(m[static_cast<size_t>(k - 1)]);
            };
            while (j < n && m[static_cast<size_t>(j)] != ']') {
                if (m[static_cast<size_t>(j)] == '-') {
                    if (!havePrev)
                        fail(j + 1);
                    if (j + 1 < n && m[static_cast<size_t>(j + 1)] != ']') {
                        int32_t k = j + 1;
                        const unsigned char hi = readChar(k);
                        for (unsigned v = prev; v <= hi; ++v)
                            s.set.set(v);
                        prev = hi;
                        j = k;
                        continue;
                    }
                    s.set.set('-');
                    prev = '-';
                    ++j;
                    continue;
                }
                prev = readChar(j);
                havePrev = true;
                s.set.set(prev);
            }
            if (j >= n)
                fail(n + 1);
            if (s.set.none())
                fail(j + 1);
            seq.push_back(std::move(s));
            repeatable = true;
            i = j + 1;
            break;
        }
        default: {
            Node a;
            a.ch = FCaseSensitive ? c : UpperByte(c);
            seq.push_back(std::move(a));
            repeatable = true;
            ++i;
            break;
        }
        }
    }
    if (levels.size() != 1)
        fail(n + 1);
}

void TRegExpr::TooComplex() const {
    throw ERegExprTooComplex(Format("%s is too complex to search", FMask.c_str()));
}

bool TRegExpr::AtomMatches(const Node& n, int32_t pos) const {
    const std::string& s = *FLine;
    if (pos >= static_cast<int32_t>(s.size()))
        return false;
    const char c = s[static_cast<size_t>(pos)];
    switch (n.kind) {
    case Node::Any:
        return true;
    case Node::Literal:
        return (FCaseSensitive ? c : UpperByte(c)) == n.ch;
    case Node::Set: {
        // Case-blind sets test both cases of the text's character, so that ranges keep every
        // character between their ends.
        bool in = n.set.test(static_cast<unsigned char>(c));
        if (!in && !FCaseSensitive)
            in = n.set.test(static_cast<unsigned char>(UpperByte(c))) ||
                 n.set.test(static_cast<unsigned char>(LowerByte(c)));
        return in != n.negated;
    }
    default:
        return false;
    }
}

void TRegExpr::Emit(const std::vector<Node>& seq) {
    for (const Node& n : seq) {
        Op op;
        op.node = &n;
        switch (n.kind) {
        case Node::LineStart:
            op.code = Op::LineStart;
            FProgram.push_back(op);
            continue;
        case Node::LineEnd:
            op.code = Op::LineEnd;
            FProgram.push_back(op);
            continue;
        case Node::Group:
            break;
        default:
            if (n.repeat == Node::Once) {
                op.code = Op::Atom;
            } else {
                op.code = Op::Run;
                op.least = n.repeat == Node::OneOrMore ? 1 : 0;
            }
            FProgram.push_back(op);
            continue;
        }
        if (n.repeat == Node::Once) {
            Emit(n.children);
            continue;
        }
        // A repeated group, greedy: another iteration is tried before what follows.
        const int32_t reg = FRegisterCount++;
        size_t skip = 0;
        if (n.repeat == Node::ZeroOrMore) {
            skip = FProgram.size();
            FProgram.push_back(Op{Op::Split, nullptr, int32_t(skip + 1), 0, 0});
        }
        const int32_t loop = int32_t(FProgram.size());
        FProgram.push_back(Op{Op::LoopStart, nullptr, reg, 0, 0});
        Emit(n.children);
        FProgram.push_back(Op{Op::LoopEnd, nullptr, reg, 0, 0});
        FProgram.push_back(Op{Op::Split, nullptr, loop, 0, 0});
        const int32_t after = int32_t(FProgram.size());
        FProgram.back().y = after;
        if (n.repeat == Node::ZeroOrMore)
            FProgram[skip].y = after;
    }
}

bool TRegExpr::MatchAt(const std::string& s, int32_t start, int32_t& end) {
    const int32_t size = static_cast<int32_t>(s.size());
    FLine = &s;
    FStack.clear();
    FRegisters.assign(size_t(FRegisterCount), -1);
    int32_t pc = 0, pos = start;
    for (;;) {
        if (++FSteps > kStepLimit)
            TooComplex();
        const Op& op = FProgram[size_t(pc)];
        bool ok = true;
        switch (op.code) {
        case Op::Atom:
            ok = AtomMatches(*op.node, pos);
            if (ok) {
                ++pos;
                ++pc;
            }
            break;
        case Op::Run: {
            int32_t run = 0;
            while (AtomMatches(*op.node, pos + run))
                ++run;
            ok = run >= op.least;
            if (ok) {
                if (run > op.least)
                    FStack.push_back(Choice{Choice::ShorterRun, pc + 1, pos, run - 1});
                pos += run;
                ++pc;
            }
            break;
        }
        case Op::LineStart:
            ok = pos == 0;
            ++pc;
            break;
        case Op::LineEnd:
            ok = pos == size;
            ++pc;
            break;
        case Op::Split:
            FStack.push_back(Choice{Choice::Resume, op.y, pos, 0});
            pc = op.x;
            break;
        case Op::LoopStart:
            ok = pos < size;
            if (ok) {
                int32_t& r = FRegisters[size_t(op.x)];
                FStack.push_back(Choice{Choice::RestoreRegister, op.x, r, 0});
                r = pos;
                ++pc;
            }
            break;
        case Op::LoopEnd:
            ok = pos != FRegisters[size_t(op.x)];
            ++pc;
            break;
        case Op::Match:
            FLine = nullptr;
            end = pos;
            return true;
        }
        if (ok)
            continue;
        // Back to the latest choice still open.
        for (;;) {
            if (FStack.empty()) {
                FLine = nullptr;
                return false;
            }
            const Choice c = FStack.back();
            FStack.pop_back();
            if (c.kind == Choice::RestoreRegister) {
                FRegisters[size_t(c.pc)] = c.pos;
                continue;
            }
            pc = c.pc;
            pos = c.pos;
            if (c.kind == Choice::ShorterRun) {
                pos += c.run;
                if (c.run > FProgram[size_t(c.pc - 1)].least)
                    FStack.push_back(Choice{Choice::ShorterRun, c.pc, c.pos, c.run - 1});
            }
            break;
        }
    }
}

bool TRegExpr::FindRegExpr(const std::string& s, int32_t& pos, int32_t& len, bool forward) {
    len = 0;
    FSteps = 0;
    const int32_t n = static_cast<int32_t>(s.size());
    if (pos > n)
        pos = n;
    if (n == 0) {
        if (EmptyLineStr(FMask)) {
            pos = 1;
            return true;
        }
        pos = 0;
        return false;
    }
    int32_t end = 0;
    if (forward) {
        for (int32_t start = pos < 1 ? 1 : pos; start <= n; ++start)
            if (MatchAt(s, start - 1, end)) {
                pos = start;
                len = end;
                return true;
            }
    } else {
        for (int32_t start = pos; start >= 1; --start)
            if (MatchAt(s, start - 1, end)) {
                pos = start;
                len = end;
                return true;
            }
    }
    pos = 0;
    len = 0;
    return false;
}

bool TRegExpr::Find(const std::string& s, int32_t& pos, int32_t& len, bool forward) {
    const int32_t n = static_cast<int32_t>(s.size());
    if (FMask == "$" && (forward || pos == n)) {
        pos = n + 1;
        len = 0;
        return true;
    }
    int32_t end = 0;
    if (!FindRegExpr(s, pos, end, forward)) {
        len = 0;
        return false;
    }
    len = end - (pos - 1);
    if (len < 0)
        len = 0;
    return true;
}
