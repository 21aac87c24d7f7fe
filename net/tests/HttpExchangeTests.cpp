// The HTTP client against real peers on loopback: the stock Python server over real files, the
// scripted server for what a stock one never does, directly and through SOCKS servers.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PeerSupport.h"

namespace {

std::string Url(int port, const std::string& path, const std::string& host = "127.0.0.1") {
    return "http://" + host + ":" + std::to_string(port) + path;
}

std::string SplitBody() {
    std::string s;
    char line[64];
    for (int i = 0; i < 200; ++i) {
        snprintf(line, sizeof(line), "line %04d of a reply sent in small pieces\r\n", i);
        s += line;
    }
    return s;
}

// Ok: the body came whole, with the server's status (0 for a reply without a status line).
// ServerError: the server answered with a status of 400 or more. Unreached: the host could not be
// looked up or connected to, reported as status 404 with RequestError set. Failed: the exchange
// failed otherwise, reported with no status at all.
enum Outcome { Ok, ServerError, Unreached, Failed };

struct Exchange {
    const char* name;
    std::string url;
    Outcome outcome;
    int32_t status;        // expected StatusCode
    std::string body;      // expected body byte for byte (Ok only)
    uint16_t requestError; // expected RequestError (failures only; 0 = any non-zero)
    THttpRequest method = httpGET;
    std::string reason = ""; // what the reason must begin with (failures; empty = anything)
};

void RunTable(THttpClient& h, const std::vector<Exchange>& table) {
    for (const auto& x : table) {
        SCOPED_TRACE(x.name);
        FetchResult r = Fetch(h, x.url, x.method);
        EXPECT_EQ(r.StateAfter, httpReady);
        switch (x.outcome) {
        case Ok:
            EXPECT_FALSE(r.Raised) << r.Reason;
            EXPECT_EQ(r.RequestError, 0) << r.Reason;
            EXPECT_EQ(r.Status, x.status);
            EXPECT_EQ(r.Body.size(), x.body.size());
            EXPECT_TRUE(r.Body == x.body) << "body differs";
            break;
        case ServerError:
            EXPECT_TRUE(r.Raised);
            EXPECT_EQ(r.RaisedCode, x.status);
            EXPECT_EQ(r.Status, x.status);
            EXPECT_EQ(r.RequestError, 0) << r.Reason;
            EXPECT_EQ(r.RaisedRequestError, 0);
            break;
        case Unreached:
        case Failed:
            EXPECT_TRUE(r.Raised) << "a failure was reported as success";
            EXPECT_NE(r.RequestError, 0) << r.Reason;
            EXPECT_EQ(r.RaisedRequestError, r.RequestError);
            if (x.requestError) {
                EXPECT_EQ(r.RequestError, x.requestError) << r.Reason;
            }
            EXPECT_FALSE(r.Reason.empty());
            EXPECT_EQ(r.Reason.rfind(x.reason, 0), 0u) << r.Reason;
            if (x.outcome == Unreached) {
                EXPECT_EQ(r.Status, 404) << r.Reason;
                EXPECT_EQ(r.RaisedCode, 404);
            } else {
                // Nothing about it may read as a server's answer.
                EXPECT_EQ(r.Status, 0) << r.Reason;
                EXPECT_EQ(r.RaisedCode, r.RequestError);
                EXPECT_FALSE(r.RaisedCode >= 100 && r.RaisedCode <= 599) << r.RaisedCode;
            }
            break;
        }
    }
}

TEST(HttpExchanges, DirectTable) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    REQUIRE_PEER(fp, "ZEL_NET_FILES_PORT");
    const std::string gpl = ReadPeerFile("GPL-3"), bin = ReadPeerFile("ls.bin");
    ASSERT_GT(gpl.size(), 30000u);
    ASSERT_GT(bin.size(), 100000u);
    // A server that sends what it has and then stays, silent, until the client goes: a client that
    // waited for more than a whole reply would end only by its time-out, and fail. The time-out
    // leaves a busy machine all the room it needs.
    THttpClient h(nullptr);
    h.Timeout = 10000;
    std::vector<Exchange> table = {
        {"stock server, text file", Url(fp, "/GPL-3"), Ok, 200, gpl, 0},
        {"stock server, binary file", Url(fp, "/ls.bin"), Ok, 200, bin, 0},
        {"stock server by name", Url(fp, "/GPL-3", "localhost"), Ok, 200, gpl, 0},
        {"stock server, missing file", Url(fp, "/nothing-here"), ServerError, 404, "", 0},
        {"plain", Url(sp, "/plain"), Ok, 200, "Hello from the scripted server.\r\n", 0},
        {"many small packets", Url(sp, "/split"), Ok, 200, SplitBody(), 0},
        {"chunked body ends at the last chunk", Url(sp, "/chunked"), Ok, 200,
         "Hello, chunked world" + std::string(300, '!'), 0},
        {"Content-Length ends the body", Url(sp, "/keepopen"), Ok, 200, "hello", 0},
        {"body until close", Url(sp, "/close-no-length"), Ok, 200, std::string(5000, 'y'), 0},
        {"404", Url(sp, "/404"), ServerError, 404, "", 0},
        {"500", Url(sp, "/500"), ServerError, 500, "", 0},
        {"three redirects", Url(sp, "/redirect/3"), Ok, 200, "landed", 0},
        {"relative redirect", Url(sp, "/redirect-relative"), Ok, 200, "Hello from the scripted server.\r\n",
         0},
        {"redirect up a folder", Url(sp, "/a/b/page"), Ok, 200, "reached /a/target?from=page", 0},
        {"interim answers are skipped", Url(sp, "/interim"), Ok, 200, "final", 0},
        {"switched to another protocol", Url(sp, "/switch"), Failed, 0, "", httperrProtocol},
        {"absolute redirect to another port", Url(sp, "/redirect-abs/" + std::to_string(fp)), Ok, 200, gpl,
         0},
        {"redirect loop", Url(sp, "/redirect-loop"), Failed, 0, "", httperrTooManyRedirects},
        {"redirect to https", Url(sp, "/redirect-https"), Failed, 0, "", httperrRedirectScheme},
        {"closed in the body", Url(sp, "/close-mid"), Failed, 0, "", httperrClosedEarly},
        {"closed in the header", Url(sp, "/close-in-header"), Failed, 0, "", 0},
        {"closed without a word", Url(sp, "/close-at-once"), Failed, 0, "", 0},
        {"huge header", Url(sp, "/huge-header"), Failed, 0, "", httperrProtocol},
        // A reply without a status line is delivered whole, its StatusCode left 0.
        {"no status line", Url(sp, "/garbage"), Ok, 0, "whatever", 0},
        {"status line without its blank", Url(sp, "/status-no-blank"), Failed, 0, "", httperrProtocol},
        {"two different lengths", Url(sp, "/two-lengths"), Failed, 0, "", httperrProtocol},
        {"the same length twice", Url(sp, "/same-length-twice"), Ok, 200, "</html>\r\n", 0},
        {"empty line before any status", Url(sp, "/blank-first"), Ok, 0, "not a document", 0},
        {"empty line after an interim answer", Url(sp, "/blank-after-interim"), Ok, 0, "not a document", 0},
        {"negative length", Url(sp, "/bad-length"), Failed, 0, "", httperrProtocol},
        {"bad chunk size", Url(sp, "/bad-chunk"), Failed, 0, "", httperrProtocol},
        {"nobody listens", Url(1, "/"), Unreached, 404, "", 10061, httpGET,
         "Connection refused (Error #10061)"},
        // A label longer than a name may hold: the resolver refuses it without asking any server.
        {"unknown host", "http://" + std::string(70, 'a') + ".invalid/", Unreached, 404, "", 0, httpGET,
         "can't resolve hostname to IP address"},
        {"HEAD ends with the header", Url(sp, "/head"), Ok, 200, "", 0, httpHEAD},
    };
    const std::string page = ReadPeerFile("users-and-groups.html");
    if (!page.empty())
        table.push_back({"stock server, real web page", Url(fp, "/users-and-groups.html"), Ok, 200, page, 0});
    RunTable(h, table);

