/*
 * Builds the frameless, fixed-size About dialog and cuts it to a circle. The construction order
 * sets the stacking order. Image1, Label1 and Label3 act as drag handles. The event filter finds a
 * handle through a static table of member pointers and calls its down, move or up handler. All
 * three handles forward to Image1's handlers, which share one drag state: a press records the
 * start point, each move shifts the window by the offset, and a release ends the drag.
 */
#include "dialogs/about_ss.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegion>
#include <algorithm>

#include "assets/assets.h"
#include "core/numbers.h"
#include "core/program.h"
#include "dialogs/dialog_keys.h"
#include "dialogs/form_layout.h"

namespace vorlan {

namespace {

constexpr int kCut = 12;  // the circle's distance from each edge, in pixels
constexpr double kTitlePoints = 13.5;

// Centred text: set from the left, the title's and the version's first letters
// would fall outside the circle.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, const QRect& where, QColor colour) {
    // The colour goes into the label's own palette as WindowText, so only this label's text takes
    // it.
    QLabel* label = PlaceLabel(parent, QString::fromLatin1(name), QString::fromLatin1(text), where,
                               Qt::AlignHCenter | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* MakePicture(QWidget* parent, const char* name, const QRect& where) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(name);
    picture->setGeometry(where);
    picture->setScaledContents(true);
    return picture;
}

QFont TitleFont() {
    QFont font = DialogFont();
    font.setPointSizeF(kTitlePoints);
    return font;
}

}  // namespace

// A control that drags the window, and the handlers its mouse events reach.
struct AboutSS::DragHandle {
    // Member pointers let one static table serve whichever instance asks: the field and handlers
    // are resolved against that instance.
    QLabel* AboutSS::*control;
    void (AboutSS::*down)(Qt::MouseButtons, Qt::KeyboardModifiers, float, float);
    void (AboutSS::*move)(Qt::MouseButtons, Qt::KeyboardModifiers, float, float);
    void (AboutSS::*up)(Qt::MouseButtons, Qt::KeyboardModifiers, float, float);
};

AboutSS::AboutSS(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutSS");
    setWindowTitle(QStringLiteral("About ..."));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFont(DialogFont());
    setFixedSize(kSide, kSide);

    // Created from the bottom of the stacking order up: a later sibling lies above.
    BuildPictures();
    BuildLabels();
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName("OK");
    OK->setToolTip(QStringLiteral("Created for Tessaly"));
    OK->setGeometry(Twips(2280, 4800, 1125, 315));
    MakePlainButton(*OK);
    connect(OK, &QPushButton::clicked, this, &AboutSS::OK_Click);

    for (QLabel* handle : {Image1, Label1, Label3}) {
        handle->setMouseTracking(true);
        handle->installEventFilter(this);
    }
    // Form_Load runs once every control exists, since it fills VorlanBck and Version.
    Form_Load();
    OK->setFocus();
    ShowFocusAtOnce(*this);
}

void AboutSS::BuildPictures() {
    // Created first, so the badge lies below everything else; its image is made at the control's
    // size.
    Image1 = MakePicture(this, "Image1", Twips(0, 0, 5700, 5700));
    Image1->setPixmap(QPixmap::fromImage(AboutBadge(Image1->size())));
    // Label4 lies 30 twips right of Label3 and is created before it, so it shows behind Label3 as
    // an offset copy.
    Label4 = MakeLabel(this, "Label4", "Written By Quentaro", Twips(990, 1440, 3555, 570), QColor(128, 0, 128));
    // Label2 lies 120 twips right of and below Label1 and under it in the stack: the title's
    // shadow.
    Label2 = MakeLabel(this, "Label2", kApplicationTitle, Twips(1320, 600, 3165, 1200), QColor(192, 0, 0));
    Label2->setFont(TitleFont());
    VorlanBck = MakePicture(this, "VorlanBck", Twips(3120, 1680, 2205, 2025));
    VorlanBck->setToolTip(QStringLiteral("Created for Tessaly"));
}

void AboutSS::BuildLabels() {
    Label1 = MakeLabel(this, "Label1", kApplicationTitle, Twips(1200, 480, 3420, 1155), QColor(0, 255, 255));
    Label1->setFont(TitleFont());
    PlaceTitleShadow();
    Label3 = MakeLabel(this, "Label3", "Written By Quentaro", Twips(960, 1440, 3555, 570), Qt::white);
    Label5 = MakeLabel(this, "Label5", "Special Thanks:              Dravimel (Pictures)", Twips(720, 2160, 1965, 810),
                       QColor(255, 192, 128));
    Version = MakeLabel(this, "Version", "Version No.", Twips(120, 1920, 2685, 330), QColor(255, 255, 192));
}

// The title is centred in its box; its shadow is set from the same left margin, so it
// falls exactly as far right and down of the title as its box lies from the title's.
void AboutSS::PlaceTitleShadow() {
    // Measured on Label1, the visible title; Label2 has the same text and font.
    const int textWidth = Label1->fontMetrics().horizontalAdvance(Label1->text());
    // Example: a box 228 pixels wide with text 150 wide gives a margin of 39. A text wider than
    // its box gives 0.
    const int margin = std::max(0, (Label1->width() - textWidth) / 2);
    for (QLabel* label : {Label1, Label2}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setContentsMargins(margin, 0, 0, 0);
    }
}

void AboutSS::Form_Load() {
    // Example: with kSide 380, the ellipse starts at (12, 12) and is 356 pixels across; the
    // corners outside it do not show.
    setMask(QRegion(kCut, kCut, kSide - 2 * kCut, kSide - 2 * kCut, QRegion::Ellipse));
    VorlanBck->setPixmap(QPixmap::fromImage(VorlanBckPicture(VorlanBck->size())));
    // Str gives the major number a leading blank, so the label reads "Version No." followed by a
    // blank and major.minor.revision; Digits adds no blanks.
    Version->setText(Version->text() +
                     QString::fromStdString(Str(kProgramVersion.Major) + "." + Digits(kProgramVersion.Minor) + "." +
                                            Digits(kProgramVersion.Revision)));
}

// Closes with Accepted; the dialog has no other way to close but keys.
void AboutSS::OK_Click() { QDialog::done(QDialog::Accepted); }

void AboutSS::Image1_MouseDown(Qt::MouseButtons, Qt::KeyboardModifiers, float X, float Y) {
    // The start is in the pressed control's own pixels.
    DragStartX = NearestInt16(X);
    DragStartY = NearestInt16(Y);
    Dragging = true;
}

// The window follows the mouse one to one: the offset is in pixels, as the window's place is.
void AboutSS::Image1_MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, float X, float Y) {
    // Mouse tracking sends moves without a press too; they are ignored here.
    if (!Dragging) return;
    // The control moves with the window, so afterwards the pointer sits again at the start point
    // in its coordinates. Example: press at (10, 10), move to (15, 12), and the window shifts by
    // (5, 2).
    move(x() + NearestInt32(X - DragStartX), y() + NearestInt32(Y - DragStartY));
    // Let the move be painted; input waits, so no move is handled inside another.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AboutSS::Image1_MouseUp(Qt::MouseButtons, Qt::KeyboardModifiers, float, float) { Dragging = false; }

// The label handlers forward to Image1's, so a drag started on any handle shares one start point
// and flag.
void AboutSS::Label1_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    Image1_MouseDown(Button, Shift, X, Y);
}
void AboutSS::Label1_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    Image1_MouseMove(Button, Shift, X, Y);
}
void AboutSS::Label1_MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    Image1_MouseUp(Button, Shift, X, Y);
}
void AboutSS::Label3_MouseDown(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    Image1_MouseDown(Button, Shift, X, Y);
}
void AboutSS::Label3_MouseMove(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    Image1_MouseMove(Button, Shift, X, Y);
}
void AboutSS::Label3_MouseUp(Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    Image1_MouseUp(Button, Shift, X, Y);
}

