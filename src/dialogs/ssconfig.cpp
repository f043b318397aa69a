/*
 * Builds the main settings dialog: twelve vertical bars with captions above and values below, and
 * seven check boxes, on a sunken panel with four more buttons, and OK, Cancel and Apply under it.
 * Two tables drive building, tab order and copying both ways: a bar entry holds load and apply
 * functions between bar value and setting, a box entry a pointer to its float flag. Form_Load
 * fills the controls and turns Apply off; any user change turns it on; Apply writes the settings
 * in memory; OK applies, saves, and stays open if saving fails.
 */
#include "dialogs/ssconfig.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "assets/assets.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/settings.h"
#include "dialogs/about_ss.h"
#include "dialogs/advance_dialog.h"
#include "dialogs/communicate.h"
#include "dialogs/explode_form.h"
#include "dialogs/form_layout.h"
#include "dialogs/setting_bar.h"
#include "platform/write_failure_box.h"
#include "shell/settings_storage.h"

namespace vorlan {

namespace {

// One bar: where it stands, its range, and how its value maps onto its setting.
struct BarEntry {
    // A pointer to the dialog's own field, so the table both fills the field while building and
    // finds a bar's entry later.
    SettingBar* SSconfig::*bar;
    const char* name;
    const char* captionLabel;
    int captionLeft;
    int captionWidth;
    const char* caption;
    const char* valueLabel;
    // Given to SettingBar as its top end: Event timing runs from 20 at the top to 1 at the bottom.
    int min;  // the top end: the larger value
    int max;
    int smallChange;
    int largeChange;
    int initial;
    const char* tooltip;  // null: the caption's own text
    // Both functions get the bar's Min; only Plane Speed uses it, to invert its scale.
    int (*load)(const Settings&, int min);
    void (*apply)(Settings&, int value, int min);
};

int NearestBarValue(double value) { return NearestInt16(value); }

// Left to right, as the bars stand in the panel.
const BarEntry kBarEntries[SSconfig::kBars] = {
    {&SSconfig::CEventTime, "CEventTime", "Label4", -120, 855, "Event timing", "CET", 20, 1, 1, 5, 20, nullptr,
     [](const Settings& s, int) { return NearestBarValue(s.EventInt / 1000.0); },
     [](Settings& s, int v, int) { s.EventInt = static_cast<int16_t>(v * 1000); }},
    // "distance" sets wider in the face in use than in the form's: its caption stands
    // 3 pixels further left, so it keeps clear of both "timing" and "Speed".
    {&SSconfig::CPlaneDistance, "CPlaneDistance", "Label3", 435, 855, "Plane distance", "CPD", 50, 0, 1, 10, 0,
     nullptr, [](const Settings& s, int) { return NearestBarValue(s.PlaneDist); },
     [](Settings& s, int v, int) { s.PlaneDist = static_cast<float>(v); }},
    {&SSconfig::CPlaneSpd, "CPlaneSpd", "Label2", 1080, 735, "Plane Speed", "CPS", 10, 1, 1, 2, 1, nullptr,
     [](const Settings& s, int min) { return NearestBarValue(static_cast<float>(min) - s.TimeInt + 1.0); },
     [](Settings& s, int v, int min) { s.TimeInt = static_cast<float>(min - v + 1); }},
    {&SSconfig::CPlaneNum, "CPlaneNum", "Label1", 1560, 855, "Plane number", "CPN", 9, 0, 1, 2, 7, nullptr,
     [](const Settings& s, int) { return NearestBarValue(s.PlaneNum + 1.0); },
     [](Settings& s, int v, int) { s.PlaneNum = static_cast<float>(v - 1); }},
    {&SSconfig::CStep, "CStep", "Label5", 2280, 615, "Plane step", "CSTP", 15, 1, 1, 2, 7, nullptr,
     [](const Settings& s, int) { return NearestBarValue(s.Step); },
     [](Settings& s, int v, int) { s.Step = static_cast<float>(v); }},
    {&SSconfig::CSDis, "CSDis", "Label7", 2880, 615, "Shot distance", "CSHD", 50, 5, 5, 10, 20, nullptr,
     [](const Settings& s, int) { return static_cast<int>(s.ShootLength); },
     [](Settings& s, int v, int) { s.ShootLength = static_cast<int16_t>(v); }},
    {&SSconfig::CSPr, "CSPr", "Label9", 3480, 615, "Shot prob.", "CSHPR", 100, 1, 1, 5, 10, nullptr,
     [](const Settings& s, int) { return static_cast<int>(s.ShootProb); },
     [](Settings& s, int v, int) { s.ShootProb = static_cast<int16_t>(v); }},
    {&SSconfig::CSHS, "CSHS", "Label6", 4080, 615, "Shot speed", "CSHsp", 15, 1, 1, 3, 10, nullptr,
     [](const Settings& s, int) { return static_cast<int>(s.ShootSpeed); },
     [](Settings& s, int v, int) { s.ShootSpeed = static_cast<int16_t>(v); }},
    {&SSconfig::CAG2AApro, "CAG2AApro", "Label10", 4680, 615, "AG prob.", "CA2A", 100, 0, 1, 10, 50, nullptr,
     [](const Settings& s, int) { return NearestBarValue(s.AG2AApro); },
     [](Settings& s, int v, int) { s.AG2AApro = static_cast<float>(v); }},
    {&SSconfig::CHPn, "CHPn", "Label8", 5280, 615, "Death length", "CHP", 250, 1, 1, 20, 200,
     "Miliseconds of being dead", [](const Settings& s, int) { return static_cast<int>(s.HitPenalty); },
     [](Settings& s, int v, int) { s.HitPenalty = static_cast<int16_t>(v); }},
    {&SSconfig::CHVl, "CHVl", "Label11", 5880, 615, "Hitting value", "CHV", 100, 0, 1, 5, 10,
     "How much points you get when hitting other plane",
     [](const Settings& s, int) { return NearestBarValue(s.HitValue); },
     [](Settings& s, int v, int) { s.HitValue = static_cast<float>(v); }},
    {&SSconfig::CDVl, "CDVl", "Label12", 6480, 615, "Death value", "CDV", 100, 0, 1, 5, 50,
     "How much points you lose when you get killed",
     [](const Settings& s, int) { return NearestBarValue(s.KillValue); },
     [](Settings& s, int v, int) { s.KillValue = static_cast<float>(v); }},
};

struct BoxEntry {
    QCheckBox* SSconfig::*box;
    const char* name;
    // The flag is a float; Apply stores 1.0 or 0.0.
    float Settings::*flag;
    int left;
    int top;
    int width;
    const char* caption;
    const char* tooltip;
};

// Left column top to bottom, then the right column: also the tab order.
const BoxEntry kBoxEntries[SSconfig::kBoxes] = {
    {&SSconfig::CBkWavEna, "CBkWavEna", &Settings::BkWavEna, 240, 3120, 2295, "Enable BackGround Sound",
     "The Sound of The Planes"},
    {&SSconfig::CThWavEna, "CThWavEna", &Settings::ThWavEna, 240, 3360, 2055, "Enable Thunder Sound",
     "This sound goes with the Lightning"},
    {&SSconfig::CDispStat, "CDispStat", &Settings::DisplayStat, 240, 3600, 2175, "Enable Statistics",
     "Enable/Disable stat. display at the end of each session"},
    {&SSconfig::CEnaTh, "CEnaTh", &Settings::EnaTh, 240, 3840, 1695, "Enable Lightnings",
     "Enable/Disable lightnings+Thunders"},
    {&SSconfig::CEnaShoot, "CEnaShoot", &Settings::EnaShot, 2640, 3120, 1695, "Enable Shooting",
     "Enable/Disable planes shots"},
    {&SSconfig::CUponContact, "CUponContact", &Settings::ShootUponContact, 2640, 3360, 2415,
     "Enable Missile Hit On Contact", "Othwerwise missiles hit at the end of the distance"},
    {&SSconfig::CExWavEna, "CExWavEna", &Settings::ExWavEna, 2640, 3600, 2175, "Enable Explosion",
     "Enable/Disable exploding sounds of shots"},
};

// The bars' top edge, and a caption's height: room for two lines.
constexpr int kBarTop = 600;
// 495 twips is 33 pixels; a caption's top is 600 − 15 − 495 = 90 twips, 6 pixels, so it covers
// pixels 6 to 38 and leaves pixel 39 clear above the bar at 40.
constexpr int kCaptionHeight = 495;

// Caption and value labels stand centred over and under their bars, with the bar's tip.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& where, const QString& tip,
                  Qt::Alignment vertical) {
    QLabel* label = PlaceLabel(parent, QString::fromLatin1(name), text, where, Qt::AlignHCenter | vertical);
    label->setToolTip(tip);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const QRect& where,
                        const char* tip) {
    return PlaceButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption), where,
                       QString::fromLatin1(tip));
}