    // A server that says nothing more until the client goes: its own time-out ends the request.
    THttpClient quick(nullptr);
    quick.Timeout = 1500;
    RunTable(quick, {
                        {"silent server", Url(sp, "/silent"), Failed, 0, "", httperrTimeout},
                        {"silent in the body", Url(sp, "/silent-mid"), Failed, 0, "", httperrTimeout},
                    });

    // A redirect loop stops at the limit.
    Fetch(h, Url(sp, "/redirect-loop"));
    EXPECT_EQ(h.RedirectCount(), h.MaxRedirects + 1);
    h.MaxRedirects = 2;
    FetchResult r = Fetch(h, Url(sp, "/redirect/2"));
    EXPECT_EQ(r.Body, "landed");
    r = Fetch(h, Url(sp, "/redirect/3"));
    EXPECT_TRUE(r.Raised);
    EXPECT_EQ(r.RequestError, httperrTooManyRedirects);
}

// However a server stalls, trickles or floods, the request ends within its time limit, or as soon
// as the body or the header passes its size limit, and is reported as a failure with a clear text.
TEST(HttpExchanges, LimitsEndEveryReply) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    const struct {
        const char* name;
        const char* path;
        int32_t maxTime;
        int64_t maxBody;
        int32_t maxHeader;
        uint16_t error;
        const char* reason;
    } cases[] = {
        {"trickled body", "/trickle-body", 400, 0, 0, httperrTimeLimit,
         "Request not done within its time limit of 400 ms"},
        {"trickled header", "/trickle-header", 400, 0, 0, httperrTimeLimit,
         "Request not done within its time limit of 400 ms"},
        {"endless chunked body", "/endless-chunked", 5000, 8192, 0, httperrBodyTooLarge,
         "The reply's body is larger than the limit of 8192 bytes"},
        {"endless body until close", "/endless-close", 5000, 8192, 0, httperrBodyTooLarge,
         "The reply's body is larger than the limit of 8192 bytes"},
        {"announced body too large", "/endless-length", 5000, 8192, 0, httperrBodyTooLarge,
         "The reply's body is larger than the limit of 8192 bytes"},
        {"endless header", "/endless-header", 5000, 0, 4096, httperrHeaderTooLarge,
         "The reply's header is larger than the limit of 4096 bytes"},
        {"endless interim answers", "/endless-interim", 5000, 0, 4096, httperrHeaderTooLarge,
         "The reply's header is larger than the limit of 4096 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THttpClient h(nullptr);
        h.Timeout = 10000; // never reached: every case makes progress all the time
        h.MaxTime = c.maxTime;
        h.MaxBodySize = c.maxBody;
        h.MaxHeaderSize = c.maxHeader;
        FetchResult r = Fetch(h, Url(sp, c.path));
        EXPECT_EQ(r.StateAfter, httpReady);
        EXPECT_EQ(h.CtrlSocket()->State(), wsClosed) << "the connection was left open";
        // The server goes on for 15 s: a request over well before was ended by its limit.
        EXPECT_LT(r.Millis, 12000u);
        EXPECT_TRUE(r.Raised) << "a request over its limit was reported as success";
        EXPECT_EQ(r.RequestError, c.error) << r.Reason;
        EXPECT_EQ(r.RaisedCode, c.error);
        EXPECT_EQ(r.Status, 0);
        EXPECT_EQ(r.Reason, c.reason);
        if (c.maxBody) {
            EXPECT_LE(static_cast<int64_t>(r.Body.size()), c.maxBody);
            EXPECT_EQ(h.RcvdCount(), static_cast<int64_t>(r.Body.size()));
        }
        if (c.maxHeader) {
            EXPECT_LE(h.RcvdHeader()->Text().size(), static_cast<size_t>(c.maxHeader) + 1024);
        }
    }

    // A flood with no limit on the body: the socket reads on without returning to the message
    // loop, and the time limit must still hold. The body is counted, not kept.
    THttpClient h(nullptr);
    h.MaxTime = 400;
    h.MaxBodySize = 0;
    int64_t delivered = 0;
    h.OnDocData = [&](TObject*, const void*, int32_t n) { delivered += n; };
    h.URL = Url(sp, "/endless-chunked");
    const DWORD start = GetTickCount();
    uint16_t raised = 0;
    try {
        h.Get();
    } catch (const EHttpException& e) {
        raised = e.ErrorCode;
    }
    EXPECT_LT(GetTickCount() - start, 12000u) << "the flood went on until the server stopped";
    EXPECT_EQ(raised, httperrTimeLimit) << h.ReasonPhrase();
    EXPECT_EQ(h.RcvdCount(), delivered);
    EXPECT_GT(delivered, 0);
}

