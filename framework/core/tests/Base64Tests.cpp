#include <gtest/gtest.h>

#include <string>

#include "framework/core/Base64.h"

// The standard's own vectors, every byte value, and what is no Base64.
TEST(Base64, EncodesTheStandardsVectorsAndReadsThemBack) {
    const struct {
        const char* Bytes;
        const char* Text;
    } Cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    for (const auto& C : Cases) {
        EXPECT_EQ(Base64(C.Bytes), C.Text);
        std::string Back;
        EXPECT_TRUE(FromBase64(C.Text, Back)) << C.Text;
        EXPECT_EQ(Back, C.Bytes);
    }
    std::string All;
    for (int B = 0; B < 256; ++B)
        All += char(B);
    std::string Back;
    EXPECT_TRUE(FromBase64(Base64(All), Back));
    EXPECT_EQ(Back, All);
    for (const std::string& Bad : {std::string("Zg="), std::string("Zg==Zg=="), std::string("Z==="),
                                   std::string("Zm9v!A=="), std::string("Zm=v"), std::string("Zm\0v", 4)}) {
        Back = "x";
        EXPECT_FALSE(FromBase64(Bad, Back)) << Bad;
        EXPECT_TRUE(Back.empty()) << Bad;
    }
}
