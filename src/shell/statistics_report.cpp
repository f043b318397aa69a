/*
 * Builds the end-of-session report as text and shows it. StatisticsReport opens with the session's
 * length and two header rows. It then adds one row per jet and one row per enabled player; Columns
 * lays out each row and Score works out its score. Lines end in CR and columns are split by TAB.
 * ShowStatisticsReport widens that text through ExpandTabs and shows it in a modal box, and
 * ReportIsDue tells whether it is shown at all.
 */
#include "shell/statistics_report.h"

#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <cstdio>

#include "core/numbers.h"
#include "core/program.h"
#include "core/session.h"
#include "core/settings.h"

namespace vorlan {

namespace {

constexpr char CR = '\r';
constexpr char TAB = '\t';

// With a HitValue of 5, three computer hits give 7 (7.5 taken down), where halving each hit on its
// own would give 2 + 2 + 2 = 6.
float Score(double computerHits, double peopleHits, double deaths, const Settings& settings) {
    // The halving is taken down over the whole count, not hit by hit.
    return static_cast<float>(IntegerPart(computerHits * settings.HitValue / 2) + peopleHits * settings.HitValue -
                              deaths * settings.KillValue);
}

std::string Columns(double deaths, double peopleKills, double computerKills, float score) {
    return std::string() + TAB + "  " + Str(deaths) + TAB + "  " + Str(peopleKills) + TAB + "  " +
           Str(computerKills) + TAB + Str(score) + CR;
}

std::string JetLine(int index, const JetTally& jet, const Settings& settings) {
    return std::string(9, ' ') + Str(index + 1) + TAB +
           Columns(jet.Killed, jet.Hit, jet.CHit, Score(jet.CHit, jet.Hit, jet.Killed, settings));
}

// The player's name takes the place the jet number has in a jet row, and computer kills count half
// as much as kills of people.
std::string PlayerLine(int owner, const Session& session, const Settings& settings) {
    const double deaths = session.UserDeaths[owner], kills = session.UserKills[owner],
                 computerKills = session.UserCKills[owner];
    return settings.IPname[owner] + Columns(deaths, kills, computerKills, Score(computerKills, kills, deaths, settings));
}

}  // namespace

bool ReportIsDue(const Session& session, const Settings& settings) {
    // Play mode always reports; saver mode reports only when DisplayStat rounds to nonzero; any
    // other mode never does.
    return session.RunMode == kPlayMode || (session.RunMode == kSaverMode && Nearest(settings.DisplayStat) != 0);
}

std::string ClockText(std::chrono::seconds span) {
    // Folding into 0..86399 handles negative spans too: -1 s shows as 23:59:59, and 90061 s (a day
    // plus 3661 s) shows as 01:01:01.
    const long long seconds = ((span.count() % 86400) + 86400) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string StatisticsReport(const Session& session, const Settings& settings, const std::vector<JetTally>& jets,
                             std::chrono::system_clock::time_point now) {
    // The span is negative when `now` lies before the start; ClockText still prints a valid time
    // for it.
    const auto span = std::chrono::duration_cast<std::chrono::seconds>(now - session.StartTime);
    std::string text = "This Session was " + ClockText(span) + CR + CR;
    text += std::string(7, ' ') + "PLANE" + std::string(4, ' ') + TAB + " BEEN" + TAB + "KILLED" + TAB + "KILLED" +
            TAB + "TOTAL" + TAB + CR;
    text += std::string(7, ' ') + " NUM " + std::string(4, ' ') + TAB + "KILLED" + TAB + "USERS" + TAB + "COMPS" +
            TAB + "SCORE" + TAB + CR;
    for (size_t i = 0; i < jets.size(); ++i) text += JetLine(static_cast<int>(i), jets[i], settings);
    text += CR;
    // Owners -1 through 8 are tried in turn, and only those whose CommEna entry is nonzero get a
    // line.
    for (int owner = -1; owner <= 8; ++owner)
        if (settings.CommEna[owner] != 0) text += PlayerLine(owner, session, settings);
    return text;
}

std::string ExpandTabs(const std::string& text, int stop) {
    std::string expanded;
    int column = 0;
    for (char c : text) {
        if (c == TAB) {
            // The loop writes at least one space, so a TAB already on a stop goes on to the next
            // one: from column 8 it writes eight spaces, from column 5 three.
            do expanded += ' ';
            while (++column % stop != 0);
        } else if (c == CR) {
            expanded += '\n';  // the message box breaks lines at LF
            // Stops are counted from the start of each line.
            column = 0;
        } else {
            expanded += c;
            ++column;
        }
    }
    return expanded;
}

void ShowStatisticsReport(const std::string& report) {
    // The columns line up on tab stops every eight characters, as in the
    // platform's message boxes; a fixed-width face keeps them lined up here.
    const QString text = QString::fromLatin1(ExpandTabs(report, 8).c_str());
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok);
    box.setObjectName("StatisticsReport");
    // The label is looked up by the object name Qt gives it; if no such label is found, the box
    // keeps its usual font.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box.exec();
}

}  // namespace vorlan