TEST(HttpExchanges, ReplyDetails) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    THttpClient h(nullptr);
    h.Timeout = 10000;
    std::vector<std::string> cookies;
    h.OnCookie = [&](TObject*, const std::string& c, bool&) { cookies.push_back(c); };
    FetchResult r = Fetch(h, Url(sp, "/cookie"));
    EXPECT_EQ(r.Body, "ok");
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0], "a=1; Path=/");
    EXPECT_EQ(h.AuthHeaders()->Text(), "Basic realm=\"r\"\r\n");
    EXPECT_EQ(h.AcceptRanges(), "bytes");
    EXPECT_EQ(h.ContentType(), "text/plain");
    EXPECT_EQ(h.ContentLength(), 2);
    EXPECT_EQ(h.RcvdHeader()->Strings(0), "HTTP/1.0 200 OK");
    EXPECT_EQ(h.DocName(), "cookie");

    // A program name served as a web page is saved as a page.
    r = Fetch(h, Url(sp, "/dl/setup.exe?v=2"));
    EXPECT_EQ(h.DocName(), "setup.htm");

    // A reply without any header is the document itself.
    r = Fetch(h, Url(sp, "/no-header"));
    EXPECT_FALSE(r.Raised);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Body, "<html><body>no header at all</body></html>\r\nsecond line\n");
    EXPECT_EQ(h.ContentType(), "text/html");

    // HEAD: the header's length is recorded, no body is waited for.
    r = Fetch(h, Url(sp, "/head"), httpHEAD);
    EXPECT_EQ(h.ContentLength(), 1000);
    EXPECT_TRUE(r.Body.empty());
}

