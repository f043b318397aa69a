// The entry of test programs that need a Qt application (widgets, pictures, sockets).
#include <gtest/gtest.h>

#include <QApplication>

#include "support/own_network.h"

int main(int argc, char** argv) {
    // First, while the process is still one thread: what it starts inherits the network.
    if (!vorlan::testing::EnterOwnNetworkWhenAsked()) return 1;
    // Tests draw offscreen unless told otherwise; listing the tests needs no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
