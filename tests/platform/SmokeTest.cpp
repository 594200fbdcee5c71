/*
 * Runs an empty scene for one step of 0.1 seconds and checks that the director still has it.
 */
#include "platform/Director.h"
#include "platform/Scene.h"
#include "platform/backend/headless/Headless.h"

#include <gtest/gtest.h>

TEST(Smoke, RunsAScene) {
    Platform::Headless::Session session;
    Platform::Director::getInstance()->runWithScene(Platform::Scene::create());
    Platform::Headless::step(0.1f);
    EXPECT_NE(Platform::Director::getInstance()->getRunningScene(), nullptr);
}