// What a reply leaves on the client, read under the names a caller uses: the body in the stream
// the caller gave, its size, the header lines and the name to save the document under.
TEST(HttpExchanges, ReceivedDocumentUnderItsNames) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    THttpClient h(nullptr);
    h.Timeout = 10000;
    TMemoryStream Body;
    h.ReceiveStream = &Body;
    h.URL = Url(sp, "/cookie");
    h.Get();
    h.ReceiveStream = nullptr;
    EXPECT_EQ(std::string(Body.Memory(), static_cast<size_t>(Body.Size())), "ok");
    EXPECT_EQ(h.ReceivedCount(), 2);
    ASSERT_GT(h.ReceivedHeader()->Count(), 1);
    EXPECT_EQ(h.ReceivedHeader()->Strings(0), "HTTP/1.0 200 OK");
    EXPECT_EQ(h.DocumentName(), "cookie");
    // The short names are the same values.
    EXPECT_EQ(h.RcvdCount(), h.ReceivedCount());
    EXPECT_EQ(h.RcvdHeader(), h.ReceivedHeader());
    EXPECT_EQ(h.DocName(), h.DocumentName());
}

TEST(HttpExchanges, RequestHeaderAndCredentials) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    THttpClient h(nullptr);
    h.Timeout = 10000;
    h.Username = "joe";
    h.Password = "pw";
    h.NoCache = true;
    h.Cookie = "k=v";
    FetchResult r = Fetch(h, Url(sp, "/echo?x=1"));
    ASSERT_FALSE(r.Raised) << r.Reason;
    EXPECT_EQ(r.Body.rfind("GET /echo?x=1 HTTP/1.0\r\n", 0), 0u) << r.Body;
    EXPECT_EQ(h.DocName(), "echo");
    EXPECT_NE(r.Body.find("\r\nHost: 127.0.0.1\r\n"), std::string::npos);
    EXPECT_NE(r.Body.find("\r\nAuthorization: Basic am9lOnB3\r\n"), std::string::npos);
    EXPECT_NE(r.Body.find("\r\nPragma: no-cache\r\n"), std::string::npos);
    EXPECT_NE(r.Body.find("\r\nCookie: k=v\r\n"), std::string::npos);
    EXPECT_NE(r.Body.find("\r\nUser-Agent: Mozilla/3.0 (compatible)\r\n"), std::string::npos);

    h.ContentRangeBegin = "10";
    r = Fetch(h, Url(sp, "/echo"));
    EXPECT_NE(r.Body.find("\r\nRange: bytes=10-\r\n"), std::string::npos) << r.Body;
    EXPECT_TRUE(h.ContentRangeBegin.empty());

    // Same server after a redirect: the credentials still go.
    r = Fetch(h, Url(sp, "/redirect-echo"));
    EXPECT_NE(r.Body.find("Authorization: Basic"), std::string::npos) << r.Body;
    // Another host after a redirect: they stay home.
    r = Fetch(h, Url(sp, "/redirect-other-host"));
    ASSERT_FALSE(r.Raised) << r.Reason;
    EXPECT_NE(r.Body.find("\r\nHost: localhost\r\n"), std::string::npos) << r.Body;
    EXPECT_EQ(r.Body.find("Authorization"), std::string::npos) << r.Body;
}