// Searches the table for the entry whose field holds this bar; a bar not in the table throws
// std::logic_error.
const BarEntry& EntryOf(const SSconfig& dialog, const SettingBar* bar) {
    for (const BarEntry& entry : kBarEntries)
        if (dialog.*entry.bar == bar) return entry;
    throw std::logic_error("unknown bar");
}

}  // namespace

// Controls are built before OrderTabs and Form_Load, which read every one of them.
SSconfig::SSconfig(Settings& settings, Registry& registry, QWidget* parent)
    : QDialog(parent), settings_(settings), registry_(registry) {
    // 9390 by 4845 twips is 626 by 323 pixels.
    SetUpFixedDialog(*this, "SSconfig", QString::fromLatin1(kApplicationTitle), Twips(0, 0, 9390, 4845).size());
    setWindowIcon(ProgramIcon());

    auto* panel = new QFrame(this);
    panel->setObjectName("Picture1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(Twips(120, 120, 9135, 4215));

    BuildBars(panel);
    BuildBoxes(panel);
    BuildButtons(panel);

    VorlanBck = new QLabel(panel);
    VorlanBck->setObjectName("VorlanBck");
    // Pixels(-120) is -8, so the 153-pixel square starts 8 pixels above the panel's top and that
    // strip is cut off by the panel.
    VorlanBck->setGeometry(Twips(6840, -120, 2295, 2295));
    // The jet is drawn at the size it is shown in, in device pixels: stretching the small
    // picture would blur it.
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 1.5 the 153-pixel label asks for a 230-pixel picture (229.5 rounded), shown
    // back at 153 logical pixels.
    QPixmap jet = QPixmap::fromImage(VorlanBckPicture(VorlanBck->size() * ratio));
    jet.setDevicePixelRatio(ratio);
    VorlanBck->setPixmap(jet);
    VorlanBck->setToolTip(QStringLiteral("Created By Quentaro"));
    // Lowered beneath its siblings, so the last bar and the About button, which overlap it, draw
    // over it.
    VorlanBck->lower();

    OrderTabs();
    SSconfig_Form_Load();
    OK->setFocus();
}

void SSconfig::BuildBars(QFrame* panel) {
    for (int k = 0; k < kBars; ++k) {
        const BarEntry& entry = kBarEntries[k];
        // Bars stand 600 twips apart from 120: bar 11 is at 6720 twips, 448 pixels.
        const int left = 120 + 600 * k;
        const QString tip = QString::fromLatin1(entry.tooltip ? entry.tooltip : entry.caption);
        auto* bar = new SettingBar(entry.min, entry.max, entry.smallChange, entry.largeChange, entry.initial, panel);
        bar->setObjectName(entry.name);
        bar->setGeometry(Twips(left, kBarTop, 135, 2055));
        // The field is filled here, before bars(), EntryOf or any signal reads it.
        this->*entry.bar = bar;
        // The caption ends a pixel above its bar and sets its lines from the bottom, so the
        // second line's descenders show whole whatever the face's line height.
        MakeLabel(panel, entry.captionLabel, QString::fromLatin1(entry.caption),
                  Twips(entry.captionLeft, kBarTop - kTwipsPerPixel - kCaptionHeight, entry.captionWidth,
                        kCaptionHeight),
                  tip, Qt::AlignBottom);
        // The value label starts 120 twips left of its 135-twip bar and is 375 wide, so both share
        // a centre 67.5 twips in from the bar's left.
        valueLabels[k] = MakeLabel(panel, entry.valueLabel, QString::fromStdString(Str(entry.initial)),
                                   Twips(left - 120, 2760, 375, 255), tip, Qt::AlignTop);
        // k is captured by value and indexes both the table and valueLabels.
        connect(bar, &SettingBar::Change, this, [this, k] { Bar_Change(k); });
    }
}

void SSconfig::BuildBoxes(QFrame* panel) {
    for (const BoxEntry& entry : kBoxEntries) {
        auto* box = new QCheckBox(QString::fromLatin1(entry.caption), panel);
        box->setObjectName(entry.name);
        // The face in use sets wider than the one the form was laid out for: a box
        // grows to the right as far as its caption needs.
        const QRect where = Twips(entry.left, entry.top, entry.width, 255);
        // Only widened, never narrowed: a caption needing 160 pixels in a 153-pixel box widens it
        // by 7.
        box->setGeometry(where.adjusted(0, 0, std::max(0, box->sizeHint().width() - where.width()), 0));
        box->setToolTip(QString::fromLatin1(entry.tooltip));
        this->*entry.box = box;
    }
    // The two boxes that others depend on get their own handlers; the other five only turn Apply
    // on.
    connect(CEnaTh, &QCheckBox::toggled, this, &SSconfig::CEnaTh_Click);
    connect(CEnaShoot, &QCheckBox::toggled, this, &SSconfig::CEnaShoot_Click);
    for (QCheckBox* box : {CBkWavEna, CThWavEna, CExWavEna, CUponContact, CDispStat})
        connect(box, &QCheckBox::toggled, this, &SSconfig::Box_Click);
}

void SSconfig::BuildButtons(QFrame* panel) {
    OK = MakeButton(this, "OK", "OK", Twips(5760, 4440, 1125, 330), "Accept these parameters");
    Cancel = MakeButton(this, "Cancel", "Cancel", Twips(6960, 4440, 1125, 330), "Ignore these parameters");
    // "&Apply" makes Alt+A its access key.
    Apply = MakeButton(this, "Apply", "&Apply", Twips(8160, 4440, 1125, 330), "Apply these parameters");
    Aboutshow = MakeButton(panel, "Aboutshow", "About ", Twips(7560, 2160, 1155, 330), "About this ScreenSaver");
    AdvOpt = MakeButton(panel, "AdvOpt", "Ad&vanced ...", Twips(7560, 2640, 1155, 330), "Some Advanced Options");
    CommOpt = MakeButton(panel, "CommOpt", "&Communicate", Twips(7560, 3120, 1155, 330), "Communication Options");
    Default = MakeButton(panel, "Default", "&Defaults", Twips(7560, 3600, 1155, 330),
                         "Restore Recommended parameters defaults");
    // OK is the dialog's default button, the one Enter presses when no other push button has the
    // focus.
    OK->setDefault(true);
    Apply->setEnabled(false);

    connect(OK, &QPushButton::clicked, this, &SSconfig::SSconfig_OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &SSconfig::SSconfig_Cancel_Click);
    connect(Apply, &QPushButton::clicked, this, &SSconfig::Apply_Click);
    connect(Default, &QPushButton::clicked, this, &SSconfig::Default_Click);
    connect(Aboutshow, &QPushButton::clicked, this, &SSconfig::Aboutshow_Click);
    connect(AdvOpt, &QPushButton::clicked, this, &SSconfig::AdvOpt_Click);
    connect(CommOpt, &QPushButton::clicked, this, &SSconfig::CommOpt_Click);
}

void SSconfig::OrderTabs() {
    // Tab runs OK, the bars left to right, the boxes in table order, then the panel's buttons,
    // Cancel and Apply.
    QList<QWidget*> order{OK};
    for (SettingBar* bar : bars()) order << bar;
    for (const BoxEntry& entry : kBoxEntries) order << this->*entry.box;
    order << Aboutshow << AdvOpt << CommOpt << Default << Cancel << Apply;
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

std::array<SettingBar*, SSconfig::kBars> SSconfig::bars() const {
    // In table order, so index k here matches kBarEntries[k] and valueLabels[k].
    std::array<SettingBar*, kBars> result{};
    for (int k = 0; k < kBars; ++k) result[k] = this->*kBarEntries[k].bar;
    return result;
}

void SSconfig::SSconfig_Form_Load() {
    // Each bar finds its own entry, so the load order below need not follow the table's; SetValue
    // clamps, so a setting outside a bar's range loads as its nearer end and Apply later writes
    // that end back.
    auto loadBar = [this](SettingBar* bar) { bar->SetValue(EntryOf(*this, bar).load(settings_, bar->Min())); };
    auto loadBox = [](QCheckBox* box, float flag) { box->setChecked(Nearest(flag) != 0); };

    loadBar(CPlaneNum);
    loadBar(CPlaneSpd);
    loadBar(CPlaneDistance);
    loadBar(CEventTime);
    loadBar(CStep);
    loadBox(CBkWavEna, settings_.BkWavEna);
    loadBox(CThWavEna, settings_.ThWavEna);
    loadBox(CExWavEna, settings_.ExWavEna);
    loadBox(CEnaTh, settings_.EnaTh);
    // Set outright: setChecked signals only a change of state, so an unchanged box would leave its
    // dependent boxes as they were.
    CThWavEna->setEnabled(CEnaTh->isChecked());
    loadBox(CEnaShoot, settings_.EnaShot);
    CExWavEna->setEnabled(CEnaShoot->isChecked());
    CUponContact->setEnabled(CEnaShoot->isChecked());
    loadBar(CSDis);
    loadBar(CSHS);
    loadBar(CSPr);
    loadBar(CAG2AApro);
    loadBar(CHPn);
    loadBar(CHVl);
    loadBar(CDVl);
    loadBox(CUponContact, settings_.ShootUponContact);
    loadBox(CDispStat, settings_.DisplayStat);
    // Loading moved bars and boxes, and their signals turned Apply on; it is turned off again, so
    // only a later change lights it.
    Apply->setEnabled(false);
}

void SSconfig::Apply_Click() {
    for (const BarEntry& entry : kBarEntries) {
        const SettingBar* bar = this->*entry.bar;
        // Event timing stores v·1000, so 20 becomes 20000; Plane Speed stores Min − v + 1, so with
        // Min 10 the top value 10 gives 1 and the bottom 1 gives 10; Plane number stores v − 1.
        entry.apply(settings_, bar->Value(), bar->Min());
    }
    // Every box is written, disabled ones included, as 1.0 or 0.0.
    for (const BoxEntry& entry : kBoxEntries) settings_.*entry.flag = (this->*entry.box)->isChecked() ? 1.0f : 0.0f;
    Apply->setEnabled(false);
}

// A save that fails says so and keeps the dialog open, so the user can try again or cancel.
void SSconfig::SSconfig_OK_Click() {
    // Applying first makes the saved settings match the controls even when Apply was not pressed.
    Apply_Click();
    // SaveSettings gives no value on success and the failure otherwise.
    if (const std::optional<WriteFailure> failure = SaveSettings(settings_, registry_)) {
        ShowWriteFailure(this, QStringLiteral("The settings could not be saved."), *failure);
        return;
    }
    // A successful save closes with Rejected, as Cancel does.
    SSconfig_Cancel_Click();
}

void SSconfig::SSconfig_Cancel_Click() { QDialog::done(QDialog::Rejected); }

// Esc and the window's close button both call reject(), so they end the same way as Cancel.
void SSconfig::reject() { SSconfig_Cancel_Click(); }

void SSconfig::Default_Click() {
    SetDefaults(settings_);
    // The reload turns Apply off, so it is turned on again afterwards, though the defaults are
    // already in the settings.
    SSconfig_Form_Load();
    Apply->setEnabled(true);
}

// Each press opens a fresh window, centred on the screen, with no owner; it
// changes the settings in memory only, for OK to save.
void SSconfig::Aboutshow_Click() {
    // The window lives on the stack: ExplodeForm runs it modally and it is destroyed when the
    // click returns.
    AboutSS about;
    CentreOnScreen(about);
    ExplodeForm(about, -1);  // grown from the centre
}

void SSconfig::AdvOpt_Click() {
    Advance advance(settings_);
    CentreOnScreen(advance);
    // This dialog's bars and boxes are not reloaded afterwards.
    advance.exec();
}

void SSconfig::CommOpt_Click() {
    Communicate communicate(settings_);
    CentreOnScreen(communicate);
    communicate.exec();
}

void SSconfig::Bar_Change(int bar) {
    Apply->setEnabled(true);
    // Looks the bar up by the table index and shows its new value under it.
    valueLabels[bar]->setText(QString::fromStdString(Str(bars()[bar]->Value())));
}

void SSconfig::Box_Click() { Apply->setEnabled(true); }

void SSconfig::CEnaTh_Click() {
    Apply->setEnabled(true);
    // Thunder sound is enabled only while lightnings are.
    CThWavEna->setEnabled(CEnaTh->isChecked());
}

void SSconfig::CEnaShoot_Click() {
    Apply->setEnabled(true);
    // Explosion sound and hit on contact are enabled only while shooting is.
    CExWavEna->setEnabled(CEnaShoot->isChecked());
    CUponContact->setEnabled(CEnaShoot->isChecked());
}

}  // namespace vorlan
