// The two screen-saver password dialogs: the check that ends the saver and the change.
#pragma once

#include <QDialog>
#include <QTimer>
#include <chrono>
#include <initializer_list>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace vorlan {

class ScreenSaverPassword;

// Asks for the password over the saver window. A wrong one shuts input for a moment
// before the next try, also in the next dialog; Cancel and Esc reject.
class PasswordCheckDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRetryDelayMs = 1000;

    PasswordCheckDialog(ScreenSaverPassword& password, QWidget* window);

    // True from a wrong password until the next try is open.
    bool waiting() const { return retry_.isActive(); }

    void accept() override;

private:
    void refuse();
    void shutFor(std::chrono::milliseconds wait);
    void reopen();

    ScreenSaverPassword& password_;
    QLineEdit* passwordEdit_;
    QLabel* message_;
    QDialogButtonBox* buttons_;
    QTimer retry_;
};

// Asks for the old password when one is set, then the new one twice.
// An empty new password turns the password off.
class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    PasswordChangeDialog(ScreenSaverPassword& password, QWidget* owner);

    void accept() override;

private:
    void refuse(const QString& message, std::initializer_list<QLineEdit*> retry);

    ScreenSaverPassword& password_;
    QLineEdit* oldEdit_ = nullptr;  // only when a password is set
    QLineEdit* newEdit_;
    QLineEdit* confirmEdit_;
    QLabel* message_;
};

}  // namespace vorlan