TEST(HttpExchanges, IfModifiedSinceIsUniversalTime) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    TIME_ZONE_INFORMATION tz{};
    DWORD mode = GetTimeZoneInformation(&tz);
    LONG bias = tz.Bias + (mode == TIME_ZONE_ID_DAYLIGHT ? tz.DaylightBias : 0);
    THttpClient h(nullptr);
    h.ModifiedSince = EncodeDate(2026, 1, 15) + EncodeTime(12, 0, 0, 0); // local time
    FetchResult r = Fetch(h, Url(sp, "/echo"));
    TDateTime utc = h.ModifiedSince + tz.Bias / 1440.0; // January: no daylight saving here
    std::string expected = "If-Modified-Since: " + RFC1123_Date(utc) + " GMT\r\n";
    EXPECT_NE(r.Body.find(expected), std::string::npos) << r.Body << "\nbias " << bias;
    // The wrapper runs the program in a zone east of Greenwich, so the two clocks differ.
    if (std::getenv("TZ")) {
        EXPECT_NE(tz.Bias, 0);
    }
}

TEST(HttpExchanges, PostSendsTheStreamWhole) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    THttpClient h(nullptr);
    h.Timeout = 10000;
    TMemoryStream out;
    std::string payload;
    for (int i = 0; i < 30000; ++i)
        payload += static_cast<char>((i * 7) & 0xFF);
    out.Write(payload.data(), static_cast<int32_t>(payload.size()));
    out.SetPosition(0);
    h.SendStream = &out;
    int sendEnds = 0;
    h.OnSendEnd = [&](TObject*) { ++sendEnds; };
    FetchResult r = Fetch(h, Url(sp, "/post"), httpPOST);
    ASSERT_FALSE(r.Raised) << r.Reason;
    EXPECT_TRUE(r.Body == payload);
    EXPECT_EQ(h.SentCount(), 30000);
    EXPECT_EQ(sendEnds, 1);
}

// A redirected POST: 307 and 308 ask for it again with its whole body; after any other redirect
// the new address is fetched with a GET and no body.
TEST(HttpExchanges, RedirectedPost) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    THttpClient h(nullptr);
    h.Timeout = 10000;
    TMemoryStream out;
    std::string payload;
    for (int i = 0; i < 20000; ++i)
        payload += static_cast<char>((i * 13) & 0xFF);
    out.Write(payload.data(), static_cast<int32_t>(payload.size()));
    h.SendStream = &out;
    const struct {
        const char* code;
        int64_t start; // where the body begins in the stream
        bool repeated;
    } cases[] = {
        {"307", 0, true},  {"308", 0, true},  {"307", 1000, true},
        {"301", 0, false}, {"302", 0, false}, {"303", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " from " + std::to_string(c.start));
        out.SetPosition(c.start);
        FetchResult r = Fetch(h, Url(sp, std::string("/post-redirect/") + c.code), httpPOST);
        ASSERT_FALSE(r.Raised) << r.Reason;
        EXPECT_EQ(r.Redirects, 1);
        if (c.repeated) {
            EXPECT_TRUE(r.Body == payload.substr(static_cast<size_t>(c.start)))
                << "the body was not sent whole";
            EXPECT_EQ(h.SentCount(), static_cast<int32_t>(payload.size() - c.start));
        } else {
            EXPECT_EQ(r.Body.rfind("GET /echo HTTP/1.0\r\n", 0), 0u) << r.Body.substr(0, 200);
            EXPECT_EQ(r.Body.find("Content-Length"), std::string::npos) << r.Body;
            EXPECT_EQ(r.Body.find("Content-Type"), std::string::npos) << r.Body;
        }
        EXPECT_EQ(h.RequestType(), httpPOST) << "the owner's request type changed";
    }
}

