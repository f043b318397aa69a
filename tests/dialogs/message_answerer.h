// Answers the message boxes that open while it lives: records what each said and
// presses its OK, so a step that shows one returns.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <vector>

namespace vorlan::testing {

class MessageAnswerer {
public:
    struct Message {
        QString text;
        QString title;
        QMessageBox::Icon icon;
        bool onlyOk;
    };

    MessageAnswerer() {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Answer(); });
        poll_.start(5);
    }

    const std::vector<Message>& messages() const { return messages_; }

private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        messages_.push_back(
            {box->text(), box->windowTitle(), box->icon(), box->buttons().size() == 1 && box->button(QMessageBox::Ok)});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer poll_;
    std::vector<Message> messages_;
};

}  // namespace vorlan::testing
