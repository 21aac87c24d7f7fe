// Feeds mutated HTTP replies to the HTTP client over a real loopback connection and reports crashes,
// exceptions that are not the client's own, requests that do not end, and wrong results: a success
// must be a whole, well-formed reply whose body is exactly what the reply carried, and a failure must
// say so without passing for a server's answer.
//
//   fuzz_http <seed folder> <case folder> [seconds] [seed]
//   fuzz_http --replay <case file>...
//
// The seeds are real replies of stock servers recorded on loopback (record-seeds.py). A server thread
// of this program plays each case to the client, cut into pieces at places that follow from its bytes,
// so that a kept case replays the same way. The client reaches it as its proxy, so no name in a reply
// is ever looked up. Every failure is cut down to a small case and written into the case folder.
#include <winsock2.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "bench/FuzzFiles.h"
#include "bench/FuzzMutate.h"
#include "net/HttpClient.h"

namespace {

constexpr int32_t MaxTime = 3000;
constexpr int64_t MaxBody = 256 * 1024;
constexpr int32_t MaxHeader = 16 * 1024;

// Plays the current case to every connection: reads the request, sends the reply in pieces, closes.
class ReplyServer {
public:
    bool Start() {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
            return false;
        FListener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int len = sizeof a;
        if (FListener == INVALID_SOCKET || bind(FListener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(FListener, 8) != 0 || getsockname(FListener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return false;
        FPort = ntohs(a.sin_port);
        FThread = std::thread([this] { Run(); });
        return true;
    }
    void Stop() {
        FStop = true;
        closesocket(FListener);
        if (FThread.joinable())
            FThread.join();
    }
    int Port() const { return FPort; }
    void SetReply(const std::string& reply) {
        std::lock_guard<std::mutex> hold(FLock);
        FReply = reply;
    }

private:
    void Run() {
        while (!FStop) {
            SOCKET c = accept(FListener, nullptr, nullptr);
            if (c == INVALID_SOCKET)
                continue;
            Serve(c);
            closesocket(c);
        }
    }
    void Serve(SOCKET c) {
        DWORD wait = 2000;
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const int n = recv(c, buf, sizeof buf, 0);
            if (n <= 0)
                return;
            request.append(buf, static_cast<size_t>(n));
        }
        std::string reply;
        {
            std::lock_guard<std::mutex> hold(FLock);
            reply = FReply;
        }
        // Up to three cuts, chosen by the bytes themselves.
        uint32_t h = 2166136261u;
        for (unsigned char ch : reply)
            h = (h ^ ch) * 16777619u;
        std::vector<size_t> cuts;
        for (int i = 0; i < static_cast<int>(h % 4) && !reply.empty(); ++i) {
            h = h * 1103515245u + 12345u;
            cuts.push_back((h >> 8) % reply.size());
        }
        std::sort(cuts.begin(), cuts.end());
        size_t at = 0;
        for (size_t cut : cuts) {
            if (cut > at && !SendAll(c, reply.substr(at, cut - at)))
                return;
            at = std::max(at, cut);
            Sleep(2);
        }
        SendAll(c, reply.substr(at));
        shutdown(c, SD_SEND);
    }
    static bool SendAll(SOCKET c, const std::string& s) {
        for (size_t at = 0; at < s.size();) {
            const int n = send(c, s.data() + at, static_cast<int>(s.size() - at), 0);
            if (n <= 0)
                return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }

    SOCKET FListener = INVALID_SOCKET;
    int FPort = 0;
    std::thread FThread;
    std::atomic<bool> FStop{false};
    std::mutex FLock;
    std::string FReply;
};

ReplyServer gServer;
long gAccepted = 0; // cases the client took as a whole reply: the share the body oracle sees

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string TrimBlanks(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ')
        ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ')
        --b;
    return s.substr(a, b - a);
}

// What a reply must give, read by rules of its own rather than the client's code.
struct Expected {
    bool headerless = false;
    bool headerEnded = false;
    int status = -1;
    size_t bodyStart = 0;
    bool chunked = false;
    bool location = false;
    std::vector<std::string> lengths; // every Content-Length value of the final header
};

Expected Read(const std::string& reply) {
    Expected e;
    size_t at = 0;
    bool first = true;
    while (at < reply.size()) {
        const size_t lf = reply.find('\n', at);
        if (lf == std::string::npos)
            break;
        std::string line = reply.substr(at, lf - at);
        at = lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first && Lower(line.substr(0, 6)) == "<html>") {
            e.headerless = true;
            return e;
        }
        first = false;
        if (line.empty()) {
            if (e.status >= 100 && e.status < 200) { // an interim answer: the real one follows
                e = Expected();
                continue;
            }
            e.headerEnded = true;
            e.bodyStart = at;
            return e;
        }
        if (line.rfind("HTTP/1.0 ", 0) == 0 || line.rfind("HTTP/1.1 ", 0) == 0) {
            e.status = std::atoi(line.substr(9, 3).c_str());
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = Lower(line.substr(0, colon));
        const std::string value = TrimBlanks(line.substr(colon + 1));
        if (name == "transfer-encoding" && Lower(value).find("chunked") != std::string::npos)
            e.chunked = true;
        else if (name == "content-length")
            e.lengths.push_back(value);
        else if (name == "location")
            e.location = true;
    }
    return e;
}

// The body a chunked reply carries; false when it does not end with its last chunk.
bool Dechunk(const std::string& raw, std::string& body) {
    size_t at = 0;
    auto nextLine = [&](std::string& line) {
        const size_t lf = raw.find('\n', at);
        if (lf == std::string::npos)
            return false;
        line = raw.substr(at, lf - at);
        at = lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    };
    for (;;) {
        std::string line;
        if (!nextLine(line))
            return false;
        const std::string hex = TrimBlanks(line.substr(0, line.find(';')));
        if (hex.empty() || hex.size() > 8 ||
            hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        const size_t size = std::stoul(hex, nullptr, 16);
        if (size == 0) {
            while (nextLine(line))
                if (line.empty())
                    return true;
            return false;
        }
        if (raw.size() - at < size)
            return false;
        body += raw.substr(at, size);
        at += size;
        if (!nextLine(line) || !line.empty())
            return false;
    }
}

std::string Describe(const THttpClient& h) {
    return " (status " + std::to_string(h.StatusCode()) + ", error " + std::to_string(h.RequestError()) +
           ", " + h.ReasonPhrase().substr(0, 60) + ")";
}

// Empty when the case passes, else what went wrong.
std::string check(const std::string& reply) {
    gServer.SetReply(reply);
    THttpClient h(nullptr);
    h.Proxy = "127.0.0.1:" + std::to_string(gServer.Port());
    h.URL = "http://fuzz.invalid/dir/page.html";
    h.Timeout = 1500;
    h.MaxTime = MaxTime;
    h.MaxRedirects = 2;
    h.MaxBodySize = MaxBody;
    h.MaxHeaderSize = MaxHeader;
    TMemoryStream stream;
    h.ReceiveStream = &stream;
    bool raised = false;
    uint16_t code = 0, raisedError = 0;
    const DWORD start = GetTickCount();
    try {
        h.Get();
    } catch (const EHttpException& e) {
        raised = true;
        code = e.ErrorCode;
        raisedError = e.RequestError;
    } catch (const std::exception& e) {
        return std::string("foreign exception: ") + typeid(e).name() + ": " + e.what();
    }
    const DWORD ms = GetTickCount() - start;
    const std::string body(stream.Memory(), static_cast<size_t>(stream.Size()));

    if (h.State() != httpReady)
        return "the request did not end";
    if (ms > static_cast<DWORD>(MaxTime) + 1500)
        return "the request outlived its time limit";
    if (static_cast<int64_t>(body.size()) > MaxBody)
        return "the body outgrew its limit";
    if (h.ReceivedCount() != static_cast<int64_t>(body.size()))
        return "the count of body bytes is wrong";
    if (h.ReceivedHeader()->Text().size() > static_cast<size_t>(MaxHeader) + 16384)
        return "the header outgrew its limit";

    const int32_t status = h.StatusCode();
    const uint16_t error = h.RequestError();
    if (raised != (error != 0 || status >= 400))
        return "raised and failed disagree" + Describe(h);
    if (raised) {
        if (code != (status ? status : error) || raisedError != error)
            return "the exception's codes differ from the client's" + Describe(h);
        if (error != 0 && status != 0)
            return "a failure passed for a server's status" + Describe(h);
        if (error != 0 && h.ReasonPhrase().empty())
            return "a failure without a text" + Describe(h);
        if (error == 0 && reply.find("HTTP/1.") == std::string::npos)
            return "a status no server sent" + Describe(h);
        return "";
    }

    // A success: the reply must be whole and well-formed, and the body exactly what it carried.
    const Expected x = Read(reply);
    if (x.headerless) {
        if (status != 0)
            return "a reply without a header has a status" + Describe(h);
        if (body != reply)
            return "the body of a reply without a header differs";
        ++gAccepted;
        return "";
    }
    if (!x.headerEnded)
        return "success without a whole header" + Describe(h);
    if (status != x.status)
        return "the status differs from the reply's" + Describe(h);
    if (status < 200 || status >= 400)
        return "success with a status that is no answer" + Describe(h);
    if (x.location)
        return "a redirect passed for the answer" + Describe(h);
    std::string want;
    const std::string raw = reply.substr(x.bodyStart);
    if (status == 204 || status == 304) {
        want.clear();
    } else if (x.chunked) {
        if (!Dechunk(raw, want))
            return "a chunked body that does not end was taken whole" + Describe(h);
    } else if (!x.lengths.empty()) {
        for (const std::string& v : x.lengths)
            if (v != x.lengths.front())
                return "Content-Length values that disagree were accepted" + Describe(h);
        char* end = nullptr;
        const long long n = std::strtoll(x.lengths.front().c_str(), &end, 10);
        if (*end || n < 0)
            return "a malformed Content-Length was accepted" + Describe(h);
        if (raw.size() < static_cast<size_t>(n))
            return "a body shorter than its Content-Length was taken whole" + Describe(h);
        want = raw.substr(0, static_cast<size_t>(n));
    } else {
        want = raw;
    }
    if (body != want)
        return "the body differs from the reply's" + Describe(h);
    ++gAccepted;
    return "";
}

const std::string Tokens[] = {"\r\n",
                              "\n",
                              "\r\n\r\n",
                              ":",
                              " ",
                              "Content-Length: 0\r\n",
                              "Content-Length: 5\r\n",
                              "Content-Length: 99999\r\n",
                              "Content-Length: -1\r\n",
                              "Transfer-Encoding: chunked\r\n",
                              "Location: /next\r\n",
                              "Location: http://other.invalid:81/x\r\n",
                              "HTTP/1.1 100 Continue\r\n\r\n",
                              "HTTP/1.0 200 OK\r\n",
                              "HTTP/1.1 304 Not Modified\r\n",
                              "0\r\n\r\n",
                              "ffffffff\r\n",
                              "5;x=y\r\nhello\r\n",
                              "<HTML>",
                              std::string(1, '\0'),
                              "\xff"};

std::string mutate(std::string s, std::mt19937& rng) {
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    const int rounds = 1 + int(rng() % 4);
    for (int r = 0; r < rounds; ++r) {
        const unsigned op = rng() % 6;
        switch (op) {
        case 1: { // an HTTP token at a random place, most often in the header
            const size_t end = s.find("\r\n\r\n");
            const size_t head = end == std::string::npos ? s.size() : end + 4;
            const size_t at = rng() % 4 ? pick(head + 1) : pick(s.size() + 1);
            s.insert(at, Tokens[pick(sizeof Tokens / sizeof Tokens[0])]);
            break;
        }
        default:
            mutateBytes(s, op, rng);
        }
    }
    return s;
}

// The kind of a failure without the details that change as the case shrinks.
std::string kind(const std::string& failure) {
    return failure.substr(0, failure.find(" ("));
}

// Cuts a failing case down while it keeps failing the same way.
std::string shrink(const std::string& data, const std::string& failure) {
    return shrinkWhile(data,
                       [&](const std::string& smaller) { return kind(check(smaller)) == kind(failure); });
}

std::string gCaseFolder;
std::string gCurrent;

LONG WINAPI onCrash(EXCEPTION_POINTERS*) {
    writeFile(gCaseFolder + "\\crash.reply", gCurrent);
    std::fprintf(stderr, "crash: case written to %s\\crash.reply\n", gCaseFolder.c_str());
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int argc, char** argv) {
    if (!gServer.Start()) {
        std::fprintf(stderr, "the loopback server did not start\n");
        return 2;
    }
    const FuzzArguments args(argc, argv, "fuzz_http", true, 60);
    int result = 0;
    if (args.mode == "--replay") {
        result =
            replayKeptCases(argc, argv, 2, [](const std::string& name) { return check(readFile(name)); });
    } else if (args.usageError) {
        result = args.usageError;
    } else {
        gCaseFolder = args.caseFolder;
        std::mt19937 rng(args.seed);
        SetUnhandledExceptionFilter(onCrash);
        const std::vector<SeedFile> files = seedFilesIn(args.seedFolder);
        std::vector<std::string> corpus;
        for (const SeedFile& f : files)
            corpus.push_back(f.bytes);
        if (corpus.empty()) {
            std::fprintf(stderr, "no seeds in %s\n", args.seedFolder.c_str());
            result = 2;
        } else if (!seedsPass(
                       corpus.size(), [&](size_t i) { return check(corpus[i]); },
                       [&](size_t i) { return files[i].name; })) {
            result = 1;
        }
        const auto end = args.end();
        long runs = 0, found = 0;
        std::set<std::string> kinds; // one case of each kind is enough to look at
        while (result == 0 && std::chrono::steady_clock::now() < end) {
            gCurrent = mutate(corpus[rng() % corpus.size()], rng);
            const std::string failure = check(gCurrent);
            ++runs;
            if (failure.empty() || !kinds.insert(kind(failure)).second)
                continue;
            const std::string small = shrink(gCurrent, failure);
            const std::string name = gCaseFolder + "\\case" + std::to_string(++found) + ".reply";
            writeFile(name, small);
            std::printf("%s (%zu bytes): %s\n", name.c_str(), small.size(), failure.c_str());
            std::fflush(stdout);
            if (found >= 10)
                break;
        }
        if (result == 0) {
            std::printf("%ld runs (%ld taken as whole replies), %ld failures\n", runs, gAccepted, found);
            result = found == 0 ? 0 : 1;
        }
    }
    gServer.Stop();
    return result;
}
