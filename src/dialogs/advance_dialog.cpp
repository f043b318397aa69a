/*
 * Edits the three inner bounds EventProbs[1..3] that split the digits 0..9 into four event ranges.
 * Five boxes hold the bounds. Boxes 0 and 4 are hidden and fixed at 0 and 10, so every visible box
 * has two neighbours. A visible box's text passes only as one character strictly between its
 * neighbours' values. The meaning labels show each range's width as a percentage. The event filter
 * makes the controls take the focus only after the box they leave has passed. OK writes the three
 * values back; Cancel closes without writing.
 */
#include "dialogs/advance_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>

#include "assets/assets.h"
#include "core/numbers.h"
#include "core/program.h"
#include "core/settings.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/form_layout.h"

namespace vorlan {

namespace {

// Key codes as ASCII values, in the form Combo1_KeyPress takes them.
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kBoxHeight = 315;  // twips

// The boxes are 26 pixels wide: a slimmer arrow leaves room for the digit.
class SlimComboStyle : public QProxyStyle {
public:
    // Pixels: the arrow's width and the frame around the edit field.
    static constexpr int kArrow = 12;
    static constexpr int kFrame = 1;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control != CC_ComboBox) return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect r = option->rect;
        switch (part) {
            // Example: a 26-pixel box at left 0 has right() 25, so the arrow covers pixels 14 to
            // 25.
            case SC_ComboBoxArrow: return QRect(r.right() - kArrow + 1, r.top(), kArrow, r.height());
            case SC_ComboBoxEditField:
                // For the same box the field is 13 pixels wide, from pixel 1 up to the arrow.
                return QRect(r.left() + kFrame, r.top() + kFrame, r.width() - kArrow - kFrame, r.height() - 2 * kFrame);
            default: return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }
};

struct BoxEntry {
    int left;
    int top;
    const char* tooltip;
    const char* caption;  // the label before the box; null for the hidden ends
    int captionWidth;
};

// Only entries 1..3 have a caption and show. Entries 0 and 4 are hidden and only bound their
// neighbours.
const BoxEntry kBoxEntries[Advance::kBoxes] = {
    {480, 2160, "It is also the end of thunder 1", nullptr, 0},
    {2040, 1080, "The end of thunder 1 plus 1", "Thunder 2 starts from", 1575},
    {2040, 1440, "The end of thunder 2 plus 1", "Sequence starts from ", 1575},
    {2040, 1800, "The end of sequence plus 1", "Direction starts from ", 1695},
    {1200, 2160, "It is also the end of thunder 1", nullptr, 0},
};

// Each meaning's tag: its prefix and its design caption.
const char* const kMeanTags[Advance::kEvents] = {"Thunder 1 - ", "Thunder 2 - ", "Sequence - ", "Direction - "};

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& where) {
    return PlaceLabel(parent, name, text, where, Qt::AlignLeft | Qt::AlignTop);
}

QComboBox* MakeBox(QWidget* parent, int index, const BoxEntry& entry, QStyle* style) {
    auto* box = new QComboBox(parent);
    box->setStyle(style);
    box->setObjectName(QStringLiteral("Combo1_%1").arg(index));
    box->setEditable(true);
    // Typed text neither adds an item nor completes from the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    // Items are the ten digits; the hidden end's "10" is set as edit text only.
    for (char digit = '0'; digit <= '9'; ++digit) box->addItem(QString(QChar::fromLatin1(digit)));
    box->setGeometry(Twips(entry.left, entry.top, 390, kBoxHeight));
    box->setToolTip(QString::fromLatin1(entry.tooltip));
    return box;
}

// Shows the text, with the list's matching item current when there is one.
void SetBoxText(QComboBox* box, const QString& text) {
    const int item = box->findText(text);
    if (item >= 0) box->setCurrentIndex(item);
    // Set after the index, so a text with no matching item, such as "10", still shows.
    box->setEditText(text);
}

QString RangeMessage(double first, double last) {
    // Str's leading blanks give the spacing: bounds 1 and 9 make "Please insert number from 1 to
    // 9.".
    return QString::fromStdString("Please insert number from" + Str(first) + " to" + Str(last) + ".");
}

}  // namespace