const AboutSS::DragHandle* AboutSS::HandleOf(const QObject* object) const {
    // Built once; every row names a handle and the three handlers its presses, moves and releases
    // reach.
    static const DragHandle kHandles[] = {
        {&AboutSS::Image1, &AboutSS::Image1_MouseDown, &AboutSS::Image1_MouseMove, &AboutSS::Image1_MouseUp},
        {&AboutSS::Label1, &AboutSS::Label1_MouseDown, &AboutSS::Label1_MouseMove, &AboutSS::Label1_MouseUp},
        {&AboutSS::Label3, &AboutSS::Label3_MouseDown, &AboutSS::Label3_MouseMove, &AboutSS::Label3_MouseUp},
    };
    for (const DragHandle& handle : kHandles)
        if (this->*handle.control == object) return &handle;
    return nullptr;
}

bool AboutSS::eventFilter(QObject* watched, QEvent* event) {
    const DragHandle* handle = HandleOf(watched);
    const auto type = event->type();
    // Events of other objects, and other events of the handles, go on to QDialog untouched.
    if (!handle ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QDialog::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto call = type == QEvent::MouseButtonPress ? handle->down
                      : type == QEvent::MouseMove      ? handle->move
                                                       : handle->up;
    const QPointF at = mouse->position();
    (this->*call)(mouse->buttons() | mouse->button(), mouse->modifiers(), static_cast<float>(at.x()),
                  static_cast<float>(at.y()));
    // Consumed, so the label itself never sees the mouse event.
    return true;
}

void AboutSS::keyPressEvent(QKeyEvent* event) {
    // Keys that PlainFormKey does not take go on to QDialog's own handling.
    if (!PlainFormKey(*event)) QDialog::keyPressEvent(event);
}

}  // namespace vorlan
