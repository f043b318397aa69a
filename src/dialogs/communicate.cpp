/*
 * Builds the partners dialog: nine rows, each a check box and a name box, on one group box, with
 * plain OK and Cancel buttons, and fills the rows from the settings. Checking a row's box enables
 * its name box. OK copies every row's flag, as 1 or 0, and its text back into the settings in
 * memory, then closes the way Cancel does, with Rejected.
 */
#include "dialogs/communicate.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "assets/assets.h"
#include "core/settings.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/form_layout.h"

namespace vorlan {

namespace {

// Row i's top is 600 + 270·i twips, so row 8 starts at 2760 and ends at 3015, above the notice
// label at 3090.
constexpr int kRowTop = 600;
constexpr int kRowPitch = 270;

const char* const kPartnerTips[Communicate::kPartners] = {
    "First player you play with", "2nd player you play with", "3rd player you play with",
    "4th player you play with",   "5th player you play with", "6th player you play with",
    "7th player you play with",   "8th player you play with", "9th player you play with",
};

// The settings keep names as 8-bit text: a character outside Latin-1 could not
// be stored as typed, so the box refuses it.
class Latin1Validator : public QValidator {
public:
    using QValidator::QValidator;
    // One character above 0xFF makes the whole text Invalid, so a paste that carries one is
    // refused outright; an empty text is Acceptable.
    State validate(QString& input, int&) const override {
        for (QChar c : input)
            if (c.unicode() > 0xFF) return Invalid;
        return Acceptable;
    }
};

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, const QRect& where) {
    return PlaceLabel(parent, QString::fromLatin1(name), QString::fromLatin1(text), where, Qt::AlignLeft | Qt::AlignTop);
}

// Each byte becomes one character, so a stored name comes back byte for byte through toLatin1 in
// OK.
QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

Communicate::Communicate(Settings& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
    SetUpFixedDialog(*this, "Communicate", QStringLiteral("Communication Options"), Twips(0, 0, 4590, 4245).size());

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(Twips(0, 0, 4590, 4245));
    Label2 = MakeLabel(Frame1, "Label2",
                       "Enable each partner with which you want to play and enter his IP address or computer name "
                       "(in LAN). ",
                       Twips(120, 120, 4350, 420));
    // Rows and buttons must exist before OrderTabs and the load, which read them.
    BuildRows();
    Label1 = MakeLabel(Frame1, "Label1",
                       "NOTICE: If the number of planes you defined in the configuration screen is smaller than the "
                       "number of player you will not be able to see them on screen !",
                       Twips(120, 3090, 4350, 630));
    BuildButtons();
    OrderTabs();

    Communicate_Form_Load();
    // With OK focused, Enter right after opening presses OK through PlainFormKey.
    OK->setFocus();
    ShowFocusAtOnce(*this);
}

void Communicate::BuildRows() {
    for (int i = 0; i < kPartners; ++i) {
        const int top = kRowTop + kRowPitch * i;
        Partner[i] = new QCheckBox(QStringLiteral("Partner %1").arg(i + 1), Frame1);
        Partner[i]->setObjectName(QStringLiteral("Partner_%1").arg(i));
        Partner[i]->setToolTip(QString::fromLatin1(kPartnerTips[i]));
        Partner[i]->setGeometry(Twips(240, top, 1095, 255));
        Ip[i] = new QLineEdit(Frame1);
        Ip[i]->setObjectName(QStringLiteral("Ip_%1").arg(i));
        Ip[i]->setToolTip(QStringLiteral("Enter IP or name here"));
        Ip[i]->setGeometry(Twips(1440, top, 3030, 255));
        Ip[i]->setMaxLength(kMaxNameLength);
        // The validator is parented to its box and goes with it.
        Ip[i]->setValidator(new Latin1Validator(Ip[i]));
        Ip[i]->setEnabled(false);
        // i is captured by value, so each box reports its own row.
        connect(Partner[i], &QCheckBox::toggled, this, [this, i] { Partner_Click(i); });
    }
}

void Communicate::BuildButtons() {
    OK = PlacePlainButton(Frame1, "OK", "Save Current Setting", Twips(2160, 3780, 1095, 330));
    Cancel = PlacePlainButton(Frame1, "Cancel", "Exit without change", Twips(3375, 3780, 1095, 330));
    connect(OK, &QPushButton::clicked, this, &Communicate::Communicate_OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &Communicate::Communicate_Cancel_Click);
}

void Communicate::OrderTabs() {
    // Tab runs OK, Cancel, then each row's check box followed by its name box.
    QList<QWidget*> order{OK, Cancel};
    for (int i = 0; i < kPartners; ++i) order << Partner[i] << Ip[i];
    for (qsizetype k = 1; k < order.size(); ++k) QWidget::setTabOrder(order[k - 1], order[k]);
}

// A partner counts as enabled wherever its flag is not 0, as the saver reads it;
// the two-state box shows any such value checked.
void Communicate::Communicate_Form_Load() {
    setWindowIcon(ProgramIcon());
    for (int i = 0; i < kPartners; ++i) {
        Partner[i]->setChecked(settings_.CommEna[i] != 0);
        // Set outright: setChecked signals only a change of state, so a box that stays unchecked
        // would never reach Partner_Click.
        Ip[i]->setEnabled(Partner[i]->isChecked());
        Ip[i]->setText(Latin1(settings_.IPname[i]));
    }
}

// at() throws std::out_of_range for an Index outside 0..8.
void Communicate::Partner_Click(int Index) { Ip.at(Index)->setEnabled(Partner.at(Index)->isChecked()); }

void Communicate::Communicate_OK_Click() {
    for (int i = 0; i < kPartners; ++i) {
        settings_.CommEna[i] = Partner[i]->isChecked() ? 1.0f : 0.0f;
        settings_.IPname[i] = Ip[i]->text().toLatin1().toStdString();
    }
    // OK only changes the settings in memory; the result is Rejected either way.
    Communicate_Cancel_Click();
}

void Communicate::Communicate_Cancel_Click() { QDialog::done(QDialog::Rejected); }

void Communicate::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc never reach QDialog, so Esc does not close the dialog.
    if (!PlainFormKey(*event)) QDialog::keyPressEvent(event);
}

}  // namespace vorlan
