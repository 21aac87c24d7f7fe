// This program's start-up: the editing commands are handed to every source before any test runs,
// as a program's start-up code does.
#include <gtest/gtest.h>

#include "controls/textmodel/SourceCommands.h"

namespace {
class TCommandsRegistered : public testing::Environment {
public:
    void SetUp() override { RegisterSourceCommands(); }
};

[[maybe_unused]] testing::Environment* const Registered =
    testing::AddGlobalTestEnvironment(new TCommandsRegistered);
} // namespace
