// SPDX-License-Identifier: MIT
// Module start-up in order, once, and shutdown in reverse, also after a failed start-up.
#include "platform/Modules.h"
#include "TestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace md5b64 {
namespace {

// Module steps that log what runs, for sequencing tests.
std::vector<std::string> Log;
// While this is set, InitB throws before it logs, so B never counts as started; each test sets it
// first and the failing test clears it again afterwards.
bool FailSecond = false;
void InitA() {
  Log.emplace_back("+A");
}
void FinA() {
  Log.emplace_back("-A");
}
void InitB() {
  if (FailSecond)
    throw test::ETestFailure();
  Log.emplace_back("+B");
}
void FinB() {
  Log.emplace_back("-B");
}
void InitC() {
  Log.emplace_back("+C");
}

// C has no shutdown step, so "-C" never appears even though C starts; stopping runs FinB and then
// FinA.
constexpr TModuleStep LoggedSteps[] = {
    {"A", &InitA, &FinA}, {"B", &InitB, &FinB}, {"C", &InitC, nullptr}};

TEST(ModulesTest, ModulesStartOnceInOrderAndStopInReverse) {
  Log.clear();
  FailSecond = false;
  {
    TModuleSequence Modules(LoggedSteps);
    Modules.Start();
    // The second Start and the second Stop must change nothing: the log shows each step exactly
    // once.
    Modules.Start();
    EXPECT_EQ(Modules.StartedCount(), 3U);
    Modules.Stop();
    Modules.Stop();
    EXPECT_EQ(Modules.StartedCount(), 0U);
  }
  EXPECT_EQ(Log, (std::vector<std::string>{"+A", "+B", "+C", "-B", "-A"}));

  Log.clear();
  {
    // A sequence destroyed while started stops itself, and the log is the same as after an
    // explicit Stop.
    TModuleSequence Forgotten(LoggedSteps);
    Forgotten.Start();
  }
  EXPECT_EQ(Log, (std::vector<std::string>{"+A", "+B", "+C", "-B", "-A"}));
}

TEST(ModulesTest, FailingStartUpStopsTheModulesAlreadyStarted) {
  Log.clear();
  FailSecond = true;
  TModuleSequence Modules(LoggedSteps);
  // A starts, B throws and C is never reached; Start stops A before the exception leaves it, so
  // the count is back to 0.
  EXPECT_THROW(Modules.Start(), test::ETestFailure);
  EXPECT_EQ(Modules.StartedCount(), 0U);
  EXPECT_EQ(Log, (std::vector<std::string>{"+A", "-A"}));
  FailSecond = false;
}

} // namespace
} // namespace md5b64
