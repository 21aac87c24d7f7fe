// The socket's asynchronous name lookups against the order in which the platform may answer: a
// test plays the platform, writing each answer into the buffer it was given and posting its
// message when the test says, with a cancel that stops nothing (the platform may still answer).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "PeerSupport.h"
#include "net/LineSocket.h"

namespace {

class TPlayedLookups {
public:
    struct TRequest {
        HWND Wnd;
        u_int Msg;
        char* Buf;
        int BufLen;
        HANDLE Handle;
    };
    std::vector<TRequest> Requests;

    TPlayedLookups() {
        Seam.GetHostByName = [this](HWND w, u_int m, const char*, char* b, int n) { return Add(w, m, b, n); };
        Seam.GetHostByAddr = [this](HWND w, u_int m, const char*, int, int, char* b, int n) {
            return Add(w, m, b, n);
        };
        Seam.CancelRequest = [](HANDLE) { return 0; };
        Previous = ZSocketSetLookupSeam(&Seam);
    }
    ~TPlayedLookups() { ZSocketSetLookupSeam(Previous); }

    // Lays a host entry for Name with one address (dotted) into request I's buffer, as the
    // platform does: the entry first, then its lists, the address and the name.
    void Write(size_t I, const std::string& Name, const char* Address) {
        const TRequest& r = Requests.at(I);
        char* p = r.Buf;
        auto* he = reinterpret_cast<hostent*>(p);
        auto** aliases = reinterpret_cast<char**>(p + sizeof(hostent));
        auto** addrs = aliases + 1;
        char* addr = reinterpret_cast<char*>(addrs + 2);
        char* name = addr + 4;
        ASSERT_LE(name + Name.size() + 1 - p, r.BufLen);
        const unsigned long a = ZSocket_inet_addr(Address);
        std::memcpy(addr, &a, 4);
        std::memcpy(name, Name.c_str(), Name.size() + 1);
        aliases[0] = nullptr;
        addrs[0] = addr;
        addrs[1] = nullptr;
        he->h_name = name;
        he->h_aliases = aliases;
        he->h_addrtype = AF_INET;
        he->h_length = 4;
        he->h_addr_list = addrs;
    }
    void Post(size_t I, uint16_t Error = 0) {
        const TRequest& r = Requests.at(I);
        PostMessageA(r.Wnd, r.Msg, reinterpret_cast<WPARAM>(r.Handle), WSAMAKEASYNCREPLY(r.BufLen, Error));
    }

private:
    TZSocketLookupSeam Seam;
    const TZSocketLookupSeam* Previous = nullptr;
    HANDLE Add(HWND w, u_int m, char* b, int n) {
        // Handles as the platform numbers them: small, never 0.
        HANDLE h = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x4000 + Requests.size()));
        Requests.push_back({w, m, b, n, h});
        return h;
    }
};

void HandleWaitingMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A socket that goes while its lookups are out: the answers come afterwards, written where the
// library was told to write them, which must not be the socket's own memory.
TEST(NameLookup, AnswersAfterTheSocketWentLandInMemoryOfTheirOwn) {
    struct Case {
        const char* what;
        bool byAddress;
        int lookups; // the earlier ones cancelled by the next
    };
    const Case cases[] = {
        {"one by name", false, 1}, {"one by address", true, 1}, {"a cancelled one too", false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPlayedLookups platform;
        alignas(TZSocket) unsigned char storage[sizeof(TZSocket)];
        auto* s = new (storage) TZSocket(nullptr);
        for (int i = 0; i < c.lookups; ++i)
            c.byAddress ? s->ReverseDnsLookup("192.0.2.7") : s->DnsLookup("gone.example");
        ASSERT_EQ(platform.Requests.size(), static_cast<size_t>(c.lookups));
        const HWND wnd = s->Handle();
        s->~TZSocket();
        std::memset(storage, 0x5A, sizeof storage);

        for (int i = 0; i < c.lookups; ++i) {
            EXPECT_TRUE(IsWindow(wnd)) << "the window went before answer " << i << " came";
            platform.Write(i, "gone.example", "192.0.2.7");
            platform.Post(i);
            HandleWaitingMessages();
        }
        EXPECT_TRUE(std::all_of(storage, storage + sizeof storage, [](unsigned char b) { return b == 0x5A; }))
            << "an answer was written into the memory of the socket that had gone";
        EXPECT_FALSE(IsWindow(wnd)) << "the window stayed after the last answer";
    }
}

// A second lookup cancels the first, whose answer may still be written and posted at any point;
// only the second one's answer counts, read from what the platform wrote for it.
TEST(NameLookup, OnlyTheLatestLookupsAnswerCounts) {
    struct Case {
        const char* steps; // w: write, p: post, then the lookup (1 or 2); d: handle what is waiting
        bool secondFails;
    };
    const Case cases[] = {
        {"w1p1d w2p2d", false},
        {"w2w1 p2p1 d", false}, // the first written over the second before its message is read
        {"w2p2d w1p1d", false},
        {"w1w2 p1p2 d", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        TPlayedLookups platform;
        TZSocket s(nullptr);
        std::vector<uint16_t> done;
        s.OnDnsLookupDone = [&](TObject*, uint16_t e) { done.push_back(e); };
        s.DnsLookup("first.example");
        s.DnsLookup("second.example");
        ASSERT_EQ(platform.Requests.size(), 2u);
        const uint16_t secondError = c.secondFails ? WSAHOST_NOT_FOUND : 0;
        for (const char* p = c.steps; *p; ++p) {
            if (*p == 'd')
                HandleWaitingMessages();
            if (*p != 'w' && *p != 'p')
                continue;
            const bool first = *(p + 1) == '1';
            const size_t i = first ? 0 : 1;
            if (*p == 'w')
                platform.Write(i, first ? "first.example" : "second.example",
                               first ? "192.0.2.1" : "192.0.2.2");
            else
                platform.Post(i, first ? 0 : secondError);
            ++p;
        }
        EXPECT_EQ(done, (std::vector<uint16_t>{WSAEINTR, secondError}));
        EXPECT_EQ(s.DnsResult(), c.secondFails ? "" : "192.0.2.2");
        EXPECT_EQ(s.DnsResultList()->Count(), c.secondFails ? 0 : 1);
    }
}

// The platform's lookup thread posts its answer and only then returns out of the library's code,
// and a socket may go, the last one with it, while its lookup still runs: the library must still be
// mapped when that thread leaves it.
TEST(NameLookup, LibraryCodeOutlivesTheLastSocket) {
    for (int i = 0; i < 20; ++i) {
        TZSocket gone(nullptr);
        gone.DnsLookup("localhost");
    }
    EXPECT_FALSE(ZSocketWinsockLoaded()) << "the last socket's going still ends the use of the library";
    EXPECT_NE(GetModuleHandleA(ZSocketLibName), nullptr);
    EXPECT_NE(GetModuleHandleA("ws2_32.dll"), nullptr);
    PumpFor(200); // the answers reach the windows their sockets left
}

} // namespace