Advance::Advance(Settings& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
    SetUpFixedDialog(*this, "Advance", QStringLiteral("Advance Options"), Twips(0, 0, 5175, 3060).size());

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(Twips(0, 0, 5175, 3015));
    Label2 = MakeLabel(Frame1, "Label2",
                       QStringLiteral("The events are randomly decided from values of 0 to 9, without skips. Thunder "
                                      "1 is starting from 0. Direction changes is ending with 9. Please select other "
                                      "values:"),
                       Twips(120, 240, 4935, 855));
    BuildBoxes();
    BuildMeanings();
    BuildButtons();

    // Tab runs box 1, 2, 3, OK, Cancel; the hidden boxes are left out.
    QWidget::setTabOrder(Combo1[1], Combo1[2]);
    QWidget::setTabOrder(Combo1[2], Combo1[3]);
    QWidget::setTabOrder(Combo1[3], OK);
    QWidget::setTabOrder(OK, Cancel);

    Advance_Form_Load();
    Combo1[1]->setFocus();
    ShowFocusAtOnce(*this);
}

void Advance::BuildBoxes() {
    // One style serves all five boxes; its parent is the dialog, which frees it.
    auto* style = new SlimComboStyle;
    style->setParent(this);
    for (int i = 0; i < kBoxes; ++i) {
        const BoxEntry& entry = kBoxEntries[i];
        Combo1[i] = MakeBox(Frame1, i, entry, style);
        // A hidden box gets no label and no focus watch.
        if (!entry.caption) {
            Combo1[i]->hide();
            continue;
        }
        // The box centres its text in the field inside its frame; the label, as high as the
        // box and set down by that frame, centres its text on the same line.
        const QRect where = Twips(360, entry.top, entry.captionWidth, kBoxHeight);
        Label1[i] = PlaceLabel(Frame1, QStringLiteral("Label1_%1").arg(i), QString::fromLatin1(entry.caption),
                               where.translated(0, SlimComboStyle::kFrame), Qt::AlignLeft | Qt::AlignVCenter);
        WatchFocus(Combo1[i]);
        // Presses on the edit field reach the filter too; BoxOf maps the edit field to its box.
        Combo1[i]->lineEdit()->installEventFilter(this);
    }
    // The fixed ends: the bound below box 1 and the one above box 3.
    SetBoxText(Combo1[0], QStringLiteral("0"));
    SetBoxText(Combo1[4], QStringLiteral("10"));
}

void Advance::BuildMeanings() {
    Frame2 = new QGroupBox(QStringLiteral("Meanings:"), Frame1);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(Twips(3240, 840, 1815, 1455));
    Frame2->setToolTip(QStringLiteral("Probability to each event."));
    for (int i = 0; i < kEvents; ++i)
        MeanLab[i] = MakeLabel(Frame2, QStringLiteral("MeanLab_%1").arg(i), QString::fromLatin1(kMeanTags[i]),
                               Twips(240, 360 + 240 * i, 1400, 255));
}

void Advance::BuildButtons() {
    OK = PlacePlainButton(Frame1, "OK", "Save Current Setting", Twips(2760, 2520, 1095, 375));
    Cancel = PlacePlainButton(Frame1, "Cancel", "Exit without change", Twips(3960, 2520, 1095, 375));
    // Watched, a button press also runs the check of the box being left, Cancel's too.
    for (QPushButton* button : {OK, Cancel}) WatchFocus(button);
    connect(OK, &QPushButton::clicked, this, &Advance::Advance_OK_Click);
    connect(Cancel, &QPushButton::clicked, this, &Advance::Advance_Cancel_Click);
}

void Advance::Advance_Form_Load() {
    setWindowIcon(ProgramIcon());
    // Digits writes a whole value without a blank, so 2 shows as "2" and matches the list's item.
    for (int i = 1; i <= 3; ++i) SetBoxText(Combo1[i], QString::fromStdString(Digits(settings_.EventProbs[i])));
    RefreshMeanings();
}

// The number a box's text starts with; a text that starts with none is 0.
double Advance::ValueOf(int box) const { return LeadingNumber(Combo1.at(box)->currentText().toStdString()); }

void Advance::RefreshMeanings() {
    // Example: bounds 0, 1, 2, 4, 10 give widths 1, 1, 2, 6; Str(1) is " 1" and appending "0%"
    // makes " 10%", so the last label reads "Direction -  60%".
    for (int i = 0; i < kEvents; ++i)
        MeanLab[i]->setText(QString::fromLatin1(kMeanTags[i]) +
                            QString::fromStdString(Str(ValueOf(i + 1) - ValueOf(i))) + QStringLiteral("0%"));
}

