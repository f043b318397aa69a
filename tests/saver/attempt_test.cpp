// A failing step of a tick, the unload or a datagram is skipped and logged.
#include <gtest/gtest.h>

#include <QString>
#include <stdexcept>

#include "saver/attempt.h"

namespace vorlan {
namespace {

QString logged;
void Remember(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) logged += message;
}

TEST(Attempt, AFailingStepIsSkippedAndLoggedWithWhatFailed) {
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Remember);
    bool after = false;
    Attempt("Handling a datagram", [] { throw std::out_of_range("owner code outside -1..8"); });
    Attempt("The next step", [&] { after = true; });
    qInstallMessageHandler(previous);

    EXPECT_TRUE(after);
    EXPECT_EQ(logged, "Handling a datagram failed: owner code outside -1..8");
}

}  // namespace
}  // namespace vorlan
