#include "platform/password_dialogs.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <string>

#include "platform/monitors.h"
#include "platform/password.h"
#include "platform/write_failure_box.h"

namespace vorlan {
namespace {

// In UTF-16 units: at most 384 bytes of UTF-8, well inside what libcrypt hashes.
constexpr int kMaxPasswordLength = 128;
constexpr int kMinimumWidth = 320;

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

QFont SansSerif() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QLineEdit* PasswordEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kMaxPasswordLength);
    // Nothing in it can be copied, and a menu would take the keyboard from the lock.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    return edit;
}

QLabel* MessageLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("messageLabel"));
    label->setWordWrap(true);
    return label;
}

QLabel* Prompt(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("promptLabel"));
    label->setWordWrap(true);
    return label;
}

// OK is the default button (Enter), Cancel the escape one.
QDialogButtonBox* Buttons(QDialog* dialog) {
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    box->setObjectName(QStringLiteral("buttons"));
    QPushButton* ok = box->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

void AddLabelledRow(QFormLayout* form, const QString& label, QLineEdit* edit) {
    auto* caption = new QLabel(label, edit->parentWidget());
    caption->setBuddy(edit);
    form->addRow(caption, edit);
}

void Prepare(QDialog& dialog, const QString& name, const QString& title) {
    dialog.setObjectName(name);
    dialog.setWindowTitle(title);
    dialog.setFont(SansSerif());
    dialog.setMinimumWidth(kMinimumWidth);
}

// Over a window that keeps itself on top the dialog does the same, and over one that bypasses
// the window manager it bypasses it too: it is part of the lock then, and no window manager
// may hide it. It is centred on the monitor the pointer is on, within the window.
void PlaceOver(QDialog& dialog, const QWidget* owner) {
    if (!owner) return;
    const QWidget* window = owner->window();
    for (const Qt::WindowType flag : {Qt::WindowStaysOnTopHint, Qt::X11BypassWindowManagerHint})
        if (window->windowFlags().testFlag(flag)) dialog.setWindowFlag(flag);
    dialog.adjustSize();
    dialog.move(DialogPositionOver(dialog.size() * dialog.devicePixelRatioF(), *window));
}

}  // namespace

PasswordCheckDialog::PasswordCheckDialog(ScreenSaverPassword& password, QWidget* window)
    : QDialog(window),
      password_(password),
      passwordEdit_(PasswordEdit(QStringLiteral("passwordEdit"), this)),
      message_(MessageLabel(this)) {
    Prepare(*this, QStringLiteral("PasswordCheckDialog"), QStringLiteral("Screen Saver Password"));
    auto* form = new QFormLayout;
    AddLabelledRow(form, QStringLiteral("&Password:"), passwordEdit_);
    buttons_ = Buttons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Prompt(QStringLiteral("Type the password to close the screen saver."), this));
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons_);

    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &PasswordCheckDialog::reopen);
    PlaceOver(*this, window);
    passwordEdit_->setFocus();
    if (const std::chrono::milliseconds wait = password_.untilNextTry(); wait.count() > 0) shutFor(wait);
}

void PasswordCheckDialog::accept() {
    if (waiting()) return;
    const bool right = password_.check(Utf8(passwordEdit_->text()));
    passwordEdit_->clear();
    if (right) {
        QDialog::accept();
        return;
    }
    refuse();
}

// Field and buttons stay shut until the timer opens them again, so keys typed meanwhile
// land nowhere (Esc still cancels); the event loop runs on.
void PasswordCheckDialog::refuse() {
    const std::chrono::milliseconds wait(kRetryDelayMs);
    password_.shutTriesFor(wait);
    shutFor(wait);
}

void PasswordCheckDialog::shutFor(std::chrono::milliseconds wait) {
    message_->setText(QStringLiteral("The password is not correct. Try again in a moment."));
    passwordEdit_->setEnabled(false);
    buttons_->setEnabled(false);
    retry_.start(wait);
}

void PasswordCheckDialog::reopen() {
    message_->setText(QStringLiteral("The password is not correct. Try again."));
    passwordEdit_->setEnabled(true);
    buttons_->setEnabled(true);
    passwordEdit_->setFocus();
}

PasswordChangeDialog::PasswordChangeDialog(ScreenSaverPassword& password, QWidget* owner)
    : QDialog(owner),
      password_(password),
      // Made in the order they are read, fields before the buttons: the order Tab takes.
      oldEdit_(password.hasPassword() ? PasswordEdit(QStringLiteral("oldPasswordEdit"), this) : nullptr),
      newEdit_(PasswordEdit(QStringLiteral("newPasswordEdit"), this)),
      confirmEdit_(PasswordEdit(QStringLiteral("confirmPasswordEdit"), this)),
      message_(MessageLabel(this)) {
    Prepare(*this, QStringLiteral("PasswordChangeDialog"), QStringLiteral("Change Screen Saver Password"));
    auto* form = new QFormLayout;
    if (oldEdit_) AddLabelledRow(form, QStringLiteral("&Old password:"), oldEdit_);
    AddLabelledRow(form, QStringLiteral("&New password:"), newEdit_);
    AddLabelledRow(form, QStringLiteral("&Confirm new password:"), confirmEdit_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Prompt(QStringLiteral("Type the new password twice. Leave it empty to turn the password off."), this));
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(Buttons(this));
    PlaceOver(*this, owner);
    (oldEdit_ ? oldEdit_ : newEdit_)->setFocus();
}

void PasswordChangeDialog::accept() {
    if (oldEdit_ && !password_.check(Utf8(oldEdit_->text()))) {
        refuse(QStringLiteral("The old password is not correct."), {oldEdit_});
        return;
    }
    if (newEdit_->text() != confirmEdit_->text()) {
        refuse(QStringLiteral("The new passwords do not match."), {newEdit_, confirmEdit_});
        return;
    }
    // A failed save keeps what was typed, so the user can try again or cancel.
    if (const std::optional<WriteFailure> failure = password_.store(Utf8(newEdit_->text()))) {
        message_->setText(QStringLiteral("The password could not be saved."));
        ShowWriteFailure(this, QStringLiteral("The password could not be saved."), *failure);
        return;
    }
    QDialog::accept();
}

// Says what was wrong, empties the fields to type again and puts the cursor in the first.
void PasswordChangeDialog::refuse(const QString& message, std::initializer_list<QLineEdit*> retry) {
    message_->setText(message);
    for (QLineEdit* edit : retry) edit->clear();
    (*retry.begin())->setFocus();
}

}  // namespace vorlan
