#include "render/RenderPipeline.h"

#include <gtest/gtest.h>

namespace {

// Every render test draws through the real pipeline.
class InstallPipeline : public ::testing::Environment {
public:
    void SetUp() override { installRenderPipeline(); }
};

const auto* const installed = ::testing::AddGlobalTestEnvironment(new InstallPipeline);

} // namespace