TEST(HttpExchanges, ThroughAnHttpProxy) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    THttpClient h(nullptr);
    h.Timeout = 10000;
    // The scripted server plays the proxy: the target name is never looked up or contacted.
    h.Proxy = "127.0.0.1:" + std::to_string(sp);
    h.ProxyUsername = "pu";
    h.ProxyPassword = "pp";
    FetchResult r = Fetch(h, "http://target.invalid/echo");
    ASSERT_FALSE(r.Raised) << r.Reason;
    EXPECT_EQ(r.Body.rfind("GET http://target.invalid/echo HTTP/1.0\r\n", 0), 0u) << r.Body;
    EXPECT_NE(r.Body.find("\r\nHost: target.invalid\r\n"), std::string::npos);
    EXPECT_NE(r.Body.find("\r\nProxy-Authorization: Basic cHU6cHA=\r\n"), std::string::npos);
}

TEST(HttpExchanges, FailuresInsideEventsAndAborts) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    REQUIRE_PEER(fp, "ZEL_NET_FILES_PORT");
    THttpClient h(nullptr);
    h.Timeout = 10000;
    h.OnDocData = [](TObject*, const void*, int32_t) { throw Exception("the owner's handler failed"); };
    FetchResult r = Fetch(h, Url(fp, "/GPL-3"));
    EXPECT_TRUE(r.Raised) << "an exception in an event was reported as success";
    EXPECT_EQ(r.RequestError, httperrEventFailed);
    EXPECT_EQ(r.Reason, "the owner's handler failed");
    EXPECT_EQ(h.State(), httpReady);
    h.OnDocData = nullptr;
    r = Fetch(h, Url(fp, "/GPL-3")); // the client is usable again
    EXPECT_FALSE(r.Raised) << r.Reason;

    // Asynchronous: busy while running, abort ends it as failed, one request-done event.
    int done = 0;
    uint16_t doneError = 0;
    h.OnRequestDone = [&](TObject*, THttpRequest, uint16_t e) {
        ++done;
        doneError = e;
    };
    h.URL = Url(sp, "/silent");
    h.GetASync();
    try {
        h.GetASync();
        FAIL() << "a second request was accepted while busy";
    } catch (const EHttpException& e) {
        EXPECT_EQ(e.ErrorCode, httperrBusy);
    }
    EXPECT_TRUE(PumpUntil([&] { return h.State() == httpWaitingHeader; }, 30000));
    h.Abort();
    EXPECT_EQ(h.State(), httpReady);
    EXPECT_TRUE(PumpUntil([&] { return done > 0; }, 30000));
    EXPECT_EQ(doneError, httperrAborted);
    EXPECT_EQ(h.StatusCode(), 404);
    EXPECT_EQ(h.ReasonPhrase(), "Connection aborted on request");
    // One more request, run to its end: a second event of the aborted one would have come by then.
    h.URL = Url(sp, "/plain");
    h.GetASync();
    EXPECT_TRUE(PumpUntil([&] { return done > 1 && h.State() == httpReady; }, 30000));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(doneError, 0) << h.ReasonPhrase();
}

TEST(HttpExchanges, SynchronousCallSleepsWhileItWaits) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    THttpClient h(nullptr);
    h.Timeout = 1000;
    auto cpu = [] {
        FILETIME c, e, k, u;
        GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u);
        auto sec = [](FILETIME f) {
            return (static_cast<uint64_t>(f.dwHighDateTime) << 32 | f.dwLowDateTime) / 1e7;
        };
        return sec(k) + sec(u);
    };
    double before = cpu();
    FetchResult r = Fetch(h, Url(sp, "/silent"));
    double used = cpu() - before;
    EXPECT_EQ(r.RequestError, httperrTimeout);
    EXPECT_GE(r.Millis, 900u);
    // A spinning wait takes the processor for as long as it waits, however busy the machine is.
    EXPECT_LT(used, 0.4 * r.Millis / 1000.0) << "the wait spun instead of sleeping";
}

