// The squadron as a person sees it: jets over the desktop picture, moving.
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <vector>

#include "saver_session.h"

namespace vorlan {
namespace {

using testing::SaverSession;

// Counts the separate shapes that differ from the desktop picture, on a coarse
// grid so that a jet and its checkered shadow make one shape. The credit's
// strip at the top is left out.
int ShapesOverPicture(const QImage& screen, const QImage& picture) {
    constexpr int kCell = 4;
    const int columns = screen.width() / kCell, rows = screen.height() / kCell;
    std::vector<uint8_t> marked(static_cast<size_t>(columns) * rows, 0);
    for (int row = 20 / kCell; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            for (int dy = 0; dy < kCell && !marked[row * columns + column]; ++dy)
                for (int dx = 0; dx < kCell; ++dx) {
                    const int x = column * kCell + dx, y = row * kCell + dy;
                    if (screen.pixel(x, y) != picture.pixel(x, y)) {
                        marked[row * columns + column] = 1;
                        break;
                    }
                }
    int shapes = 0;
    std::vector<int> stack;
    for (int start = 0; start < columns * rows; ++start) {
        if (marked[start] != 1) continue;
        int size = 0;
        stack.push_back(start);
        marked[start] = 2;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++size;
            const int row = at / columns, column = at % columns;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int r = row + dy, c = column + dx;
                    if (r < 0 || c < 0 || r >= rows || c >= columns || marked[r * columns + c] != 1) continue;
                    marked[r * columns + c] = 2;
                    stack.push_back(r * columns + c);
                }
        }
        if (size >= 40) ++shapes;  // a jet in view covers far more than a few cells
    }
    return shapes;
}

// The squadron of four starts beside one corner. Each jet wraps around the world
// on its own, and a jet placed beyond the left edge wraps at its first step, so
// how many share the screen at once depends on the corner and the heading drawn:
// some, never more than four. Where they start is the placement tests' to show.
TEST(FlightProgram, TheDefaultSquadronFliesOverTheDesktop) {
    SaverSession session;
    ASSERT_TRUE(session.x.running());
    const QImage desktop = session.SetDesktopPicture();
    session.Store("EnaShot", " 0");  // jets alone, no shots
    session.Store("EnaTh", " 0");
    session.Store("EventInt", " 20000");
    session.Store("Step", " 1");  // slow enough to catch them near their corner

    QProcess& saver = session.Start({"/s"});
    ASSERT_TRUE(session.x.waitForWindow("^Screen saver$"));

    const QImage first = session.Screenshot();
    int mostJets = 0, changes = 0;
    QImage previous = first;
    for (int shot = 0; shot < 12; ++shot) {
        QThread::msleep(150);
        const QImage screen = session.Screenshot();
        const int jets = ShapesOverPicture(screen, desktop);
        EXPECT_LE(jets, 4) << "more jets than the squadron has";
        mostJets = std::max(mostJets, jets);
        changes += screen != previous;
        previous = screen;
    }
    EXPECT_GE(mostJets, 1);
    EXPECT_GE(changes, 5) << "the jets do not move between screenshots";
    EXPECT_EQ(saver.state(), QProcess::Running);
}

// Pixels that differ from the picture in both screens and are the same in both:
// what the saver left on the desktop for good, not what flies over it.
int LastingPixels(const QImage& earlier, const QImage& later, const QImage& picture) {
    int lasting = 0;
    for (int y = 20; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            lasting += earlier.pixel(x, y) == later.pixel(x, y) && later.pixel(x, y) != picture.pixel(x, y);
    return lasting;
}

TEST(FlightProgram, JetsThatAlwaysShootMarkTheDesktopForGood) {
    SaverSession session;
    ASSERT_TRUE(session.x.running());
    const QImage desktop = session.SetDesktopPicture();
    session.Store("ShootProb", " 100");
    session.Store("EnaTh", " 0");

    QProcess& saver = session.Start({"/s"});
    ASSERT_TRUE(session.x.waitForWindow("^Screen saver$"));
    // Splashes, craters and tombstones within seconds: thousands of pixels changed
    // for good. A loaded machine draws fewer frames, so give it a few more seconds.
    int lasting = 0;
    QImage earlier = session.Screenshot();
    for (int look = 0; look < 16 && lasting <= 3000; ++look) {
        QThread::msleep(500);
        const QImage later = session.Screenshot();
        lasting = LastingPixels(earlier, later, desktop);
        earlier = later;
    }
    EXPECT_GT(lasting, 3000);
    EXPECT_EQ(saver.state(), QProcess::Running);
}

}  // namespace
}  // namespace vorlan
