/*
 * Offers one aura model a run of work and shape pairs and checks both the returned flag and what
 * the works hold afterwards.
 */
#include <gtest/gtest.h>

#include "APP/Game/Effect/Manager/CarAuraModel.h"

namespace {

TEST(AuraModelTest, WorksAndShapesOutsideTheirRangesAreRefusedAndLeaveTheWork) {
    CarAuraModel model;
    const qoMatrix matrix = qoMatrix::Identity();
    const qoColor color = {0.5f, 0.6f, 0.7f, 1.0f};
    struct Row {
        int work;
        int shape;
        bool taken;
    };
    constexpr Row kRows[] = {{0, -1, false}, {0, 5, false}, {4, 2, false}, {-1, 2, false}, {1, 0, true}, {2, 4, true}};
    for (const Row& row : kRows) {
        EXPECT_EQ(model.SetAura(row.work, 7, 0, matrix, color, row.shape, nullptr, 0), row.taken)
            << row.work << " " << row.shape;
    }
    // Work 0 was only offered the shapes -1 and 5, so its carId must still be -1 and not the 7
    // passed in.
    EXPECT_EQ(model.GetWork(0).carId, -1) << "a refused shape keeps nothing";
    EXPECT_EQ(model.GetWork(1).carId, 7);
    EXPECT_EQ(model.GetWork(2).shape, 4);
    EXPECT_EQ(model.GetWork(2).color.b, 0.7f);
}

}  // namespace