// ------------------------------------------------------------------------------------------------
// Through SOCKS servers

struct SocksRoute {
    const char* name;
    const char* portVar;
    const char* level;
    const char* user;
    const char* pass;
};

TEST(HttpExchanges, ThroughSocksServers) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    REQUIRE_PEER(fp, "ZEL_NET_FILES_PORT");
    const std::string gpl = ReadPeerFile("GPL-3");
    const SocksRoute routes[] = {
        {"stock SOCKS5", "ZEL_NET_MICROSOCKS_PORT", "5", "", ""},
        {"stock SOCKS5 with password", "ZEL_NET_MICROSOCKS_AUTH_PORT", "5", "zeluser", "zelpass"},
        {"scripted SOCKS5", "ZEL_NET_SOCKS5STUB_PORT", "5", "", ""},
        {"scripted SOCKS5 with password", "ZEL_NET_SOCKS5STUB_PORT", "5", "alice", "wonderland"},
        {"scripted SOCKS4", "ZEL_NET_SOCKS4_PORT", "4", "", ""},
        {"scripted SOCKS4A", "ZEL_NET_SOCKS4_PORT", "4A", "someone", ""},
    };
    int ran = 0;
    for (const auto& route : routes) {
        int port = PeerPort(route.portVar);
        if (!port)
            continue;
        ++ran;
        SCOPED_TRACE(route.name);
        THttpClient h(nullptr);
        h.Timeout = 10000;
        h.SocksServer = "127.0.0.1";
        h.SocksPort = std::to_string(port);
        h.SocksLevel = route.level;
        if (*route.user) {
            h.SocksUsercode = route.user;
            h.SocksPassword = route.pass;
            h.SocksAuthentication = *route.pass ? socksAuthenticateUsercode : socksNoAuthentication;
        }
        std::vector<Exchange> table = {
            {"plain", Url(sp, "/plain", "localhost"), Ok, 200, "Hello from the scripted server.\r\n", 0},
            {"real file", Url(fp, "/GPL-3"), Ok, 200, gpl, 0},
            {"chunked", Url(sp, "/chunked"), Ok, 200, "Hello, chunked world" + std::string(300, '!'), 0},
            {"redirects", Url(sp, "/redirect/2"), Ok, 200, "landed", 0},
            {"404", Url(sp, "/404"), ServerError, 404, "", 0},
            {"closed in the body", Url(sp, "/close-mid"), Failed, 0, "", httperrClosedEarly},
            {"nobody listens behind the server", Url(1, "/"), Unreached, 404, "", 0, httpGET, "SOCKS: "},
        };
        RunTable(h, table);
    }
    if (ran < 4)
        GTEST_SKIP() << "some SOCKS servers were not there";
}

// Mutated real replies: whatever the server sends, the request ends, and a success is a
// well-formed one.
TEST(HttpExchanges, GarbageRepliesNeverCrashOrPassAsSuccess) {
    REQUIRE_PEER(sp, "ZEL_NET_HTTP_PORT");
    THttpClient h(nullptr);
    h.Timeout = 700;
    h.MaxRedirects = 3;
    int ok = 0, failed = 0;
    for (int seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        FetchResult r = Fetch(h, Url(sp, "/fuzz/" + std::to_string(seed)));
        ASSERT_EQ(r.StateAfter, httpReady);
        ASSERT_LT(r.Millis, 20000u) << "the request hung";
        if (r.Raised || r.RequestError) {
            ++failed;
            // A broken reply is a failure without a status; only a server's own status is kept.
            if (r.RequestError)
                EXPECT_EQ(r.Status, 0) << r.Reason;
            else
                EXPECT_GE(r.Status, 400);
            continue;
        }
        ++ok;
        // A success has a real status, or is the header-less document form.
        EXPECT_TRUE(r.Status == 0 || (r.Status >= 100 && r.Status <= 399)) << r.Status;
        if (h.ContentLength() >= 0 && r.Status != 0) {
            EXPECT_LE(static_cast<int32_t>(r.Body.size()), h.ContentLength());
        }
    }
    EXPECT_GT(ok + failed, 0);
    RecordProperty("fuzz_ok", ok);
    RecordProperty("fuzz_failed", failed);
}

} // namespace
