/*
 * Runs the core tests inside a Qt core application, after installing the seed export.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>

#include "support/fuzz_seeds.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    seeds::installSeedExport();
    return RUN_ALL_TESTS();
}