bool Advance::InValidData(int Index) {
    const double lo = ValueOf(Index - 1);
    const double hi = ValueOf(Index + 1);
    const double cur = ValueOf(Index);
    // Example: between neighbours 1 and 4 only "2" or "3" pass. "5" fails with the range "from 2
    // to 3", and an empty box or a two-character text fails too.
    if (Combo1.at(Index)->currentText().size() == 1 && lo < cur && cur < hi) {
        RefreshMeanings();
        return false;
    }
    QMessageBox message(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle), RangeMessage(lo + 1, hi - 1),
                        QMessageBox::Ok, this);
    message.setObjectName("InValidData");
    // Modal; the true result tells callers to keep the focus in the box.
    message.exec();
    return true;
}

// True means the text failed.
bool Advance::Combo1_Validate(int Index) { return InValidData(Index); }

void Advance::Combo1_KeyPress(int Index, int KeyAscii) {
    if (KeyAscii == kEnter) {
        // A valid Enter moves on to the next box, or from box 3 to OK.
        if (!InValidData(Index)) (Index >= 3 ? static_cast<QWidget*>(OK) : Combo1.at(Index + 1))->setFocus();
    } else if (KeyAscii == kEscape) {
        // Escape restores the stored bound without any check.
        SetBoxText(Combo1.at(Index), QString::fromStdString(Digits(settings_.EventProbs.at(Index))));
    }
}

void Advance::Advance_OK_Click() {
    // Only whole digit values reach here; a press on OK first checks the focused box.
    for (int i = 1; i <= 3; ++i) settings_.EventProbs[i] = static_cast<float>(ValueOf(i));
    // Shares Cancel's close, so the result is Rejected either way and only the settings show a
    // save.
    Advance_Cancel_Click();
}

void Advance::Advance_Cancel_Click() { QDialog::done(QDialog::Rejected); }

// A click would move the focus before anyone could check the box it leaves, so
// these controls take the focus by the keyboard only and a press hands it over.
void Advance::WatchFocus(QWidget* control) {
    // Without click focus a press cannot move the focus by itself; Press sets it once the check
    // allows.
    control->setFocusPolicy(Qt::TabFocus);
    control->installEventFilter(this);
}

// The visible box (1..3) that the object is or belongs to; 0 for anything else.
int Advance::BoxOf(const QObject* object) const {
    for (int i = 1; i <= 3; ++i)
        if (object && (object == Combo1[i] || object == Combo1[i]->lineEdit())) return i;
    return 0;
}

// The form's own focus, which it keeps while another window is active.
int Advance::FocusedBox() const { return BoxOf(focusWidget()); }

// The focus is about to leave a box for the target: the box's text must pass first.
bool Advance::MayTakeFocus(const QObject* target) {
    const int from = FocusedBox();
    // Short-circuit: the check, and its message, runs only when the focus would really leave a
    // box.
    return from == 0 || from == BoxOf(target) || !Combo1_Validate(from);
}

bool Advance::BoxKeyPress(int box, const QKeyEvent& event) {
    // Enter and Escape are always consumed. Tab is consumed only when the check fails, so a valid
    // box lets the focus move.
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: Combo1_KeyPress(box, kEnter); return true;
        case Qt::Key_Escape: Combo1_KeyPress(box, kEscape); return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return Combo1_Validate(box);
        default: return false;
    }
}

bool Advance::Press(QObject* watched) {
    // A press refused by the check is swallowed.
    if (!MayTakeFocus(watched)) return true;
    const int box = BoxOf(watched);
    // A press on a box's edit field gives the focus to the box itself.
    auto* target = box != 0 ? Combo1[box] : qobject_cast<QWidget*>(watched);
    if (target && target->isEnabled()) target->setFocus(Qt::MouseFocusReason);
    // Not consumed, so the press still works on the control, opening a list or clicking a button.
    return false;
}

bool Advance::eventFilter(QObject* watched, QEvent* event) {
    const int box = BoxOf(watched);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return Press(watched);
        // The wheel would change a box's text behind the check.
        case QEvent::Wheel: return box != 0 && FocusedBox() != box;
        case QEvent::KeyPress:
            // Only presses watched at the box itself go to BoxKeyPress; presses watched at its
            // edit field go on to QDialog.
            if (box != 0 && watched == Combo1[box]) return BoxKeyPress(box, *static_cast<QKeyEvent*>(event));
            break;
        default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void Advance::keyPressEvent(QKeyEvent* event) {
    // Keys that PlainFormKey does not take go on to QDialog's own handling.
    if (!PlainFormKey(*event)) QDialog::keyPressEvent(event);
}

}  // namespace vorlan
