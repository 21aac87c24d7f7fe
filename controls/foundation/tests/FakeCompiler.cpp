// Stands in for a design environment's command-line tools in the compiling tests. It writes the
// command line it got to "args.txt" in its current folder. A source whose text holds "bad" fails
// with a banner and one error line; any other gets its products: a ".pas" its ".dcu", a ".dpr" its
// ".exe", any other file its package (named by the file "package.txt" beside it, default ".BPL")
// and the by-products ".dcu", ".dcp", ".tds" and ".obj".
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {
void Touch(const std::string& Name) {
    std::ofstream(Name, std::ios::binary) << "product";
}
std::string Replaced(const std::string& File, const std::string& Ext) {
    const size_t Dot = File.rfind('.');
    return (Dot == std::string::npos ? File : File.substr(0, Dot)) + Ext;
}
} // namespace

int main(int argc, char** argv) {
    std::ofstream("args.txt", std::ios::binary) << GetCommandLineA();
    if (argc < 2)
        return 2;
    const std::string File = argv[argc - 1];
    std::ifstream In(File, std::ios::binary);
    const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    if (Text.find("bad") != std::string::npos) {
        std::printf("Fake Compiler Copyright Error: none\n");
        std::printf("Compiling %s\n", File.c_str());
        std::printf("%s(1) Error: Undeclared identifier\n", File.c_str());
        return 1;
    }
    const std::string Ext = File.substr(File.rfind('.'));
    if (Ext == ".pas")
        Touch(Replaced(File, ".dcu"));
    else if (Ext == ".dpr")
        Touch(Replaced(File, ".exe"));
    else {
        std::string Package = ".BPL";
        std::ifstream Named(File.substr(0, File.find_last_of('\\') + 1) + "package.txt");
        if (Named)
            Named >> Package;
        Touch(Replaced(File, Package));
        for (const char* By : {".dcu", ".dcp", ".tds", ".obj"})
            Touch(Replaced(File, By));
    }
    std::printf("Fake Compiler Copyright\n");
    return 0;
}
