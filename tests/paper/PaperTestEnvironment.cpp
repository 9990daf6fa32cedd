// Every paper test reads records, so the kinds are registered before any test runs.
#include "paper/PaperManager.h"

#include <gtest/gtest.h>

namespace {

class PaperKindsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsurePaperKindsRegistered(); }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PaperKindsEnvironment);

} // namespace
