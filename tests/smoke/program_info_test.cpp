/*
 * Checks that the banner is name, one space, then version text.
 */
#include "run/program_info.h"

#include <gtest/gtest.h>

TEST(ProgramInfo, BannerJoinsNameAndVersion) {
    EXPECT_EQ(vantrel::ProgramBanner(),
              std::string(vantrel::kProgramName) + " " + std::string(vantrel::kProgramVersionText));
}
